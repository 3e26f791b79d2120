/*
 * Checks the harness's multi-precision numbers from the bottom up: conversion, constants,
 * arithmetic, sines and cosines, then the transform and the error measures built on them. A number
 * has a sign, an exponent and ten base-65536 digits, with the leading digit at index 9. The
 * transform is compared with a direct sum in the same arithmetic, and the accuracy measure is fed
 * results computed separately in long double. mp_fft keeps tables between calls until mp_cleanup,
 * so tests that use it clean up at their end.
 */
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "korrin2/mp.h"

using namespace VREK_BENCH_NS;

namespace {

mp_number mp_of(double v) { return mp_from_real(v); }

// |a - b| as a double (differences far below double precision stay exact
// enough: only their size matters here).
double mp_dist(const mp_number &a, const mp_number &b) {
  // The subtraction is done before the conversion. Two values near 1 that differ by 2^-130 would
  // round to the same double, and their distance would read as 0.
  return std::fabs(static_cast<double>(mp_to_real(mp_sub(a, b))));
}

// Relies on numbers being normalised: a nonzero value has a nonzero leading digit, so digits[9]
// alone decides.
bool mp_is_zero_value(const mp_number &a) { return a.digits[9] == 0; }

// Runs f with the MXCSR flush-to-zero and denormals-are-zero bits as given,
// restoring the old mode after.
template <typename F>
void with_mxcsr(unsigned bits, F f) {
  // 0x8000 is flush-to-zero and 0x0040 is denormals-are-zero. Both are cleared before bits is
  // OR-ed in, so passing 0 turns both off whatever the mode was.
  const unsigned old = _mm_getcsr();
  _mm_setcsr((old & ~0x8040u) | bits);
  f();
  _mm_setcsr(old);
}

}  // namespace

// ------------------------------------------------------------- conversions

TEST(MpConvert, RoundTripIsExact) {
  const bench_real vals[] = {0,
                             1,
                             -1,
                             static_cast<bench_real>(0.1),
                             static_cast<bench_real>(1) / 3,
                             65536,
                             static_cast<bench_real>(-65535.75),
                             static_cast<bench_real>(3.141592653589793),
                             std::numeric_limits<bench_real>::min(),
                             std::numeric_limits<bench_real>::max(),
                             -std::numeric_limits<bench_real>::max(),
                             std::numeric_limits<bench_real>::epsilon(),
                             static_cast<bench_real>(1e-30),
                             std::numeric_limits<bench_real>::denorm_min()};
  // Both modes must be off, or denorm_min would read as zero and fail the round trip.
  with_mxcsr(0, [&] {
    for (bench_real v : vals) EXPECT_EQ(mp_to_real(mp_from_real(v)), v) << v;
  });
}

// Above 1 the representable values lie eps apart, so 1 + half is a tie. 1 + 3*half lies midway
// between 1 + eps and 1 + 2*eps and goes to the latter, whose last bit is even. Below 1 the
// spacing is only half, which makes 1 - half/2 a tie as well, and it goes up to 1.
TEST(MpConvert, RoundsToNearestTiesToEven) {
  const double half = std::numeric_limits<bench_real>::epsilon() / 2.0;
  const double eps = 2.0 * half;
  struct Case {
    double tail, tiny;  // value 1 + tail + tiny
    double expected;
  } cases[] = {
      {half, 0, 1.0},                            // tie, down to even
      {half, std::ldexp(1.0, -140), 1.0 + eps},  // just above the tie
      {3 * half, 0, 1.0 + 2 * eps},              // tie, up to even
      {half / 2, 0, 1.0},
      {-half / 2, 0, 1.0},
  };
  for (const Case &c : cases) {
    // Summed in multi-precision so that the tail and the 2^-140 reach mp_to_real intact; in double
    // they would already be rounded away.
    const mp_number v = mp_add(mp_add(mp_one, mp_of(c.tail)), mp_of(c.tiny));
    EXPECT_EQ(mp_to_real(v), static_cast<bench_real>(c.expected)) << c.tail << " " << c.tiny;
    // Negating the value must only negate the result: rounding does not depend on the sign.
    EXPECT_EQ(mp_to_real(mp_sub(mp_of(0), v)), static_cast<bench_real>(-c.expected));
  }
}

TEST(MpConvert, SubnormalUnderDenormalsAreZeroIsZero) {
  // The mode bench runs in: a subnormal reads as zero and must not loop.
  with_mxcsr(0x8040u, [] {
    // volatile makes the value get loaded at run time, under the mode just set, instead of being
    // folded by the compiler.
    volatile double s = std::numeric_limits<double>::denorm_min();
    EXPECT_TRUE(mp_is_zero_value(mp_from_real(s)));
  });
  with_mxcsr(0x8000u, [] {  // flush-to-zero alone
    // Flush-to-zero acts on results, not on operands, so the subnormal arrives as nonzero here and
    // the conversion must still end with zero.
    volatile double s = std::numeric_limits<double>::denorm_min();
    EXPECT_TRUE(mp_is_zero_value(mp_from_real(s)));
  });
}

TEST(MpConvertDeathTest, NonFiniteStopsWithAssertion) {
  for (double v :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EXIT(mp_from_real(v), ::testing::ExitedWithCode(1),
                "^bench: korrin2/mp:[0-9]+: assertion failed: std::isfinite\\(v\\)\n$");
  }
}

// --------------------------------------------------------------- constants

TEST(MpConstants, MatchTheirDefinitions) {
  // This compares only the digits that survive rounding to bench_real, not the full length of the
  // constant.
  EXPECT_EQ(mp_to_real(mp_2pi), static_cast<bench_real>(2 * 3.14159265358979323846));
  EXPECT_TRUE(mp_equal(mp_one, mp_from_int(1)));
  EXPECT_TRUE(mp_equal(mp_two, mp_of(2)));
  // 32! has 118 bits, so the products below are exact up to the last one.
  mp_number fact = mp_one;
  // The loop leaves 31! in fact, and the later multiplication by 32 turns the same variable into
  // 32!. The bound 2^-142 is tight: just above 1 the last digit has weight 65536^-9 = 2^-144.
  for (int k = 2; k <= 31; ++k) fact = mp_mul(fact, mp_from_int(k));
  EXPECT_LE(mp_dist(mp_mul(fact, mp_inv_fact31), mp_one), std::ldexp(1.0, -142));
  fact = mp_mul(fact, mp_from_int(32));
  EXPECT_LE(mp_dist(mp_mul(fact, mp_inv_fact32), mp_one), std::ldexp(1.0, -142));
}

// -------------------------------------------------------------- arithmetic

TEST(MpArith, SignsAndCancellation) {
  // The tolerance is relative and is scaled below by |a| + |b|, because chopping loses digits in
  // proportion to the larger operand. The pair 1e20 and 1e-20 spans about 133 bits, which ten
  // digits can still hold.
  const double tol = std::ldexp(1.0, -140);
  struct Case {
    double a, b;
  } cases[] = {{1.5, 2.25}, {-1.5, 2.25},  {1.5, -2.25}, {-1.5, -2.25},
               {3, 3},      {1e20, 1e-20}, {-7, 0},      {0, 5}};
  for (const Case &c : cases) {
    const mp_number a = mp_of(c.a), b = mp_of(c.b);
    EXPECT_EQ(mp_to_real(mp_add(a, b)), static_cast<bench_real>(c.a + c.b)) << c.a << " + " << c.b;
    EXPECT_EQ(mp_to_real(mp_sub(a, b)), static_cast<bench_real>(c.a - c.b)) << c.a << " - " << c.b;
    EXPECT_EQ(mp_to_real(mp_mul(a, b)), static_cast<bench_real>(c.a * c.b)) << c.a << " * " << c.b;
    // a - a is a zero with sign +1
    const mp_number z = mp_sub(a, a);
    EXPECT_TRUE(mp_is_zero_value(z));
    EXPECT_EQ(z.sign, 1);
    // A cancelled result must take the fixed exponent of zero, not one left over from its
    // operands.
    EXPECT_EQ(z.expt, -32768);
    // (a + b) - b gives a back to within the chopping
    EXPECT_LE(mp_dist(mp_sub(mp_add(a, b), b), a), tol * (std::fabs(c.a) + std::fabs(c.b)));
  }
}

TEST(MpArith, Reciprocal) {
  // powers of two are exact, and the chopped reciprocal of 3 times 3 is one
  EXPECT_TRUE(mp_equal(mp_inv(mp_from_int(8)), mp_of(0.125)));
  EXPECT_TRUE(mp_equal(mp_inv(mp_of(1.0 / 1024)), mp_of(1024)));
  EXPECT_TRUE(mp_equal(mp_mul(mp_inv(mp_from_int(3)), mp_from_int(3)), mp_one));
  // 65537 and 1e9 + 7 do not fit one base-65536 digit, so the divisors cover both single-digit and
  // longer numbers.
  for (double n : {3.0, 5.0, 7.0, 12.0, 97.0, 10007.0, 20014.0, 65537.0, 1e9 + 7}) {
    EXPECT_LE(mp_dist(mp_mul(mp_inv(mp_of(n)), mp_of(n)), mp_one), std::ldexp(1.0, -142)) << n;
  }
}

// ------------------------------------------------------------ trigonometry

TEST(MpTrig, OctantBoundariesAreExact) {
  // The arguments m and n stand for the angle 2*pi*m/n, so n/2 is pi and n/4 is pi/2. An exact
  // zero needs the fraction m/n to be reduced before the chopped 2*pi comes in, since the sine of
  // a rounded pi leaves a residue. For n = 6, n/4 is 1.5, so m need not be whole.
  for (double n : {8.0, 12.0, 6.0, 1000.0}) {
    EXPECT_TRUE(mp_is_zero_value(mp_sin(n / 2, n))) << n;
    EXPECT_TRUE(mp_is_zero_value(mp_cos(n / 4, n))) << n;
    EXPECT_TRUE(mp_is_zero_value(mp_sin(0, n))) << n;
  }
  // The cosine series chops: cos(pi) is -(1 - 65536^-9).
  const mp_number c = mp_cos(4, 8);
  EXPECT_EQ(c.sign, -1);
  // With exponent 0 the leading digit weighs 65536^-1, so nine digits of 0xFFFF add up to 1 -
  // 65536^-9, and the tenth and lowest is zero.
  EXPECT_EQ(c.expt, 0);
  EXPECT_EQ(c.digits[0], 0);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(c.digits[i], 0xFFFF) << i;
}

TEST(MpTrig, KnownValues) {
  // The series stop at x^31/31! and x^32/32!: at pi/4 the first omitted
  // term is about 2^-134.
  const double tol = std::ldexp(1.0, -130);
  EXPECT_LE(mp_dist(mp_sin(1, 12), mp_of(0.5)), tol);  // sin(pi/6)
  EXPECT_LE(mp_dist(mp_cos(1, 6), mp_of(0.5)), tol);   // cos(pi/3)
  EXPECT_LE(mp_dist(mp_sin(5, 12), mp_of(0.5)), tol);  // sin(5 pi/6)
  EXPECT_LE(mp_dist(mp_cos(2, 6), mp_of(-0.5)), tol);  // cos(2 pi/3)
  EXPECT_LE(mp_dist(mp_sin(-1, 12), mp_of(-0.5)), tol);
  const mp_number s = mp_sin(1, 8);  // sin(pi/4)^2 = 1/2
  EXPECT_LE(mp_dist(mp_mul(s, s), mp_of(0.5)), tol);
  for (double m : {1.0, 3.0, 7.0, 10.0}) {
    const mp_number a = mp_sin(m, 17), b = mp_cos(m, 17);
    EXPECT_LE(mp_dist(mp_add(mp_mul(a, a), mp_mul(b, b)), mp_one), tol) << m;
    // The sum of squares would also hold with sine and cosine swapped or a sign wrong; the
    // comparison with std::sin rules that out. The bound is coarse because it only has to catch
    // such gross errors.
    EXPECT_NEAR(static_cast<double>(mp_to_real(a)), std::sin(2 * M_PI * m / 17), 1e-6);
  }
}

TEST(MpTrig, TwiddlesAreExactConjugates) {
  for (int n : {1, 2, 7, 12, 64, 1000}) {
    const mp_complex w0 = mp_twiddle(0, n);
    EXPECT_TRUE(mp_equal(w0.re, mp_one)) << n;
    EXPECT_TRUE(mp_is_zero_value(w0.im)) << n;
    // The step grows with n and limits the loop to at most five values: for n = 1000 it is 201 and
    // m runs through 1, 202, 403, 604 and 805. For n = 1 the loop is empty.
    for (int m = 1; m < n; m += 1 + n / 5) {
      const mp_complex a = mp_twiddle(m, n), b = mp_twiddle(-m, n);
      EXPECT_TRUE(mp_equal(a.re, b.re)) << m << "/" << n;
      // The two imaginary parts have opposite signs, so a result of 0 means mp_compare looks at
      // magnitudes only.
      EXPECT_EQ(mp_compare(a.im, b.im), 0);
      // Zero has sign +1 in both twiddles, for instance at m = 1, n = 2 where the sine of pi is
      // zero, so the signs differ only for nonzero parts.
      if (!mp_is_zero_value(a.im)) {
        EXPECT_EQ(a.im.sign, -b.im.sign);
      }
      EXPECT_NEAR(static_cast<double>(mp_to_real(a.im)), std::sin(2 * M_PI * m / n), 1e-6);
    }
  }
}

// -------------------------------------------------------------- transforms

namespace {

// The fixed seed makes the data repeat from run to run.
std::vector<mp_complex> random_mp(int n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  std::vector<mp_complex> x(n);
  for (mp_complex &c : x) {
    c.re = mp_of(u(g));
    c.im = mp_of(u(g));
  }
  return x;
}

// The transform as a direct sum in the same arithmetic.
std::vector<mp_complex> direct_sum(const std::vector<mp_complex> &x, int sign) {
  const int n = static_cast<int>(x.size());
  std::vector<mp_complex> y(n);
  for (int k = 0; k < n; ++k) {
    mp_number re = mp_of(0), im = mp_of(0);
    for (int j = 0; j < n; ++j) {
      // j*k is reduced modulo n to keep the angle within one turn. The sign is applied afterwards,
      // so a forward transform asks for a negative index and gets the conjugate twiddle. A twiddle
      // is computed for each of the n*n terms, which suits only small sizes.
      const mp_complex w = mp_twiddle(sign * ((j * k) % n), n);
      re = mp_add(re, mp_sub(mp_mul(x[j].re, w.re), mp_mul(x[j].im, w.im)));
      im = mp_add(im, mp_add(mp_mul(x[j].re, w.im), mp_mul(x[j].im, w.re)));
    }
    y[k].re = re;
    y[k].im = im;
  }
  return y;
}

// Demands equal digits, not closeness: the same input run through the same tables has to give the
// same result, so any difference points to tables left from another size.
bool same_bits(const std::vector<mp_complex> &a, const std::vector<mp_complex> &b) {
  for (std::size_t k = 0; k < a.size(); ++k)
    if (!mp_equal(a[k].re, b[k].re) || !mp_equal(a[k].im, b[k].im)) return false;
  return a.size() == b.size();
}

}  // namespace

class MpFft : public ::testing::TestWithParam<int> {};

TEST_P(MpFft, AgreesWithDirectSum) {
  const int n = GetParam();
  for (int sign : {-1, 1}) {
    std::vector<mp_complex> x = random_mp(n, 17u * n + (sign > 0));
    // The reference has to be computed first, because mp_fft overwrites x with its result.
    const std::vector<mp_complex> expected = direct_sum(x, sign);
    mp_fft(x.data(), n, sign);
    double err = 0, mag = 0;
    for (int k = 0; k < n; ++k) {
      err = std::max({err, mp_dist(x[k].re, expected[k].re), mp_dist(x[k].im, expected[k].im)});
      mag = std::max({mag, std::fabs(static_cast<double>(mp_to_real(expected[k].re))),
                      std::fabs(static_cast<double>(mp_to_real(expected[k].im)))});
    }
    // The bound is mag * 2^-120, relative to the largest component of the expected result. It is
    // wider than the 2^-130 used for single sines because errors add up over the sums.
    EXPECT_LE(err, std::ldexp(mag, -120)) << "n " << n << " sign " << sign;
  }
  mp_cleanup();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MpFft, ::testing::Values(1, 2, 8, 16, 3, 5, 6, 12, 18),
                         [](const auto &i) { return "n" + std::to_string(i.param); });

TEST(MpFftCache, ChangingSizesLeavesNoStaleTables) {
  const std::vector<mp_complex> x12 = random_mp(12, 1), x18 = random_mp(18, 2);
  // Drops whatever tables earlier tests left, so the first transform of size 12 builds its own and
  // can serve as the reference.
  mp_cleanup();
  std::vector<mp_complex> a = x12;
  mp_fft(a.data(), 12, -1);
  std::vector<mp_complex> b = x12;  // the cached tables of 12
  mp_fft(b.data(), 12, -1);
  EXPECT_TRUE(same_bits(a, b));
  std::vector<mp_complex> c = x18;  // replaces them
  mp_fft(c.data(), 18, 1);
  std::vector<mp_complex> d = x12;  // rebuilt
  mp_fft(d.data(), 12, -1);
  // Size 18 was used in between, so this fails if any table of 18 is still in use for 12.
  EXPECT_TRUE(same_bits(a, d));
  mp_cleanup();  // forgotten
  std::vector<mp_complex> e = x18;
  mp_fft(e.data(), 18, 1);
  // After mp_cleanup the tables of 18 are built from nothing and must match those that had
  // replaced the tables of 12.
  EXPECT_TRUE(same_bits(c, e));
  mp_cleanup();
}

// ------------------------------------------------------------------ errors

TEST(MpErrors, RelativeNorms) {
  // Real and imaginary parts count separately. The parts of ref are 2, 0, 0 and -2, so the
  // divisors are 4 for the sum, sqrt(8) for the root of squares and 2 for the maximum.
  const mp_complex ref[2] = {{mp_of(2), mp_of(0)}, {mp_of(0), mp_of(-2)}};
  double e[3];
  mp_rel_errors(ref, ref, 2, e);
  EXPECT_EQ(e[0], 0.0);
  EXPECT_EQ(e[1], 0.0);
  EXPECT_EQ(e[2], 0.0);
  // one part off by 1: L1 1/4, L2 sqrt(1/8), L-infinity 1/2
  const mp_complex x[2] = {{mp_of(2), mp_of(1)}, {mp_of(0), mp_of(-2)}};
  mp_rel_errors(ref, x, 2, e);
  EXPECT_DOUBLE_EQ(e[0], 0.25);
  EXPECT_DOUBLE_EQ(e[1], std::sqrt(0.125));
  EXPECT_DOUBLE_EQ(e[2], 0.5);
}

class MpAccuracy : public ::testing::TestWithParam<int> {};

// A transform computed in long double is accurate to the real type; one of
// the other sign is wrong everywhere.
TEST_P(MpAccuracy, MeasuresTheDistanceFromTheExactTransform) {
  const int n = GetParam();
  std::mt19937 g(n);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  // Complex values are stored as interleaved pairs of real and imaginary part, hence 2*n elements.
  std::vector<bench_real> in(2 * n), out(2 * n), wrong(2 * n);
  for (bench_real &v : in) v = static_cast<bench_real>(u(g));
  for (int sign : {-1, 1}) {
    for (int k = 0; k < n; ++k) {
      std::complex<long double> s = 0, t = 0;
      for (int j = 0; j < n; ++j) {
        const long double a = 2 * 3.14159265358979323846264338327950288L * ((j * k) % n) / n;
        const std::complex<long double> xj(in[2 * j], in[2 * j + 1]);
        s += xj * std::complex<long double>(std::cos(a), sign * std::sin(a));
        t += xj * std::complex<long double>(std::cos(a), -sign * std::sin(a));
      }
      // Rounding to bench_real is the main error left in out, which is why one epsilon is enough
      // as a bound below.
      out[2 * k] = static_cast<bench_real>(s.real());
      out[2 * k + 1] = static_cast<bench_real>(s.imag());
      wrong[2 * k] = static_cast<bench_real>(t.real());
      wrong[2 * k + 1] = static_cast<bench_real>(t.imag());
    }
    double e[6];
    mp_fft_accuracy(n, in.data(), out.data(), sign, e);
    const double eps = std::numeric_limits<bench_real>::epsilon();
    for (int i = 0; i < 6; ++i) EXPECT_LE(e[i], eps) << "n " << n << " sign " << sign << " e" << i;
    // For n = 1 and n = 2 both signs give the same transform, since the only factors are 1 and -1,
    // so a result of the other sign would not be wrong.
    if (n > 2) {
      mp_fft_accuracy(n, in.data(), wrong.data(), sign, e);
      for (int i = 0; i < 6; ++i)
        EXPECT_GT(e[i], 0.1) << "n " << n << " sign " << sign << " e" << i;
    }
  }
  mp_cleanup();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MpAccuracy, ::testing::Values(1, 8, 15, 97),
                         [](const auto &i) { return "n" + std::to_string(i.param); });

// A transform of size 1 is the identity, so out is compared with in itself. The imaginary parts
// differ by 0.25 and the parts of in have magnitudes 0.25 and 0.5, which gives 0.25/0.75 for the
// sum and 0.25/0.5 = 0.5 for the maximum.
TEST(MpAccuracy, SizeOneComparesDirectly) {
  const bench_real in[2] = {static_cast<bench_real>(0.25), static_cast<bench_real>(-0.5)};
  const bench_real out[2] = {static_cast<bench_real>(0.25), static_cast<bench_real>(-0.25)};
  double e[6];
  mp_fft_accuracy(1, in, in, -1, e);
  for (double v : e) EXPECT_EQ(v, 0.0);
  mp_fft_accuracy(1, in, out, -1, e);
  EXPECT_DOUBLE_EQ(e[0], 0.25 / 0.75);
  EXPECT_DOUBLE_EQ(e[2], 0.5);
  EXPECT_DOUBLE_EQ(e[3], 0.25 / 0.75);
}
