// The checks of the C++ consumer, in both precisions: a complex transform,
// a real-input transform and its inverse, and a DCT-II, each against the
// direct sum in long double.
#include "checks.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <vector>

#include "vrek.h"

namespace {

// The calls of one precision.
template <typename R>
struct api;

template <>
struct api<double> {
  using plan = vrek_plan;
  static constexpr auto dft_1d = vrek_plan_dft_1d;
  static constexpr auto r2c_1d = vrek_plan_dft_r2c_1d;
  static constexpr auto c2r_1d = vrek_plan_dft_c2r_1d;
  static constexpr auto r2r_1d = vrek_plan_r2r_1d;
  static constexpr auto execute = vrek_execute;
  static constexpr auto destroy = vrek_destroy_plan;
  static constexpr double tolerance = 1e-12;
  static constexpr const char *name = "double";
};

template <>
struct api<float> {
  using plan = vrekf_plan;
  static constexpr auto dft_1d = vrekf_plan_dft_1d;
  static constexpr auto r2c_1d = vrekf_plan_dft_r2c_1d;
  static constexpr auto c2r_1d = vrekf_plan_dft_c2r_1d;
  static constexpr auto r2r_1d = vrekf_plan_r2r_1d;
  static constexpr auto execute = vrekf_execute;
  static constexpr auto destroy = vrekf_destroy_plan;
  static constexpr double tolerance = 1e-5;
  static constexpr const char *name = "single";
};

// The plan type is itself a pointer, so its pointer is stripped to get the element type that
// unique_ptr wants. The const that constexpr puts on destroy is stripped as well, leaving a plain
// function pointer as the deleter type.
template <typename R>
using plan_ptr = std::unique_ptr<std::remove_pointer_t<typename api<R>::plan>,
                                 std::remove_const_t<decltype(api<R>::destroy)>>;

// The deleter is a function pointer held in the object, so it has to be passed in here. A null
// plan gives an empty owner, which callers test with !p and for which destroy is not called.
template <typename R>
plan_ptr<R> own(typename api<R>::plan p) {
  return plan_ptr<R>(p, api<R>::destroy);
}

const long double pi = 3.141592653589793238462643383279503L;

long double sample(int j) { return std::sin(0.7L * j + 0.3L) + 0.25L * std::cos(2.1L * j); }

template <typename R>
struct checker {
  int failures = 0;

  // The bound grows with scale: a double transform of size 36 may be off by 1e-12 * 36 = 3.6e-11.
  // The comparison is negated so that a NaN, for which <= is false, counts as a mismatch.
  void expect(const char *what, int k, long double got, long double want, double scale) {
    if (!(std::fabs(got - want) <= api<R>::tolerance * scale)) {
      std::fprintf(stderr, "%s %s[%d]: %.17Lg, expected %.17Lg\n", api<R>::name, what, k, got,
                   want);
      ++failures;
    }
  }

  void fail(const char *what) {
    std::fprintf(stderr, "%s: no %s plan\n", api<R>::name, what);
    ++failures;
  }

  // X[k] = sum_j x[j] e^(sign 2 pi i j k / n), not normalised.
  void complex(int n, int sign) {
    std::vector<R> in(2 * n), out(2 * n);
    auto p = own<R>(api<R>::dft_1d(n, in.data(), out.data(), sign, VREK_MEASURE));
    if (!p) return fail("complex");
    // The input is written only after planning, because planning with VREK_MEASURE overwrites both
    // arrays.
    for (int j = 0; j < n; ++j) {
      in[2 * j] = R(sample(j));
      in[2 * j + 1] = R(sample(3 * j + 1));
    }
    api<R>::execute(p.get());
    for (int k = 0; k < n; ++k) {
      std::complex<long double> sum = 0;
      // The sum reads the values stored in R, not sample() again, so rounding the input to R does
      // not count as an error of the transform.
      for (int j = 0; j < n; ++j)
        sum += std::complex<long double>(in[2 * j], in[2 * j + 1]) *
               std::polar(1.0L, sign * 2 * pi * j * k / n);
      expect("complex re", k, out[2 * k], sum.real(), n);
      expect("complex im", k, out[2 * k + 1], sum.imag(), n);
    }
  }

  // r2c gives the first n/2+1 outputs of the complex transform of real
  // data; c2r of those gives n times the data.
  void real(int n) {
    // y holds n/2+1 complex values as pairs of reals: for n = 20 that is 11 pairs, 22 reals.
    std::vector<R> x(n), y(n + 2), z(n);
    auto fwd = own<R>(api<R>::r2c_1d(n, x.data(), y.data(), VREK_ESTIMATE));
    auto bwd = own<R>(api<R>::c2r_1d(n, y.data(), z.data(), VREK_ESTIMATE));
    if (!fwd || !bwd) return fail("real-input");
    for (int j = 0; j < n; ++j) x[j] = R(sample(j));
    api<R>::execute(fwd.get());
    for (int k = 0; k <= n / 2; ++k) {
      std::complex<long double> sum = 0;
      for (int j = 0; j < n; ++j) sum += (long double)x[j] * std::polar(1.0L, -2 * pi * j * k / n);
      expect("r2c re", k, y[2 * k], sum.real(), n);
      expect("r2c im", k, y[2 * k + 1], sum.imag(), n);
    }
    // This runs after y has been compared, since the inverse may overwrite its input.
    api<R>::execute(bwd.get());
    // The expected values are themselves n times the data, so the scale is n squared: 400 for n =
    // 20.
    for (int j = 0; j < n; ++j) expect("c2r", j, z[j], (long double)n * x[j], double(n) * n);
  }

  // REDFT10: Y[k] = 2 sum_j x[j] cos(pi (2j+1) k / (2n)).
  void dct2(int n) {
    std::vector<R> x(n), y(n);
    auto p = own<R>(api<R>::r2r_1d(n, x.data(), y.data(), VREK_REDFT10, VREK_ESTIMATE));
    if (!p) return fail("DCT-II");
    for (int j = 0; j < n; ++j) x[j] = R(sample(j));
    api<R>::execute(p.get());
    for (int k = 0; k < n; ++k) {
      long double want = 0;
      for (int j = 0; j < n; ++j) want += 2 * x[j] * std::cos(pi * (2 * j + 1) * k / (2 * n));
      expect("redft10", k, y[k], want, n);
    }
  }

  int run() {
    complex(36, -1);
    complex(128, +1);
    real(20);
    dct2(16);
    return failures;
  }
};

}  // namespace

// The two operands may be evaluated in either order, so the messages of one precision are not
// bound to come before those of the other.
int vrek_consumer_checks() { return checker<double>().run() + checker<float>().run(); }
