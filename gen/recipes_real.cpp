// The real-data recipes.  Constants enter as positive magnitudes (a negative
// factor becomes a negation that the next addition absorbs); the factor 2 of
// the Hermitian pairs is folded into constants or applied as a counted
// multiplication by 2.0, never as x + x.
#include "recipes_real.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace gen {

namespace {

const long double kHalfSqrt3 = std::sqrt(3.0L) / 2;
const long double kSqrt3 = std::sqrt(3.0L);
const long double kSqrtHalf = std::sqrt(0.5L);

long double cosine(long long num, long long den) {
  long double c, s;
  cos_sin(num, den, &c, &s);
  return c;
}
long double sine(long long num, long long den) {
  long double c, s;
  cos_sin(num, den, &c, &s);
  return s;
}

bool power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

Cx conj(Cx a) { return {a.re, -a.im}; }

HalfSpectrum plain_half(int n) {
  HalfSpectrum h;
  h.re.resize(n / 2 + 1);
  h.im.resize((n + 1) / 2);
  return h;
}
HalfSpectrum shifted_half(int n) {
  HalfSpectrum h;
  h.re.resize((n + 1) / 2);
  h.im.resize(n / 2);
  return h;
}

// Every X_k, k = 0 .. n-1, of a halfcomplex spectrum; the upper half as the
// conjugates (negations cost nothing).
Cxs plain_full(int n, const HalfSpectrum &X) {
  Cxs f(n);
  for (int k = 0; 2 * k <= n; ++k) {
    V im = (k == 0 || 2 * k == n) ? zero() : X.im[k];
    f[k] = {X.re[k], im};
    if (k > 0 && 2 * k < n) f[n - k] = conj(f[k]);
  }
  return f;
}
Cxs shifted_full(int n, const HalfSpectrum &X) {
  Cxs f(n);
  for (int k = 0; 2 * k <= n - 1; ++k) {
    V im = 2 * k == n - 1 ? zero() : X.im[k];
    f[k] = {X.re[k], im};
    if (2 * k < n - 1) f[n - 1 - k] = conj(f[k]);
  }
  return f;
}

// ================================================================ r2hc

// The conjugate-pair split radix on real data: the halfcomplex spectrum of
// size L from those of the even points (L/2), of the points 4m+1 and of the
// points 4m-1 (L/4 each), each equation as written.
HalfSpectrum conjugate_pair(const Reals &y) {
  const int L = int(y.size());
  HalfSpectrum out = plain_half(L);
  if (L == 1) {
    out.re[0] = y[0];
    return out;
  }
  if (L == 2) {
    out.re[0] = y[0] + y[1];
    out.re[1] = y[0] - y[1];
    return out;
  }
  Reals ye(L / 2), yu(L / 4), yv(L / 4);
  for (int j = 0; j < L / 2; ++j) ye[j] = y[2 * j];
  for (int m = 0; m < L / 4; ++m) {
    yu[m] = y[4 * m + 1];
    yv[m] = y[(4 * m - 1 + L) % L];
  }
  HalfSpectrum E = conjugate_pair(ye), U = conjugate_pair(yu), W = conjugate_pair(yv);
  V t = U.re[0] + W.re[0];
  out.re[0] = E.re[0] + t;
  out.re[L / 2] = E.re[0] - t;
  out.im[L / 4] = W.re[0] - U.re[0];
  out.re[L / 4] = E.re[L / 4];
  if (L >= 8) {
    int k = L / 8;
    V g = kSqrtHalf * (U.re[k] + W.re[k]);
    V h = kSqrtHalf * (W.re[k] - U.re[k]);
    out.re[k] = E.re[k] + g;
    out.re[3 * L / 8] = E.re[k] - g;
    out.im[k] = E.im[k] + h;
    out.im[3 * L / 8] = h - E.im[k];
  }
  for (int k = 1; k < L / 8; ++k) {
    long double c = cosine(k, L), s = sine(k, L);
    V a = c * U.re[k] + s * U.im[k];
    V b = c * U.im[k] - s * U.re[k];
    V p = c * W.re[k] - s * W.im[k];
    V q = c * W.im[k] + s * W.re[k];
    V tr = a + p, ti = b + q, d1 = p - a, d2 = q - b;
    out.re[k] = E.re[k] + tr;
    out.re[L / 2 - k] = E.re[k] - tr;
    out.im[k] = E.im[k] + ti;
    out.im[L / 2 - k] = ti - E.im[k];
    out.re[L / 4 - k] = E.re[L / 4 - k] + d2;
    out.re[L / 4 + k] = E.re[L / 4 - k] - d2;
    out.im[L / 4 - k] = E.im[L / 4 - k] + d1;
    out.im[L / 4 + k] = d1 - E.im[L / 4 - k];
  }
  return out;
}

// Odd primes: symmetric pairs p_j = x_j + x_(n-j), q_j = x_(n-j) - x_j; the
// cosine sums are x_0 + (sum of products), the sine sums plain sums.
HalfSpectrum odd_prime(const Reals &x) {
  const int n = int(x.size()), h = (n - 1) / 2;
  HalfSpectrum out = plain_half(n);
  if (n == 3) {
    V p = x[1] + x[2], q = x[2] - x[1];
    out.re[0] = x[0] + p;
    out.re[1] = x[0] - 0.5L * p;
    out.im[1] = kHalfSqrt3 * q;
    return out;
  }
  if (n == 5) {
    const long double k1 = sine(1, 5), k2 = sine(1, 10), k3 = std::sqrt(5.0L) / 4;
    V s1 = x[4] + x[1], s2 = x[2] + x[3], d1 = x[4] - x[1], d2 = x[2] - x[3];
    out.im[1] = k1 * d1 - k2 * d2;
    out.im[2] = k2 * d1 + k1 * d2;
    V s = s1 + s2;
    out.re[0] = x[0] + s;
    V a = x[0] - 0.25L * s, b = k3 * (s1 - s2);
    out.re[1] = a + b;
    out.re[2] = a - b;
    return out;
  }
  Reals p(h + 1), q(h + 1);
  for (int j = 1; j <= h; ++j) {
    p[j] = x[j] + x[n - j];
    q[j] = x[n - j] - x[j];
  }
  V total = p[1];
  for (int j = 2; j <= h; ++j) total = total + p[j];
  out.re[0] = x[0] + total;
  for (int k = 1; k <= h; ++k) {
    V cs = cosine(k, n) * p[1], ss = sine(k, n) * q[1];
    for (int j = 2; j <= h; ++j) {
      cs = cs + cosine((long long)j * k, n) * p[j];
      ss = ss + sine((long long)j * k, n) * q[j];
    }
    out.re[k] = x[0] + cs;
    out.im[k] = ss;
  }
  return out;
}

HalfSpectrum shifted_odd(const Reals &x);

// n = 2m, m odd: even frequencies from r2hc of the sums x_j + x_(j+m), odd
// frequencies from r2hcII of the differences.
HalfSpectrum halves(const Reals &x) {
  const int n = int(x.size()), m = n / 2;
  Reals u(m), w(m);
  for (int j = 0; j < m; ++j) {
    u[j] = x[j] + x[j + m];
    w[j] = x[j] - x[j + m];
  }
  HalfSpectrum U = r2hc(u), W = shifted_odd(w), out = plain_half(n);
  for (int l = 0; 2 * l <= m; ++l) {
    out.re[2 * l] = U.re[l];
    if (l > 0) out.im[2 * l] = U.im[l];
  }
  for (int l = 0; 2 * l + 1 <= m; ++l) {
    out.re[2 * l + 1] = W.re[l];
    if (2 * l + 1 < m) out.im[2 * l + 1] = W.im[l];
  }
  return out;
}

// 3 x 3: size-3 steps on the triplets {j, j+3, j+6}; the frequency-0 values
// give X_0 and X_3; the frequency-1 values of triplets 1 and 2, twiddled
// for the output classes 1 and 2 (the sqrt 3 / 2 of the size-3 step folded
// into the twiddle constants), combine with that of triplet 0 into X_1 and
// X_4 (class 1, a size-3 step) and X_2 (class 2).
HalfSpectrum nine(const Reals &x) {
  const long double K = kHalfSqrt3;
  V T[3], a[3], d[3];
  for (int j = 0; j < 3; ++j) {
    V s = x[j + 3] + x[j + 6];
    d[j] = x[j + 6] - x[j + 3];
    T[j] = x[j] + s;
    a[j] = x[j] - 0.5L * s;
  }
  HalfSpectrum out = plain_half(9);
  V S = T[1] + T[2];
  out.re[0] = T[0] + S;
  out.re[3] = T[0] - 0.5L * S;
  out.im[3] = K * (T[2] - T[1]);
  Cx y0{a[0], K * d[0]};
  // exp(-2 pi i p / 9) (a + i K d)
  auto twiddled = [&](int p, V av, V dv) {
    long double c = cosine(p, 9), s = sine(p, 9);
    return Cx{c * av + (s * K) * dv, (c * K) * dv - s * av};
  };
  Cx z1 = twiddled(1, a[1], d[1]), z2 = twiddled(2, a[2], d[2]);
  Cx sz = z1 + z2, dz = z1 - z2;
  Cx x1 = y0 + sz;
  Cx x4 = (y0 - 0.5L * sz) + times_minus_i(K * dz);
  // The real part of X_2 accumulates the first twiddled value on a_0, which
  // pairs one product more than the lane network of the vector kernels.
  Cx t1 = twiddled(2, a[1], -d[1]), t2 = twiddled(4, a[2], -d[2]);
  long double c2 = cosine(2, 9), s2 = sine(2, 9);
  Cx x2{((a[0] + c2 * a[1]) - (s2 * K) * d[1]) + t2.re, (-(K * d[0]) + t1.im) + t2.im};
  out.re[1] = x1.re;
  out.im[1] = x1.im;
  out.re[2] = x2.re;
  out.im[2] = x2.im;
  out.re[4] = x4.re;
  out.im[4] = x4.im;
  return out;
}

// Prime factor n = r * s (r = 3): size-3 transforms of the rows x_((s j1 + 3
// j2) mod n), then a real size-s transform of their frequency-0 values and a
// complex one of their frequency-1 values; X_k is row frequency k mod 3,
// column frequency k mod s.
HalfSpectrum prime_factor_3(const Reals &x, const HalfSpectrum &G, const Cxs &H) {
  const int n = int(x.size()), s = n / 3;
  std::function<Cx(int)> value = [&](int k) -> Cx {
    int k1 = k % 3, k2 = k % s;
    if (k1 == 2) return conj(value(n - k));
    if (k1 == 1) return H[k2];
    if (2 * k2 <= s) return {G.re[k2], (k2 == 0 || 2 * k2 == s) ? zero() : G.im[k2]};
    return {G.re[s - k2], -G.im[s - k2]};
  };
  HalfSpectrum out = plain_half(n);
  for (int k = 0; 2 * k <= n; ++k) {
    Cx v = value(k);
    out.re[k] = v.re;
    if (k > 0 && 2 * k < n) out.im[k] = v.im;
  }
  return out;
}

HalfSpectrum twelve(const Reals &x) {
  Reals T(4);
  Cxs Y(4);
  for (int j2 = 0; j2 < 4; ++j2) {
    HalfSpectrum h = odd_prime({x[(3 * j2) % 12], x[(4 + 3 * j2) % 12], x[(8 + 3 * j2) % 12]});
    T[j2] = h.re[0];
    Y[j2] = {h.re[1], h.im[1]};
  }
  return prime_factor_3(x, conjugate_pair(T), dft(4, Y, -1));
}

// 3 x 5; the five-point transform of the frequency-1 values takes their
// imaginary parts unscaled, sqrt 3 / 2 folded into its constants.
HalfSpectrum fifteen(const Reals &x) {
  const long double K = kHalfSqrt3;
  const long double c4 = std::sqrt(5.0L) / 4, c5 = sine(1, 5), c6 = sine(1, 10);
  Reals T(5), a(5), d(5);
  for (int j2 = 0; j2 < 5; ++j2) {
    V y0 = x[(3 * j2) % 15], y1 = x[(5 + 3 * j2) % 15], y2 = x[(10 + 3 * j2) % 15];
    V s = y1 + y2;
    d[j2] = y2 - y1;
    T[j2] = y0 + s;
    a[j2] = y0 - 0.5L * s;
  }
  // the complex five-point form on (a_j + i K d_j)
  V s1r = a[1] + a[4], s2r = a[2] + a[3], m1r = a[1] - a[4], m2r = a[2] - a[3];
  V s1i = d[1] + d[4], s2i = d[2] + d[3], m1i = d[1] - d[4], m2i = d[2] - d[3];
  V sr = s1r + s2r, si = s1i + s2i;
  Cxs H(5);
  H[0] = {a[0] + sr, K * (d[0] + si)};
  Cx t{a[0] - 0.25L * sr, K * d[0] - (0.25L * K) * si};
  Cx u{c4 * (s1r - s2r), (c4 * K) * (s1i - s2i)};
  Cx e{c5 * m1r + c6 * m2r, (c5 * K) * m1i + (c6 * K) * m2i};
  Cx f{c6 * m1r - c5 * m2r, (c6 * K) * m1i - (c5 * K) * m2i};
  Cx tpu = t + u, tmu = t - u;
  H[1] = tpu + times_minus_i(e);
  H[4] = tpu + times_i(e);
  H[2] = tmu + times_minus_i(f);
  H[3] = tmu + times_i(f);
  return prime_factor_3(x, odd_prime(T), H);
}

// ============================================================== r2hcII

// Odd sizes, the symmetric pairs p_j = x_j + x_(n-j), q_j = x_j - x_(n-j):
// Re X_k = x_0 + sum q_j cos(pi j (2k+1) / n), Im X_k = -sum p_j sin(..),
// the real middle X_((n-1)/2) = x_0 - q_1 + q_2 - ...
HalfSpectrum shifted_odd(const Reals &x) {
  const int n = int(x.size()), h = (n - 1) / 2;
  HalfSpectrum out = shifted_half(n);
  if (n == 1) {
    out.re[0] = x[0];
    return out;
  }
  if (n == 3) {
    V t0 = x[1] - x[2];
    out.re[1] = x[0] - t0;
    out.re[0] = x[0] + 0.5L * t0;
    out.im[0] = -(kHalfSqrt3 * (x[1] + x[2]));
    return out;
  }
  if (n == 5) {
    const long double k1 = sine(1, 5), k2 = sine(1, 10), k3 = std::sqrt(5.0L) / 4;
    V a = x[2] - x[3], b = x[4] - x[1], u = x[4] + x[1], w = x[2] + x[3];
    V ab = a + b;
    out.re[2] = x[0] + ab;
    V f = x[0] - 0.25L * ab, g = k3 * (a - b);
    out.re[0] = f + g;
    out.re[1] = f - g;
    out.im[1] = k2 * w - k1 * u;
    out.im[0] = -(k2 * u + k1 * w);
    return out;
  }
  Reals p(h + 1), q(h + 1);
  for (int j = 1; j <= h; ++j) {
    p[j] = x[j] + x[n - j];
    q[j] = x[j] - x[n - j];
  }
  for (int k = 0; k < h; ++k) {
    V cs = cosine(2 * k + 1, 2 * n) * q[1], ss = sine(2 * k + 1, 2 * n) * p[1];
    for (int j = 2; j <= h; ++j) {
      cs = cs + cosine((long long)j * (2 * k + 1), 2 * n) * q[j];
      ss = ss + sine((long long)j * (2 * k + 1), 2 * n) * p[j];
    }
    out.re[k] = x[0] + cs;
    out.im[k] = -ss;
  }
  V mid = x[0];
  for (int j = 1; j <= h; ++j) mid = j % 2 ? mid - q[j] : mid + q[j];
  out.re[h] = mid;
  return out;
}

// Powers of two: w_j = exp(-pi i j / n) (x_j - i x_(j+n/2)), a complex DFT of
// size n/2, X_k = W_(k/2) for even k and conj(W_((n-1-k)/2)) for odd k.
HalfSpectrum shifted_pow2(const Reals &x) {
  const int n = int(x.size()), m = n / 2;
  Cxs w(m);
  for (int j = 0; j < m; ++j) w[j] = rotate(Cx{x[j], -x[j + m]}, j, 2 * n, -1);
  Cxs W = dft(m, w, -1);
  HalfSpectrum out = shifted_half(n);
  for (int k = 0; k < m; ++k) {
    Cx v = k % 2 == 0 ? W[k / 2] : conj(W[(n - 1 - k) / 2]);
    out.re[k] = v.re;
    out.im[k] = v.im;
  }
  return out;
}

// 6: the even points through a shifted size-3 step; the odd ones x_1, x_3,
// x_5 give O = sum x_j exp(-pi i j / 6) = (K (x_1 - x_5), -(x_3 + (x_1 +
// x_5) / 2)) and, as a shifted size-3 step makes it, F = x_1 - (x_3 - x_5);
// X_0 = E_0 + O, X_1 = (E_1, -F), X_2 = conj(E_0 - O).
HalfSpectrum shifted_six(const Reals &x) {
  HalfSpectrum e = shifted_odd({x[0], x[2], x[4]});
  Cx E{e.re[0], e.im[0]};
  Cx O{kHalfSqrt3 * (x[1] - x[5]), -(x[3] + 0.5L * (x[1] + x[5]))};
  V F = x[1] - (x[3] - x[5]);
  Cx x0 = E + O, x2 = conj(E - O);
  HalfSpectrum out = shifted_half(6);
  out.re[0] = x0.re;
  out.im[0] = x0.im;
  out.re[1] = e.re[1];
  out.im[1] = -F;
  out.re[2] = x2.re;
  out.im[2] = x2.im;
  return out;
}

// n = 2m, m odd: X_k = E_k + (-1)^k (-i) G_k with E the shifted transform of
// the even points and G that of x_m, x_(m+2), ... (indices mod n, negated
// where they wrap).
HalfSpectrum shifted_halves(const Reals &x) {
  const int n = int(x.size()), m = n / 2;
  Reals ev(m), od(m);
  for (int l = 0; l < m; ++l) {
    ev[l] = x[2 * l];
    int j = m + 2 * l;
    od[l] = j < n ? x[j] : -x[j - n];
  }
  Cxs E = shifted_full(m, shifted_odd(ev)), G = shifted_full(m, shifted_odd(od));
  HalfSpectrum out = shifted_half(n);
  for (int k = 0; k < m; ++k) {
    Cx g = k % 2 == 0 ? times_minus_i(G[k]) : times_i(G[k]);
    Cx v = E[k] + g;
    out.re[k] = v.re;
    out.im[k] = v.im;
  }
  return out;
}

// 9: shifted size-3 steps on the triplets {j, j+3, j+6} give P_j (classes
// 2k + 1 = 1 mod 6) and the real Q_j (3 mod 6); X_1 and X_4 are a shifted
// size-3 step on the Q_j; the P_j twiddled by exp(-pi i j / 9) (sqrt 3 / 2 of
// their size-3 step folded into the twiddle) go through a size-3 step that
// gives X_0, X_3 and X_6 = conj(X_2).
HalfSpectrum shifted_nine(const Reals &x) {
  const long double K = kHalfSqrt3;
  V Q[3], Pr[3], U[3];
  for (int j = 0; j < 3; ++j) {
    V t = x[j + 3] - x[j + 6];
    Q[j] = x[j] - t;
    Pr[j] = x[j] + 0.5L * t;
    U[j] = x[j + 3] + x[j + 6];
  }
  Cx T[3];
  T[0] = {Pr[0], -(K * U[0])};
  for (int j = 1; j < 3; ++j) {
    long double c = cosine(j, 18), s = sine(j, 18);
    T[j] = {c * Pr[j] - (s * K) * U[j], -(s * Pr[j] + (c * K) * U[j])};
  }
  Cx S = T[1] + T[2], A = T[0] - 0.5L * S, B = K * (T[1] - T[2]);
  Cx x0 = T[0] + S, x3 = A + times_minus_i(B), x2 = conj(A + times_i(B));
  HalfSpectrum q = shifted_odd({Q[0], Q[1], Q[2]});
  HalfSpectrum out = shifted_half(9);
  out.re[0] = x0.re;
  out.im[0] = x0.im;
  out.re[1] = q.re[0];
  out.im[1] = q.im[0];
  out.re[2] = x2.re;
  out.im[2] = x2.im;
  out.re[3] = x3.re;
  out.im[3] = x3.im;
  out.re[4] = q.re[1];
  return out;
}

// 12 = 3 x 4 over j = 4a + 3b (negated where it wraps past 12): shifted
// size-3 steps over a, then shifted size-4 steps over b.  The rotation by
// exp(-pi i b / 4) of the odd b takes the 1/2 and sqrt 3 / 2 of their size-3
// step into its constants (sqrt 2 / 4, sqrt 6 / 4).
HalfSpectrum shifted_twelve(const Reals &x) {
  const long double h = kSqrtHalf, K = kHalfSqrt3;
  Reals Q(4);
  Cxs R(4);
  for (int b = 0; b < 4; ++b) {
    V y[3];
    for (int a = 0; a < 3; ++a) {
      int j = 4 * a + 3 * b;
      y[a] = j < 12 ? x[j] : -x[j - 12];
    }
    V t = y[1] - y[2], u = y[1] + y[2];
    Q[b] = y[0] - t;
    if (b % 2 == 0) {
      Cx p{y[0] + 0.5L * t, -(K * u)};
      R[b] = b == 0 ? p : times_minus_i(p);
    } else {
      V v = h * y[0] + (h / 2) * t, w = (h * K) * u;
      R[b] = b == 1 ? Cx{v - w, -(v + w)} : Cx{-(v + w), w - v};
    }
  }
  HalfSpectrum q = shifted_pow2(Q);
  Cxs Z = dft(4, R, -1);
  // X_k from the class (2k+1) mod 6 of the size-3 step and (2k+1) mod 8 of
  // the size-4 step
  Cx v[6];
  v[0] = Z[0];
  v[3] = Z[3];
  v[5] = conj(Z[2]);
  v[2] = conj(Z[1]);
  v[1] = {q.re[1], q.im[1]};
  v[4] = {q.re[0], q.im[0]};
  HalfSpectrum out = shifted_half(12);
  for (int k = 0; k < 6; ++k) {
    out.re[k] = v[k].re;
    out.im[k] = v[k].im;
  }
  return out;
}

// 15 = 3 x 5 over j = 5a + 3b (negated where it wraps past 15), the odd
// frequency m = 2k + 1 by its classes mod 6 (a) and mod 10 (b): shifted
// size-3 steps over a first, for each b the real value of the class m = 3
// mod 6 and the complex one of m = 1 (m = 5 its conjugate); then a shifted
// real size-5 step (r2hcII_5) over the real values and a shifted complex
// size-5 step over the complex ones, the latter on the symmetric pairs with
// cos and sin of pi/5 and 2 pi/5.
HalfSpectrum shifted_fifteen(const Reals &x) {
  const long double K = kHalfSqrt3;
  const long double c1 = cosine(1, 10), c2 = cosine(1, 5), s1 = sine(1, 10), s2 = sine(1, 5);
  Reals R(5);
  Cxs C(5);
  for (int b = 0; b < 5; ++b) {
    V y[3];
    for (int a = 0; a < 3; ++a) {
      int j = 5 * a + 3 * b;
      y[a] = j < 15 ? x[j] : -x[j - 15];
    }
    V t = y[1] - y[2];
    R[b] = y[0] - t;
    C[b] = {y[0] + 0.5L * t, -(K * (y[1] + y[2]))};
  }
  HalfSpectrum r = shifted_odd(R);
  // sum_b C_b exp(-pi i b m / 5) for m odd: C_0 + sum cos(pi b m / 5) q_b -
  // i sum sin(pi b m / 5) p_b over p_b = C_b + C_(5-b), q_b = C_b - C_(5-b)
  Cx p1 = C[1] + C[4], p2 = C[2] + C[3], q1 = C[1] - C[4], q2 = C[2] - C[3];
  Cx a1 = C[0] + (c1 * q1 + c2 * q2), b1 = s1 * p1 + s2 * p2;
  Cx a3 = C[0] - (c2 * q1 + c1 * q2), b3 = s2 * p1 - s1 * p2;
  Cx z[10];
  z[1] = a1 + times_minus_i(b1);
  z[9] = a1 + times_i(b1);
  z[3] = a3 + times_minus_i(b3);
  z[7] = a3 + times_i(b3);
  z[5] = C[0] - q1 + q2;
  // X_k for m = 2k + 1: class 1 mod 6 at m mod 10, class 3 from r2hcII_5
  // (its output (m mod 10 - 1) / 2), class 5 the conjugate of class 1 at -m
  HalfSpectrum out = shifted_half(15);
  for (int k = 0; k <= 7; ++k) {
    int m = 2 * k + 1;
    Cx v;
    if (m % 6 == 1) {
      v = z[m % 10];
    } else if (m % 6 == 5) {
      v = conj(z[(30 - m) % 10]);
    } else {
      int q = (m % 10 - 1) / 2;
      v = q <= 2 ? Cx{r.re[q], q < 2 ? r.im[q] : zero()} : conj(Cx{r.re[4 - q], r.im[4 - q]});
    }
    out.re[k] = v.re;
    if (k < 7) out.im[k] = v.im;
  }
  return out;
}

// ================================================================ hc2r

Reals hc2r_net(int n, const Cxs &X);
Reals hc2rIII_net(int n, const Cxs &X, bool member);

// Odd primes: O_0 = r_0 + 2.0 (r_1 + ... ); A_j = r_0 + sum 2cos(2pi jk/n) r_k,
// B_j = sum 2sin(2pi jk/n) i_k; O_j = A_j - B_j, O_(n-j) = A_j + B_j.  A
// chained A_j is r_0 + c r_1 + c r_2 + ... from r_0 on; otherwise r_0 plus
// the sum of its products.
Reals hc2r_odd(int n, const Cxs &X, unsigned chained) {
  const int h = (n - 1) / 2;
  Reals O(n);
  V sum = X[1].re;
  for (int k = 2; k <= h; ++k) sum = sum + X[k].re;
  O[0] = X[0].re + 2.0L * sum;
  for (int j = 1; j <= h; ++j) {
    V A, B = (2 * sine(j, n)) * X[1].im;
    for (int k = 2; k <= h; ++k) B = B + (2 * sine((long long)j * k, n)) * X[k].im;
    if (chained & (1u << (j - 1))) {
      A = X[0].re;
      for (int k = 1; k <= h; ++k) A = A + (2 * cosine((long long)j * k, n)) * X[k].re;
    } else {
      V cs = (2 * cosine(j, n)) * X[1].re;
      for (int k = 2; k <= h; ++k) cs = cs + (2 * cosine((long long)j * k, n)) * X[k].re;
      A = X[0].re + cs;
    }
    O[j] = A - B;
    O[n - j] = A + B;
  }
  return O;
}

Reals hc2r_3(const Cxs &X) {
  V A = X[0].re - X[1].re, B = kSqrt3 * X[1].im;
  return {X[0].re + 2.0L * X[1].re, A - B, A + B};
}

// doubled: r_0 enters as 2 r_0 (the doubled middle of an outer split),
// folded into the products that take it.
Reals hc2r_5(const Cxs &X, bool doubled) {
  const long double k1 = 2 * sine(1, 10), k2 = 2 * sine(1, 5), k3 = std::sqrt(5.0L) / 2;
  V i1 = X[1].im, i2 = X[2].im;
  V s1 = k1 * i1 - k2 * i2, s2 = k2 * i1 + k1 * i2;
  V r0 = X[0].re, r1 = X[1].re, r2 = X[2].re;
  V p = r1 + r2, d = k3 * (r1 - r2);
  V q = doubled ? 2.0L * r0 - 0.5L * p : r0 - 0.5L * p;
  Reals O(5);
  O[0] = doubled ? 2.0L * (r0 + p) : r0 + 2.0L * p;
  V u = q + d, w = q - d;
  O[1] = u - s2;
  O[4] = s2 + u;
  O[2] = w - s1;
  O[3] = s1 + w;
  return O;
}

Reals hc2r_9(const Cxs &X) {
  auto r = [&](int k) { return X[k].re; };
  auto i = [&](int k) { return X[k].im; };
  const long double K = kHalfSqrt3;
  const long double c1 = cosine(1, 9), s1 = sine(1, 9), c2 = cosine(2, 9), s2 = sine(2, 9);
  Reals O(9);
  V p = r(1) + (r(4) + r(2)), q = r(0) + 2.0L * r(3);
  O[0] = 2.0L * p + q;
  V q2 = q - p, h = kSqrt3 * (i(1) - (i(2) - i(4)));
  O[3] = q2 - h;
  O[6] = q2 + h;
  V g = r(0) - r(3), a = kSqrt3 * i(3), d = r(1) - 0.5L * (r(4) + r(2));
  V l = K * (i(4) + i(2)), b = 0.5L * (i(2) - i(4)) + i(1), e = K * (r(4) - r(2));
  V m = c1 * (d - l) - s1 * (b + e);
  V ga = g - a, gp = g + a;
  O[1] = ga + 2.0L * m;
  V o = (kSqrt3 * c1) * (b + e) + (kSqrt3 * s1) * (d - l);
  O[7] = o + (ga - m);
  O[4] = (ga - m) - o;
  V xx = c2 * (l + d) - s2 * (b - e);
  O[2] = gp + 2.0L * xx;
  V y = (kSqrt3 * c2) * (b - e) + (kSqrt3 * s2) * (l + d);
  O[8] = y + (gp - xx);
  O[5] = (gp - xx) - y;
  return O;
}

// The 13-point method over the cosets of {1, 3, 9}; the constants come from
// B_m = (1/12) sum_k exp(-2 pi i 2^k / 13) exp(-2 pi i k m / 12).
Reals hc2r_13(const Cxs &X) {
  auto r = [&](int k) { return X[k].re; };
  auto i = [&](int k) { return X[k].im; };
  long double bre[7] = {}, bim[7] = {};
  for (int m = 0; m <= 6; ++m)
    for (int k = 0, p = 1; k < 12; ++k, p = p * 2 % 13) {
      long double c1, s1, c2, s2;
      cos_sin(-p, 13, &c1, &s1);
      cos_sin(-(long long)k * m, 12, &c2, &s2);
      bre[m] += (c1 * c2 - s1 * s2) / 12;
      bim[m] += (c1 * s2 + s1 * c2) / 12;
    }
  const long double S3 = kSqrt3;
  // magnitudes; the signs are in the steps below
  for (int m = 0; m <= 6; ++m) {
    bre[m] = std::fabs(bre[m]);
    bim[m] = std::fabs(bim[m]);
  }
  const long double c1 = 1.0L / 6, c2 = S3 * bim[4], c3 = 2 * bre[4], c4 = 2 * bre[6];
  const long double c5 = 2 * bre[2], c6 = S3 * bim[2], c7 = 4 * bre[3], c8 = 4 * bim[3];
  const long double c9 = bre[5], c10 = bim[5], c11 = bim[1], c12 = bre[1];
  const long double c13 = 2 * c6, c14 = 3 * bre[2], c15 = 3 * bre[4], c16 = 2 * c2;
  Reals O(13);
  V p = r(5) + (r(2) + r(6)), q = r(1) + (r(3) + r(4)), s = p + q;
  O[0] = r(0) + 2.0L * s;
  V h = r(0) - c1 * s;
  V x = (r(2) - r(6)) + (r(3) - r(4)), d = r(5) - 0.5L * (r(2) + r(6)),
    e = r(1) - 0.5L * (r(3) + r(4));
  V t = c2 * x + c3 * (d + e), u = h + 2.0L * t;
  V y = c4 * (q - p), f = (r(3) - r(4)) - (r(2) - r(6)), v = c5 * (e - d) - c6 * f,
    w = y + 2.0L * v;
  V sa = i(1) + (i(3) - i(4)), sb = i(5) + (i(6) + i(2)), g = c7 * sa - c8 * sb;
  V a = 2.0L * i(1) - (i(3) - i(4)), z = S3 * (i(6) - i(2)), cc = (i(6) + i(2)) - 2.0L * i(5);
  V b = S3 * (i(3) + i(4));
  V ea = c9 * (a + z) - c10 * (cc - b), fa = c11 * (b + cc) - c12 * (a - z),
    ga = g + 2.0L * (ea + fa);
  O[5] = (u - w) - ga;
  O[8] = (u - w) + ga;
  V ha = c10 * (a + z) + c9 * (cc - b), hb = c11 * (a - z) + c12 * (b + cc), hs = c8 * sa + c7 * sb;
  V ia = 2.0L * (ha - hb) - hs;
  O[12] = (u + w) - ia;
  O[1] = (u + w) + ia;
  V ja = (h - t) - (y - v), ka = S3 * (ha + hb), f2 = c13 * (e - d) + c14 * f,
    x2 = c15 * x - c16 * (d + e);
  V g2 = g - (ea + fa), la = (f2 - x2) - g2;
  O[7] = (ja - ka) - la;
  O[2] = (ja - ka) + la;
  V h2 = (h - t) + (y - v), ma = h2 - ((ha - hb) + hs), na = f2 + x2, e2 = S3 * (ea - fa);
  O[3] = ma - (na + e2);
  O[9] = ma + (na + e2);
  V h3 = ((ha - hb) + hs) + h2;
  O[4] = (na - e2) + h3;
  O[10] = h3 - (na - e2);
  V g3 = g2 + (f2 - x2);
  O[6] = (ka + ja) - g3;
  O[11] = (ka + ja) + g3;
  return O;
}

// 12 = 3 x 4, output j = (4 j1 + 3 j2) mod 12, frequency k = (4 k1 + 9 k2)
// mod 12: backward size-4 transforms over k2 first (hc2r of size 4 for
// k1 = 0, complex for k1 = 1), then size-3 halfcomplex steps over k1.
Reals hc2r_12(const Cxs &X) {
  Cxs z0(4), z1(4);
  for (int k2 = 0; k2 < 4; ++k2) {
    z0[k2] = X[(9 * k2) % 12];
    z1[k2] = X[(4 + 9 * k2) % 12];
  }
  Reals v0 = hc2r_net(4, z0);
  Cxs v1 = dft(4, z1, 1);
  Reals O(12);
  for (int j2 = 0; j2 < 4; ++j2) {
    Reals o = hc2r_3({{v0[j2], zero()}, v1[j2], conj(v1[j2])});
    for (int j1 = 0; j1 < 3; ++j1) O[(4 * j1 + 3 * j2) % 12] = o[j1];
  }
  return O;
}

// 15 = 3 x 5, output j = (5 j1 + 3 j2) mod 15, frequency k = (10 k1 + 6 k2)
// mod 15: backward size-3 transforms over k1 first, then halfcomplex size-5
// steps over k2.
Reals hc2r_15(const Cxs &X) {
  auto at = [&](int k1, int k2) { return X[(10 * k1 + 6 * k2) % 15]; };
  Reals g0 = hc2r_3({at(0, 0), at(1, 0), at(2, 0)});
  Cxs g1 = dft(3, {at(0, 1), at(1, 1), at(2, 1)}, 1);
  Cxs g2 = dft(3, {at(0, 2), at(1, 2), at(2, 2)}, 1);
  Reals O(15);
  for (int j1 = 0; j1 < 3; ++j1) {
    Reals o = hc2r_5({{g0[j1], zero()}, g1[j1], g2[j1], conj(g2[j1]), conj(g1[j1])}, false);
    for (int j2 = 0; j2 < 5; ++j2) O[(5 * j1 + 3 * j2) % 15] = o[j2];
  }
  return O;
}

// 15 the other way round: halfcomplex size-5 steps over k2 first (the
// complex one with the imaginary parts of its outputs times sqrt 3, folded
// into its constants), then size-3 halfcomplex steps over k1.
Reals hc2r_15_fives_first(const Cxs &X) {
  auto at = [&](int k1, int k2) { return X[(10 * k1 + 6 * k2) % 15]; };
  const long double c4 = std::sqrt(5.0L) / 4, c5 = sine(1, 5), c6 = sine(1, 10), S = kSqrt3;
  Reals v0 = hc2r_5({at(0, 0), at(0, 1), at(0, 2), at(0, 3), at(0, 4)}, false);
  Cxs y(5);
  for (int k2 = 0; k2 < 5; ++k2) y[k2] = at(1, k2);
  Cx s1 = y[1] + y[4], s2 = y[2] + y[3], m1 = y[1] - y[4], m2 = y[2] - y[3], s = s1 + s2;
  // (re, im times sqrt 3) of the backward five-point outputs
  Cx out[5];
  out[0] = {y[0].re + s.re, S * (y[0].im + s.im)};
  Cx t{y[0].re - 0.25L * s.re, S * y[0].im - (S / 4) * s.im};
  Cx u{c4 * (s1.re - s2.re), (S * c4) * (s1.im - s2.im)};
  Cx e{(S * c5) * m1.re + (S * c6) * m2.re, c5 * m1.im + c6 * m2.im};
  Cx f{(S * c6) * m1.re - (S * c5) * m2.re, c6 * m1.im - c5 * m2.im};
  Cx tpu = t + u, tmu = t - u;
  out[1] = {tpu.re - e.im, tpu.im + e.re};
  out[4] = {tpu.re + e.im, tpu.im - e.re};
  out[2] = {tmu.re - f.im, tmu.im + f.re};
  out[3] = {tmu.re + f.im, tmu.im - f.re};
  Reals O(15);
  for (int j2 = 0; j2 < 5; ++j2) {
    V a = v0[j2] - out[j2].re;
    O[(3 * j2) % 15] = v0[j2] + 2.0L * out[j2].re;
    O[(5 + 3 * j2) % 15] = a - out[j2].im;
    O[(10 + 3 * j2) % 15] = a + out[j2].im;
  }
  return O;
}

// Even n = 2m by the frequencies' parity: O_j = u_j + w_j and O_(j+m) =
// u_j - w_j, u the hc2r of size m of the even frequencies, w the hc2rIII of
// size m of the odd ones.
Reals hc2r_halves(int n, const Cxs &X) {
  const int m = n / 2;
  Cxs even(m), odd(m);
  for (int q = 0; q < m; ++q) {
    even[q] = X[2 * q];
    odd[q] = X[2 * q + 1];
  }
  Reals u = hc2r_net(m, even), w = hc2rIII_net(m, odd, false);
  Reals O(n);
  for (int j = 0; j < m; ++j) {
    O[j] = u[j] + w[j];
    O[j + m] = u[j] - w[j];
  }
  return O;
}

Reals hc2r_net(int n, const Cxs &X) {
  switch (n) {
    case 2:
      return {X[0].re + X[1].re, X[0].re - X[1].re};
    case 3:
      return hc2r_3(X);
    case 5:
      return hc2r_5(X, false);
    case 7:
    case 11:
      return hc2r_odd(n, X, 0);
    case 9:
      return hc2r_9(X);
    case 12:
      return hc2r_12(X);
    case 13:
      return hc2r_13(X);
    case 15:
      return hc2r_15(X);
  }
  if (n % 2 == 0) return hc2r_halves(n, X);
  throw std::logic_error("hc2r: no recipe for size " + std::to_string(n));
}

// ============================================================= hc2rIII

// For odd n the shifted sum is the plain one of the rotated spectrum with
// every other output negated: sum_k X_k exp(2 pi i j (k + 1/2) / n) =
// (-1)^j sum_k X_(k - (n+1)/2) exp(2 pi i j k / n).
Reals by_plain(int n, const Cxs &X, const std::function<Reals(const Cxs &)> &net) {
  Cxs Y(n);
  for (int k = 0; k < n; ++k) Y[k] = X[(k - (n + 1) / 2 + n) % n];
  Reals O = net(Y);
  for (int j = 1; j < n; j += 2) O[j] = -O[j];
  return O;
}

// Powers of two: W_l = X_(2l), w = backward DFT of size n/2 of W; O_j and
// O_(j+n/2) are the real part and minus the imaginary part of 2 exp(pi i j /
// n) w_j.
Reals hc2rIII_pow2(int n, const Cxs &X) {
  const int m = n / 2;
  Cxs W(m);
  for (int l = 0; l < m; ++l) W[l] = X[2 * l];
  Cxs w = dft(m, W, 1);
  Reals O(n);
  for (int j = 0; j < m; ++j) {
    V a = w[j].re, b = w[j].im;
    if (j == 0) {
      O[0] = 2.0L * a;
      O[m] = -2.0L * b;
    } else if (4 * j == n) {
      const long double r = std::sqrt(2.0L);
      O[j] = r * (a - b);
      O[j + m] = -r * (a + b);
    } else {
      long double c = 2 * cosine(j, 2 * n), s = 2 * sine(j, 2 * n);
      O[j] = c * a - s * b;
      O[j + m] = -(s * a + c * b);
    }
  }
  return O;
}

// n = 2m, m odd: O_(2l) is the hc2rIII of size m of X_k + X_(k+m), O at
// (m + 2l) mod n (negated where it wraps) that of i (-1)^k (X_k - X_(k+m));
// the middle values come out doubled.
Reals hc2rIII_halves(int n, const Cxs &X) {
  const int m = n / 2, h = (m - 1) / 2;
  Cxs E(m), F(m);
  for (int k = 0; k < h; ++k) {
    Cx s = X[k] + X[k + m], d = X[k] - X[k + m];
    E[k] = s;
    F[k] = k % 2 == 0 ? times_i(d) : times_minus_i(d);
    E[m - 1 - k] = conj(E[k]);
    F[m - 1 - k] = conj(F[k]);
  }
  Reals u, v;
  V fh = h % 2 == 0 ? -X[h].im : X[h].im;
  if (m == 5) {
    // the doubling folded into the products of the size-5 steps
    E[h] = {X[h].re, zero()};
    F[h] = {fh, zero()};
    auto net = [](const Cxs &Y) { return hc2r_5(Y, true); };
    u = by_plain(m, E, net);
    v = by_plain(m, F, net);
  } else {
    E[h] = {2.0L * X[h].re, zero()};
    F[h] = {2.0L * fh, zero()};
    u = hc2rIII_net(m, E, false);
    v = hc2rIII_net(m, F, false);
  }
  Reals O(n);
  for (int l = 0; l < m; ++l) {
    O[2 * l] = u[l];
    int j = m + 2 * l;
    if (j < n)
      O[j] = v[l];
    else
      O[j - n] = -v[l];
  }
  return O;
}

// 12 over j = 4a + 3b (negated where it wraps past 12) and the classes of
// 2k + 1 mod 6 (g) and mod 8 (f): the class g = 3 is an hc2rIII of size 4,
// the class g = 1 a shifted backward size-4 transform (scaled by 2 in its
// rotations), g = 5 its conjugate; then size-3 steps over g.
Reals hc2rIII_12(const Cxs &X) {
  const long double K = kHalfSqrt3, r2 = std::sqrt(2.0L);
  // 2k + 1 = 1, 19, 13, 7 for f = 1, 3, 5, 7 of the class g = 1
  Cxs y1 = {X[0], X[9], X[6], X[3]};
  Cxs w = dft(4, y1, 1);
  Cxs G(4);
  G[0] = 2.0L * w[0];
  G[1] = {r2 * (w[1].re - w[1].im), r2 * (w[1].re + w[1].im)};
  G[2] = {-2.0L * w[2].im, 2.0L * w[2].re};
  G[3] = {-(r2 * (w[3].re + w[3].im)), r2 * (w[3].re - w[3].im)};
  // 2k + 1 = 9, 3 for the class g = 3
  Reals R = hc2rIII_pow2(4, {X[4], X[1], X[10], X[7]});
  Reals O(12);
  for (int b = 0; b < 4; ++b) {
    V t = 0.5L * G[b].re - R[b], k = K * G[b].im;
    V o[3] = {R[b] + G[b].re, t - k, -(t + k)};
    for (int a = 0; a < 3; ++a) {
      int j = 4 * a + 3 * b;
      if (j < 12)
        O[j] = o[a];
      else
        O[j - 12] = -o[a];
    }
  }
  return O;
}

// member: the network is the member's own (hc2rIII_7 pairs two more of its
// products than the same network inside hc2r_14).
Reals hc2rIII_net(int n, const Cxs &X, bool member) {
  if (power_of_two(n)) return hc2rIII_pow2(n, X);
  switch (n) {
    case 3:
    case 5:
    case 9:
      return by_plain(n, X, [n](const Cxs &Y) { return hc2r_net(n, Y); });
    case 7:
      return by_plain(n, X, [member](const Cxs &Y) { return hc2r_odd(7, Y, member ? 3u : 0u); });
    case 15:
      return by_plain(n, X, hc2r_15_fives_first);
    case 6:
    case 10:
      return hc2rIII_halves(n, X);
    case 12:
      return hc2rIII_12(X);
  }
  throw std::logic_error("hc2rIII: no recipe for size " + std::to_string(n));
}

}  // namespace

HalfSpectrum r2hc(const Reals &x) {
  const int n = int(x.size());
  if (power_of_two(n)) return conjugate_pair(x);
  switch (n) {
    case 3:
    case 5:
    case 7:
    case 11:
      return odd_prime(x);
    case 6:
    case 10:
    case 14:
      return halves(x);
    case 9:
      return nine(x);
    case 12:
      return twelve(x);
    case 13:
      return r2hc_13(x);
    case 15:
      return fifteen(x);
  }
  throw std::logic_error("r2hc: no recipe for size " + std::to_string(n));
}

HalfSpectrum r2hcII(const Reals &x) {
  const int n = int(x.size());
  if (n == 2) {
    HalfSpectrum out = shifted_half(2);
    out.re[0] = x[0];
    out.im[0] = -x[1];
    return out;
  }
  if (power_of_two(n)) return shifted_pow2(x);
  switch (n) {
    case 3:
    case 5:
    case 7:
      return shifted_odd(x);
    case 6:
      return shifted_six(x);
    case 10:
      return shifted_halves(x);
    case 9:
      return shifted_nine(x);
    case 12:
      return shifted_twelve(x);
    case 15:
      return shifted_fifteen(x);
  }
  throw std::logic_error("r2hcII: no recipe for size " + std::to_string(n));
}

Reals hc2r(int n, const HalfSpectrum &X) { return hc2r_net(n, plain_full(n, X)); }

Reals hc2rIII(int n, const HalfSpectrum &X) { return hc2rIII_net(n, shifted_full(n, X), true); }

Reals e10_8(const Reals &x) {
  const long double A1 = 2 * cosine(1, 32), B1 = 2 * sine(1, 32), A3 = 2 * cosine(3, 32),
                    B3 = 2 * sine(3, 32);
  const long double A2 = 2 * cosine(1, 16), B2 = 2 * sine(1, 16), Q = std::sqrt(2.0L),
                    R = kSqrtHalf;
  V s0 = x[0] + x[7], a0 = x[0] - x[7], s1 = x[1] + x[6], a1 = x[1] - x[6];
  V s2 = x[2] + x[5], a2 = x[2] - x[5], s3 = x[4] + x[3], a3 = x[4] - x[3];
  Reals Y(8);
  V e = s0 + s3, f = s1 + s2;
  Y[0] = 2.0L * (e + f);
  Y[4] = Q * (e - f);
  V g = s0 - s3, h = s2 - s1;
  Y[2] = A2 * g - B2 * h;
  Y[6] = B2 * g + A2 * h;
  V p = R * (a2 + a1), q = R * (a2 - a1);
  V b = a0 - p, v = q - a3;
  Y[3] = A3 * b - B3 * v;
  Y[5] = B3 * b + A3 * v;
  V d = a0 + p, t = a3 + q;
  Y[1] = A1 * d - B1 * t;
  Y[7] = B1 * d + A1 * t;
  return Y;
}

Reals e01_8(const Reals &x) {
  const long double A1 = 2 * cosine(1, 32), B1 = 2 * sine(1, 32), A3 = 2 * cosine(3, 32),
                    B3 = 2 * sine(3, 32);
  const long double A2 = 2 * cosine(1, 16), B2 = 2 * sine(1, 16), Q = std::sqrt(2.0L),
                    R = kSqrtHalf;
  V u = A2 * x[2] + B2 * x[6], w = B2 * x[2] - A2 * x[6], q4 = Q * x[4];
  V m0 = x[0] + q4, m1 = x[0] - q4;
  V p = R * (x[5] + x[3]), q = R * (x[5] - x[3]);
  V b0 = x[1] + p, b1 = x[1] - p, z0 = x[7] + q, z1 = q - x[7];
  V g0 = m0 + u, g1 = m0 - u, g2 = m1 - w, g3 = m1 + w;
  Reals Y(8);
  V r0 = A1 * b0 - B1 * z1;
  Y[0] = g0 + r0;
  Y[7] = g0 - r0;
  V r1 = A3 * z0 + B3 * b1;
  Y[2] = g2 + r1;
  Y[5] = g2 - r1;
  V r2 = B1 * b0 + A1 * z1;
  Y[3] = g1 + r2;
  Y[4] = g1 - r2;
  V r3 = A3 * b1 - B3 * z0;
  Y[1] = g3 + r3;
  Y[6] = g3 - r3;
  return Y;
}

ColumnPair hf_step(const ColumnPair &in, const Cxs &w) {
  const int r = int(in.a.size());
  Cxs T(r);
  for (int j = 0; j < r; ++j) {
    Cx y{in.a[j], in.b[r - 1 - j]};
    T[j] = j == 0 ? y : mul_conj(y, w[j]);
  }
  Cxs X = dft(r, T, -1);
  ColumnPair out{Reals(r), Reals(r)};
  for (int k = 0; k < r; ++k) {
    if (2 * k < r) {
      out.a[k] = X[k].re;
      out.b[k] = X[k].im;
    } else {
      out.b[k] = X[k].re;
      out.a[k] = -X[k].im;
    }
  }
  return out;
}

ColumnPair hb_step(const ColumnPair &in, const Cxs &w) {
  const int r = int(in.a.size());
  Cxs X(r);
  for (int k = 0; k < r; ++k) X[k] = 2 * k < r ? Cx{in.a[k], in.b[k]} : Cx{in.b[k], -in.a[k]};
  Cxs Y = dft(r, X, 1);
  ColumnPair out{Reals(r), Reals(r)};
  for (int j = 0; j < r; ++j) {
    Cx z = j == 0 ? Y[j] : mul(Y[j], w[j]);
    out.a[j] = z.re;
    out.b[r - 1 - j] = z.im;
  }
  return out;
}

}  // namespace gen
