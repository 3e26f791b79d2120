// The vector kernels' complex DFT: the real network lane-wise, then the
// last pass.
#include "recipes_simd.h"

#include "recipes_real.h"

namespace gen {

std::vector<V> simd_dft(const std::vector<V> &x, int sign) {
  const int n = int(x.size());
  // R_k = sum x_j cos(2 pi j k / n), I_k = -sum x_j sin(2 pi j k / n), per lane
  const HalfSpectrum h = r2hc(x);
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
