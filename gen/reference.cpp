// Naive transforms in long double.  Angles are reduced modulo the period in
// integers before the sine and cosine, so large products j*k lose nothing.
#include "reference.h"

#include <cmath>
#include <cstdint>

namespace gen {

namespace {
const long double kPi = 3.141592653589793238462643383279502884L;
}

C cmul(C a, C b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
C conj(C a) { return {a.re, -a.im}; }
C expi(long double t) { return {std::cos(t), std::sin(t)}; }

long double noise(int arr, int idx, int salt) {
  std::uint64_t x = std::uint64_t(arr) * 0x9E3779B97F4A7C15ull ^
                    std::uint64_t(idx + 1) * 0xBF58476D1CE4E5B9ull ^
                    std::uint64_t(salt) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 29;
  return (long double)(x >> 11) / (long double)(1ull << 52) - 1.0L;
}

std::vector<C> naive_dft(const std::vector<C> &x, int sign) {
  int n = int(x.size());
  std::vector<C> out(n);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) {
      C w = expi(sign * 2 * kPi * (long double)((long long)j * k % n) / n);
      C p = cmul(x[j], w);
      out[k].re += p.re;
      out[k].im += p.im;
    }
  return out;
}

// exp(sign 2 pi i j (k + 1/2) / n) = exp(sign pi i j (2k + 1) / n), reduced modulo 2n.
static C shifted_root(long long j, long long k, int n, int sign) {
  long long p = j * (2 * k + 1) % (2LL * n);
  return expi(sign * kPi * (long double)p / n);
}

std::vector<C> naive_r2hc(const std::vector<long double> &x, bool shifted) {
  int n = int(x.size());
  std::vector<C> out(n);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) {
      C w = shifted ? shifted_root(j, k, n, -1)
                    : expi(-2 * kPi * (long double)((long long)j * k % n) / n);
      out[k].re += x[j] * w.re;
      out[k].im += x[j] * w.im;
    }
  return out;
}

std::vector<long double> naive_hc2r(const std::vector<C> &X, bool shifted) {
  int n = int(X.size());
  std::vector<long double> out(n);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      C w = shifted ? shifted_root(j, k, n, +1)
                    : expi(2 * kPi * (long double)((long long)j * k % n) / n);
      out[j] += cmul(X[k], w).re;
    }
  return out;
}

}  // namespace gen
