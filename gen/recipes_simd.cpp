// The vector kernels' complex DFT: the real network lane-wise (that of the
// r2hc kernel of the size; for 9 its own pairing), then the last pass.
#include "recipes_simd.h"

#include <cmath>

#include "recipes_real.h"

namespace gen {

namespace {

// The 3 x 3 network of size 9 as the vector kernels pair it: that of r2hc_9
// with the real part of X_2 summed as a_0 + (first twiddled value) +
// (second), one product fewer fused than r2hc_9 fuses, the same additions
// and multiplications.
HalfSpectrum nine(const std::vector<V> &x) {
  const long double K = std::sqrt(3.0L) / 2;
  auto cs = [](int p, long double *c, long double *s) { cos_sin(p, 9, c, s); };
  V T[3], a[3], d[3];
  for (int j = 0; j < 3; ++j) {
    V s = x[j + 3] + x[j + 6];
    d[j] = x[j + 6] - x[j + 3];
    T[j] = x[j] + s;
    a[j] = x[j] - 0.5L * s;
  }
  HalfSpectrum out;
  out.re.resize(5);
  out.im.resize(5);
  V S = T[1] + T[2];
  out.re[0] = T[0] + S;
  out.re[3] = T[0] - 0.5L * S;
  out.im[3] = K * (T[2] - T[1]);
  Cx y0{a[0], K * d[0]};
  // exp(-2 pi i p / 9) (a + i K d)
  auto twiddled = [&](int p, V av, V dv) {
    long double c, s;
    cs(p, &c, &s);
    return Cx{c * av + (s * K) * dv, (c * K) * dv - s * av};
  };
  Cx z1 = twiddled(1, a[1], d[1]), z2 = twiddled(2, a[2], d[2]);
  Cx sz = z1 + z2, dz = z1 - z2;
  Cx x1 = y0 + sz;
  Cx x4 = (y0 - 0.5L * sz) + times_minus_i(K * dz);
  Cx t1 = twiddled(2, a[1], -d[1]), t2 = twiddled(4, a[2], -d[2]);
  Cx x2{(a[0] + t1.re) + t2.re, (-(K * d[0]) + t1.im) + t2.im};
  out.re[1] = x1.re;
  out.im[1] = x1.im;
  out.re[2] = x2.re;
  out.im[2] = x2.im;
  out.re[4] = x4.re;
  out.im[4] = x4.im;
  return out;
}

}  // namespace

std::vector<V> simd_dft(const std::vector<V> &x, int sign) {
  const int n = int(x.size());
  // R_k = sum x_j cos(2 pi j k / n), I_k = -sum x_j sin(2 pi j k / n), per lane
  const HalfSpectrum h = n == 9 ? nine(x) : r2hc(x);
  std::vector<V> X(n);
  X[0] = h.re[0];
  if (n % 2 == 0) X[n / 2] = h.re[n / 2];
  for (int k = 1; 2 * k < n; ++k) {
    // forward: X_k = R_k + i I_k, X_(n-k) = R_k - i I_k; backward the other way
    const V j = times_i(h.im[k]);
    const V plus = h.re[k] + j, minus = h.re[k] - j;
    X[k] = sign < 0 ? plus : minus;
    X[n - k] = sign < 0 ? minus : plus;
  }
  return X;
}

}  // namespace gen
