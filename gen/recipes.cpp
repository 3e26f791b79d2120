// The complex recipes.  Constants enter as positive magnitudes: a negative
// factor becomes a negation that the next addition absorbs.
#include "recipes.h"

#include <cmath>
#include <stdexcept>

namespace gen {

namespace {

// exp(sign * 2*pi*i * m / n) as (cos, sin).
void root(int m, int n, int sign, long double *c, long double *s) {
  cos_sin(m, n, c, s);
  *s *= sign;
}

// X_k = A_k + sign * i * B_k, written out.
Cx join(Cx a, Cx b, int sign) { return sign < 0 ? a + times_minus_i(b) : a + times_i(b); }
Cx join_conj(Cx a, Cx b, int sign) { return sign < 0 ? a + times_i(b) : a + times_minus_i(b); }

Cxs butterfly(const Cxs &x) { return {x[0] + x[1], x[0] - x[1]}; }

// Symmetric odd-prime form: pair sums and differences, cosine sums, sine sums.
Cxs symmetric(const Cxs &x, int sign) {
  int p = int(x.size()), h = (p - 1) / 2;
  Cxs s(h + 1), m(h + 1), out(p);
  for (int j = 1; j <= h; ++j) {
    s[j] = x[j] + x[p - j];
    m[j] = x[j] - x[p - j];
  }
  Cx total = s[1];
  for (int j = 2; j <= h; ++j) total = total + s[j];
  out[0] = x[0] + total;
  if (p == 3) {
    Cx a = x[0] - 0.5L * s[1];
    Cx b = std::sqrt(3.0L) / 2 * m[1];
    out[1] = join(a, b, sign);
    out[2] = join_conj(a, b, sign);
    return out;
  }
  for (int k = 1; k <= h; ++k) {
    Cx cs{}, ss{};
    bool first = true;
    for (int j = 1; j <= h; ++j) {
      long double c, sn;
      cos_sin((long long)j * k, p, &c, &sn);
      Cx tc = c * s[j], ts = sn * m[j];
      if (first) {
        cs = tc;
        ss = ts;
        first = false;
      } else {
        cs = cs + tc;
        ss = ss + ts;
      }
    }
    Cx a = x[0] + cs;
    out[k] = join(a, ss, sign);
    out[p - k] = join_conj(a, ss, sign);
  }
  return out;
}

// The five-point form.
Cxs five(const Cxs &x, int sign) {
  const long double pi = 3.141592653589793238462643383279502884L;
  const long double c4 = std::sqrt(5.0L) / 4, c5 = std::sin(2 * pi / 5), c6 = std::sin(pi / 5);
  Cx s1 = x[1] + x[4], s2 = x[2] + x[3], m1 = x[1] - x[4], m2 = x[2] - x[3];
  Cx s = s1 + s2;
  Cxs out(5);
  out[0] = x[0] + s;
  Cx t = x[0] - 0.25L * s;
  Cx u = c4 * (s1 - s2);
  Cx e = c5 * m1 + c6 * m2;
  Cx f = c6 * m1 - c5 * m2;
  Cx tpu = t + u, tmu = t - u;
  out[1] = join(tpu, e, sign);
  out[4] = join_conj(tpu, e, sign);
  out[2] = join(tmu, f, sign);
  out[3] = join_conj(tmu, f, sign);
  return out;
}

Cxs split_radix(const Cxs &x, int sign) {
  int n = int(x.size());
  if (n == 1) return x;
  if (n == 2) return butterfly(x);
  Cxs ev(n / 2), o1(n / 4), o3(n / 4);
  for (int j = 0; j < n / 2; ++j) ev[j] = x[2 * j];
  for (int j = 0; j < n / 4; ++j) {
    o1[j] = x[4 * j + 1];
    o3[j] = x[4 * j + 3];
  }
  Cxs e = split_radix(ev, sign), z1 = split_radix(o1, sign), z3 = split_radix(o3, sign);
  Cxs out(n);
  for (int k = 0; k < n / 4; ++k) {
    Cx a = rotate(z1[k], k, n, sign), b = rotate(z3[k], 3 * k, n, sign);
    Cx sum = a + b, dif = a - b;
    out[k] = e[k] + sum;
    out[k + n / 2] = e[k] - sum;
    out[k + n / 4] = join(e[k + n / 4], dif, sign);
    out[k + 3 * n / 4] = join_conj(e[k + n / 4], dif, sign);
  }
  return out;
}

// Good-Thomas n = r*s: input j = (s*j1 + r*j2) mod n, s transforms of size
// r, then r of size s; output k with k = k1 mod r and k = k2 mod s.
Cxs prime_factor(const Cxs &x, int r, int s, int sign) {
  int n = r * s;
  std::vector<Cxs> v(s);
  for (int j2 = 0; j2 < s; ++j2) {
    Cxs row(r);
    for (int j1 = 0; j1 < r; ++j1) row[j1] = x[(s * j1 + r * j2) % n];
    v[j2] = dft(r, row, sign);
  }
  Cxs out(n);
  for (int k1 = 0; k1 < r; ++k1) {
    Cxs col(s);
    for (int j2 = 0; j2 < s; ++j2) col[j2] = v[j2][k1];
    Cxs y = dft(s, col, sign);
    for (int k2 = 0; k2 < s; ++k2)
      for (int k = 0; k < n; ++k)
        if (k % r == k1 && k % s == k2) out[k] = y[k2];
  }
  return out;
}

// Cooley-Tukey 3 x 3 by decimation in time.
Cxs three_by_three(const Cxs &x, int sign) {
  std::vector<Cxs> y(3);
  for (int r = 0; r < 3; ++r) y[r] = dft(3, {x[r], x[r + 3], x[r + 6]}, sign);
  for (int r = 1; r < 3; ++r)
    for (int k = 1; k < 3; ++k) y[r][k] = rotate(y[r][k], r * k, 9, sign);
  Cxs out(9);
  for (int k = 0; k < 3; ++k) {
    Cxs z = dft(3, {y[0][k], y[1][k], y[2][k]}, sign);
    for (int m = 0; m < 3; ++m) out[k + 3 * m] = z[m];
  }
  return out;
}

// The complex 13-point transform from two real ones: X_k and X_(13-k) from
// the half spectra of the real and of the imaginary parts.
Cxs rader13(const Cxs &x) {
  std::vector<V> xr, xi;
  for (const Cx &c : x) {
    xr.push_back(c.re);
    xi.push_back(c.im);
  }
  HalfSpectrum a = r2hc_13(xr), b = r2hc_13(xi);
  Cxs out(13);
  out[0] = {a.re[0], b.re[0]};
  for (int k = 1; k <= 6; ++k) {
    out[k] = {a.re[k] - b.im[k], a.im[k] + b.re[k]};
    out[13 - k] = {a.re[k] + b.im[k], b.re[k] - a.im[k]};
  }
  return out;
}

// Complex value times a constant complex value: 4 products, 2 additions.
Cx times_const(V re, V im, long double kr, long double ki) {
  return {kr * re - ki * im, ki * re + kr * im};
}

}  // namespace

HalfSpectrum r2hc_13(const std::vector<V> &x) {
  const long double half_sqrt3 = std::sqrt(3.0L) / 2, sqrt3 = std::sqrt(3.0L);
  int pw[12];
  for (int q = 0, v = 1; q < 12; ++q, v = v * 2 % 13) pw[q] = v;
  // C_m = cos(2 pi 2^m / 13) (period 6), S_m = -sin(2 pi 2^m / 13) (antiperiod 6)
  long double C[12], S[12];
  for (int m = 0; m < 12; ++m) {
    long double c, s;
    cos_sin(pw[m], 13, &c, &s);
    C[m] = c;
    S[m] = -s;
  }
  // transforms of the two kernels over their characters
  auto chi6 = [](int q, int k2, int k3, long double *re, long double *im) {
    long double c, s;
    cos_sin(-(3LL * k2 * q + 2LL * k3 * q), 6, &c, &s);  // (-1)^(k2 q) w3^(k3 q)
    *re = c;
    *im = s;
  };
  auto chat = [&](int k2, int k3) {
    long double re = 0, im = 0;
    for (int q = 0; q < 6; ++q) {
      long double cr, ci;
      chi6(q, k2, k3, &cr, &ci);
      re += C[q] * cr;
      im += C[q] * ci;
    }
    return std::make_pair(re, im);
  };
  auto shat = [&](int k3) {  // over Z12, character i^-q w3^(k3 q)
    long double re = 0, im = 0;
    for (int q = 0; q < 12; ++q) {
      long double cr, ci;
      cos_sin(-(3LL * q + 4LL * k3 * q), 12, &cr, &ci);
      re += S[q] * cr;
      im += S[q] * ci;
    }
    return std::make_pair(re, im);
  };

  std::vector<V> a(12), s(6), d(6);
  for (int q = 0; q < 12; ++q) a[q] = x[pw[q]];
  for (int q = 0; q < 6; ++q) {
    s[q] = a[q] + a[q + 6];
    d[q] = a[q] - a[q + 6];
  }
  auto three = [&](V y0, V y1, V y2, V *t0, V *u, V *b) {
    V sum = y1 + y2;
    *b = y1 - y2;
    *t0 = y0 + sum;
    *u = y0 - 0.5L * sum;
  };

  HalfSpectrum out;
  out.re.resize(7);
  out.im.resize(7);

  // periodic half: the cosets of the even and the odd q, three members each
  V t00, u0, b0, t01, u1, b1;
  three(s[0], s[4], s[2], &t00, &u0, &b0);
  three(s[3], s[1], s[5], &t01, &u1, &b1);
  V f00 = t00 + t01, f10 = t00 - t01;
  out.re[0] = x[0] + f00;
  V g00 = x[0] - (1.0L / 12) * f00;  // every other output starts from here
  V g10 = (chat(1, 0).first / 6) * f10;
  Cx h0[2] = {{g00 + g10, {}}, {g00 - g10, {}}};
  // conj of the character sums, times the kernel's; the imaginary parts
  // come out times sqrt 3 for the last 3-point step
  Cx g1[2];
  for (int k2 = 0; k2 < 2; ++k2) {
    V us = k2 == 0 ? u0 + u1 : u0 - u1, bs = k2 == 0 ? b0 + b1 : b0 - b1;
    auto k = chat(k2, 1);
    long double kr = k.first / 6, ki = k.second / 6;
    g1[k2] = {kr * us - (half_sqrt3 * ki) * bs, (sqrt3 * ki) * us + (1.5L * kr) * bs};
  }
  Cx h1[2] = {g1[0] + g1[1], g1[0] - g1[1]};
  V rp[6];
  for (int c = 0; c < 2; ++c) {
    V h = h0[c].re, re1 = h1[c].re, im1 = h1[c].im;
    V r0 = h + 2.0L * re1, e = h - re1;
    // p = (c, t) with p = c mod 2, p = t mod 3
    int p0 = c == 0 ? 0 : 3, p1 = c == 0 ? 4 : 1, p2 = c == 0 ? 2 : 5;
    rp[p0] = r0;
    rp[p1] = e - im1;
    rp[p2] = e + im1;
  }

  // antiperiodic half: cosets q = 0 and 1 mod 4 (the others are their negatives)
  V t0d, u0d, b0d, t1d, u1d, b1d;
  three(d[0], d[4], -d[2], &t0d, &u0d, &b0d);
  three(-d[3], d[1], d[5], &t1d, &u1d, &b1d);
  V c0 = half_sqrt3 * b0d, c1 = half_sqrt3 * b1d;
  Cx in[3] = {{t0d, t1d}, {u0d - c1, c0 + u1d}, {u0d + c1, u1d - c0}};
  // g[1] and g[2] enter at half their weight (the parts of B_5 and B_1, the
  // kernel's twelfths), which the inverse 3-point transform takes back
  Cx g[3];
  for (int k3 = 0; k3 < 3; ++k3) {
    auto k = shat(k3);
    const long double w = k3 == 0 ? 6 : 12;
    g[k3] = times_const(in[k3].re, in[k3].im, k.first / w, k.second / w);
  }
  // inverse 3-point transform on (g[0], 2 g[1], 2 g[2])
  Cx sum = g[1] + g[2], dif = g[1] - g[2];
  Cx h[3];
  h[0] = g[0] + 2.0L * sum;
  Cx mid = g[0] - sum;
  Cx rot = sqrt3 * dif;
  h[1] = mid + times_i(rot);
  h[2] = mid - times_i(rot);
  V ip[6] = {h[0].re, -h[1].im, -h[2].re, h[0].im, h[1].re, -h[2].im};

  for (int p = 0; p < 6; ++p) {
    int k = pw[p];
    if (k <= 6) {
      out.re[k] = rp[p];
      out.im[k] = ip[p];
    } else {
      out.re[13 - k] = rp[p];
      out.im[13 - k] = -ip[p];
    }
  }
  return out;
}

Cx rotate(Cx z, int m, int n, int sign) {
  m %= n;
  if (m < 0) m += n;
  if (m == 0) return z;
  if (2 * m == n) return -z;
  if (4 * m == n) return sign < 0 ? times_minus_i(z) : times_i(z);
  if (4 * m == 3 * n) return sign < 0 ? times_i(z) : times_minus_i(z);
  long double c, s;
  root(m, n, sign, &c, &s);
  if ((8 * m) % n == 0) {
    // (a + i b) / sqrt 2 with a, b = +-1: one addition and one product per part
    const long double h = std::sqrt(0.5L);
    V re = c > 0 ? (s > 0 ? z.re - z.im : z.re + z.im) : (s > 0 ? -(z.re + z.im) : z.im - z.re);
    V im = c > 0 ? (s > 0 ? z.im + z.re : z.im - z.re) : (s > 0 ? z.re - z.im : -(z.im + z.re));
    return {h * re, h * im};
  }
  return {c * z.re - s * z.im, c * z.im + s * z.re};
}

Cxs dft(int n, const Cxs &x, int sign) {
  if (int(x.size()) != n) throw std::logic_error("dft: size mismatch");
  switch (n) {
    case 1:
      return x;
    case 2:
      return butterfly(x);
    case 3:
    case 7:
    case 11:
      return symmetric(x, sign);
    case 13: {
      if (sign < 0) return rader13(x);
      // exponent +1: the forward transform with real and imaginary parts exchanged
      Cxs sw;
      for (const Cx &c : x) sw.push_back({c.im, c.re});
      Cxs y = rader13(sw);
      for (Cx &c : y) c = {c.im, c.re};
      return y;
    }
    case 5:
      return five(x, sign);
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
      return split_radix(x, sign);
    case 6:
      return prime_factor(x, 2, 3, sign);
    case 10:
      return prime_factor(x, 2, 5, sign);
    case 12:
      return prime_factor(x, 3, 4, sign);
    case 14:
      return prime_factor(x, 2, 7, sign);
    case 15:
      return prime_factor(x, 3, 5, sign);
    case 9:
      return three_by_three(x, sign);
  }
  throw std::logic_error("dft: no recipe for size " + std::to_string(n));
}

Cxs derive_powers(int r, const std::vector<int> &stored, const Cxs &loaded) {
  Cxs w(r);
  std::vector<bool> have(r, false);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    w[stored[i]] = loaded[i];
    have[stored[i]] = true;
  }
  int R = 1;
  for (std::size_t i = 1; i < stored.size(); ++i) {
    int t = stored[i];
    for (int d = 1; d <= R; ++d) {
      Cx wt = w[t], wd = w[d];
      V cc = wt.re * wd.re, ss = wt.im * wd.im, sc = wt.im * wd.re, cs = wt.re * wd.im;
      if (t - d > R && !have[t - d]) {
        w[t - d] = {cc + ss, sc - cs};
        have[t - d] = true;
      }
      if (t + d <= r - 1 && !have[t + d]) {
        w[t + d] = {cc - ss, sc + cs};
        have[t + d] = true;
      }
    }
    R = std::min(t + R, r - 1);
  }
  for (int k = 1; k < r; ++k)
    if (!have[k]) throw std::logic_error("derive_powers: power " + std::to_string(k) + " missing");
  return w;
}

}  // namespace gen
