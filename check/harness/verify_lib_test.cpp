#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "check/harness/dft_oracle.h"
#include "korrin2/verify.h"

using namespace VREK_BENCH_NS;

namespace {

const double kTol = VREK_SINGLE ? 1e-4 : 1e-10;

void naive_dft(const std::vector<int> &dims, int vecn, int sign, const bench_real *in,
               bench_real *out) {
  int n = 1;
  for (int m : dims) n *= m;
  std::vector<cld> x(static_cast<std::size_t>(n) * vecn);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = cld(in[2 * i], in[2 * i + 1]);
  oracle_dft(dims, vecn, sign, x);
  for (std::size_t i = 0; i < x.size(); ++i) {
    out[2 * i] = static_cast<bench_real>(x[i].real());
    out[2 * i + 1] = static_cast<bench_real>(x[i].imag());
  }
}

// A closure around the direct sum, with an optional fault applied to the
// input (before) or the output (after).
struct naive_closure : transform_closure {
  naive_closure(std::vector<int> d, int v, int s)
      : transform_closure(nullptr), dims(std::move(d)), vecn(v), sign(s) {
    for (int m : dims) n *= m;
  }
  void apply(bench_real *in, bench_real *out) override {
    std::vector<bench_real> x(in, in + 2 * N());
    if (before) before(x.data());
    naive_dft(dims, vecn, sign, x.data(), out);
    if (after) after(out);
    if (clobber) in[0] += 1;
    ++calls;
  }
  int N() const { return n * vecn; }

  std::vector<int> dims;
  int vecn, sign, n = 1;
  int calls = 0;
  bool clobber = false;
  // An empty std::function tests as false in apply, so a closure with neither hook set is the
  // plain direct sum.
  std::function<void(bench_real *)> before, after;
};

// Builds a tensor with both strides 0, for uses that need just the lengths. The caller owns the
// result and must destroy it.
bench_tensor *make_sz(const std::vector<int> &dims) {
  bench_tensor *t = bench_tensor_create(static_cast<int>(dims.size()));
  for (std::size_t i = 0; i < dims.size(); ++i) t->dims[i] = {dims[i], 0, 0};
  return t;
}

struct arrays {
  // Seven buffers, since the impulse test takes a[0] to a[6]. Each holds N complex values as 2N
  // reals plus two more, so data() points at real storage even for N = 0.
  explicit arrays(int N) : v(7, std::vector<bench_real>(2 * static_cast<std::size_t>(N) + 2)) {}
  bench_real *operator[](int i) { return v[i].data(); }
  std::vector<std::vector<bench_real>> v;
};

// Every test of the library on closure k; returns the three errors.
verify_errors run_all(naive_closure &k, int realp, int sign, int rounds, fixup_fn fixup = nullptr) {
  arrays a(k.N());
  bench_tensor *sz = make_sz(k.dims);
  verify_errors e;
  e.impulse = impulse_test(&k, k.n, k.vecn, a[0], a[1], a[2], a[3], a[4], a[5], a[6], rounds, kTol);
  e.linear = linear_test(&k, realp, k.N(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], rounds, kTol);
  e.shift = shift_test(&k, realp, sz, k.n, k.vecn, sign, a[0], a[1], a[3], a[4], a[6], rounds, kTol,
                       TIME_SHIFT);
  e.shift = std::max(e.shift, shift_test(&k, realp, sz, k.n, k.vecn, sign, a[0], a[1], a[3], a[4],
                                         a[6], rounds, kTol, FREQ_SHIFT));
  preserves_input_test(&k, fixup, k.N(), a[0], a[1], a[4], rounds);
  bench_tensor_destroy(sz);
  return e;
}

struct Shape {
  std::vector<int> dims;
  int vecn;
};

// Gives names such as "3x5_v1", or "rank0_v4" for empty dims. They serve as test name suffixes, so
// they must stay unique within the suite and use only letters, digits and underscores.
std::string shape_name(const Shape &s) {
  std::string r;
  for (int m : s.dims) r += (r.empty() ? "" : "x") + std::to_string(m);
  return (r.empty() ? "rank0" : r) + "_v" + std::to_string(s.vecn);
}

}  // namespace

// -------------------------------------------------------- error metric

TEST(VerifyLib, RelativeError) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<bench_real> a, b;
    double expected;
  } cases[] = {
      {{}, {}, 0.0},
      {{1, 2, 3, 4}, {1, 2, 3, 4}, 0.0},
      // error 0.5; magnitudes min(1, 1) and min(2, 2)
      {{1, 0, 0, 2}, {1, static_cast<bench_real>(0.5), 0, 2}, 0.25},
      {{0, 0, 0, 0}, {1, 0, 0, 0}, inf},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(complex_rel_error(c.a.data(), c.b.data(), static_cast<int>(c.a.size() / 2)),
              c.expected);
  }
}

TEST(VerifyLibDeathTest, NotANumberIsAnAssertion) {
  const bench_real zero[4] = {0, 0, 0, 0};
  const std::string msg =
      "^bench: korrin2/verify-lib:[0-9]+: assertion failed: !std::isnan\\(e\\)\n$";
  EXPECT_EXIT(complex_rel_error(zero, zero, 2), ::testing::ExitedWithCode(1), msg);
  // a NaN in one element is not hidden by a later finite difference
  const bench_real nan = std::numeric_limits<bench_real>::quiet_NaN();
  const bench_real a[6] = {1, nan, 1, 1, 2, 2}, b[6] = {1, 1, 1, 1, 2, 3};
  EXPECT_EXIT(complex_rel_error(a, b, 3), ::testing::ExitedWithCode(1), msg);
}

// ------------------------------------------------------------- fixers

TEST(VerifyLib, HermitianFixers) {
  for (const std::vector<int> &dims :
       {std::vector<int>{5}, {8}, {4, 6}, {3, 5}, {1, 4}, {4, 3, 6}}) {
    int n = 1;
    for (int m : dims) n *= m;
    std::vector<bench_real> a(2 * n);
    bench_srand(7);
    for (bench_real &v : a) v = static_cast<bench_real>(random_real());
    std::vector<bench_tensor_dim> td;
    for (int m : dims) td.push_back({m, 0, 0});
    complex_array_make_hermitian(a.data(), static_cast<int>(dims.size()), td.data(), 1);
    // a[k] = conj(a[-k]) for every multi-index, so the self-mirrored are real
    for (int i = 0; i < n; ++i) {
      int rest = i, j = 0, scale = 1;
      for (int d = static_cast<int>(dims.size()) - 1; d >= 0; --d) {
        const int k = rest % dims[d];
        rest /= dims[d];
        j += ((dims[d] - k) % dims[d]) * scale;
        scale *= dims[d];
      }
      EXPECT_EQ(a[2 * i], a[2 * j]) << shape_name({dims, 1}) << " " << i;
      EXPECT_EQ(a[2 * i + 1], -a[2 * j + 1]) << shape_name({dims, 1}) << " " << i;
    }
    if (dims.size() == 1) {
      std::vector<bench_real> b(2 * n);
      bench_srand(7);
      for (bench_real &v : b) v = static_cast<bench_real>(random_real());
      complex_array_make_hermitian_1d(b.data(), n);
      EXPECT_EQ(a, b);
    }
  }
  bench_real untouched[2] = {5, 5};
  complex_array_make_hermitian_1d(untouched, 0);
  EXPECT_EQ(untouched[1], 5);
}

TEST(VerifyLib, TensorPack) {
  bench_tensor *t = make_sz({4, 3, 5});
  bench_tensor *p = bench_tensor_pack(t, 2);
  ASSERT_EQ(p->rnk, 3);
  // Strides grow from the last dimension: 2, then 5 * 2 = 10, then 3 * 10 = 30.
  const int expected[] = {30, 10, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p->dims[i].n, t->dims[i].n);
    EXPECT_EQ(p->dims[i].is, expected[i]);
    EXPECT_EQ(p->dims[i].os, expected[i]);
  }
  bench_tensor_destroy(p);
  bench_tensor_destroy(t);
  // Neither rank has dimensions to index, so packing must carry the rank over and touch nothing
  // else.
  for (int rnk : {0, BENCH_RNK_MINFTY}) {
    bench_tensor *z = bench_tensor_create(rnk);
    bench_tensor *q = bench_tensor_pack(z, 1);
    EXPECT_EQ(q->rnk, rnk);
    bench_tensor_destroy(q);
    bench_tensor_destroy(z);
  }
}

// ------------------------------------------------------ identity tests

class VerifyLibShapes : public ::testing::TestWithParam<Shape> {};

// Run in a child process, so that a failed comparison, which ends the
// program, is reported under the name of its case.
TEST_P(VerifyLibShapes, CorrectTransformPasses) {
  const Shape s = GetParam();
  for (int sign : {-1, 1}) {
    // The child has to exit by itself, since returning from the statement would fail the test.
    // Code 1 means a library comparison failed, and 3 that a returned error was above kTol or not
    // a number.
    EXPECT_EXIT(
        {
          naive_closure k(s.dims, s.vecn, sign);
          bench_srand(1);
          const verify_errors e = run_all(k, 0, sign, 3);
          std::exit(e.impulse <= kTol && e.linear <= kTol && e.shift <= kTol ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "")
        << "sign " << sign;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, VerifyLibShapes,
                         ::testing::Values(Shape{{8}, 1}, Shape{{1}, 1}, Shape{{6}, 3},
                                           Shape{{3, 5}, 1}, Shape{{4, 1, 3}, 2}, Shape{{}, 4}),
                         [](const auto &i) { return shape_name(i.param); });

TEST(VerifyLib, RoundsZero) {
  // Only the direct impulse checks run: four transforms.
  naive_closure k({8}, 2, -1);
  const verify_errors e = run_all(k, 0, -1, 0);
  EXPECT_EQ(k.calls, 2);
  // Zero rounds leave these errors at 0, which here means that nothing was measured.
  EXPECT_EQ(e.linear, 0.0);
  EXPECT_EQ(e.shift, 0.0);
}

TEST(VerifyLib, RankZeroSkipsTheShiftTests) {
  naive_closure k({}, 3, -1);
  arrays a(k.N());
  bench_tensor *sz = make_sz({});
  EXPECT_EQ(shift_test(&k, 0, sz, 1, 3, -1, a[0], a[1], a[3], a[4], a[6], 5, kTol, TIME_SHIFT),
            0.0);
  EXPECT_EQ(k.calls, 0);
  bench_tensor_destroy(sz);
}

// The closures of real-input and real-output transforms, as the verifier of
// those problems sees them: the forward one uses only the real parts of its
// input, the backward one only the Hermitian half.
TEST(VerifyLib, RealInputAndOutputTransformsPassWithRealScalars) {
  for (const std::vector<int> &dims : {std::vector<int>{8}, {5}, {4, 6}}) {
    naive_closure fwd(dims, 2, -1);
    fwd.before = [&](bench_real *x) { complex_array_make_real(x, fwd.N()); };
    naive_closure bwd(dims, 2, 1);
    std::vector<bench_tensor_dim> td;
    for (int m : dims) td.push_back({m, 0, 0});
    bwd.before = [&](bench_real *x) {
      for (int v = 0; v < bwd.vecn; ++v)
        complex_array_make_hermitian(x + 2 * v * bwd.n, static_cast<int>(td.size()), td.data(), 1);
    };
    bwd.after = [&](bench_real *y) { complex_array_make_real(y, bwd.N()); };
    arrays a(fwd.N());
    bench_tensor *sz = make_sz(dims);
    bench_srand(1);
    for (naive_closure *k : {&fwd, &bwd}) {
      EXPECT_LE(impulse_test(k, k->n, k->vecn, a[0], a[1], a[2], a[3], a[4], a[5], a[6], 3, kTol),
                kTol);
      EXPECT_LE(linear_test(k, 1, k->N(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], 3, kTol), kTol);
    }
    EXPECT_LE(
        shift_test(&fwd, 1, sz, fwd.n, 2, -1, a[0], a[1], a[3], a[4], a[6], 3, kTol, TIME_SHIFT),
        kTol);
    EXPECT_LE(
        shift_test(&bwd, 1, sz, bwd.n, 2, 1, a[0], a[1], a[3], a[4], a[6], 3, kTol, FREQ_SHIFT),
        kTol);
    preserves_input_test(&fwd, complex_array_make_real, fwd.N(), a[0], a[1], a[4], 2);
    preserves_input_test(&bwd, complex_array_make_hermitian_1d, bwd.N(), a[0], a[1], a[4], 2);
    bench_tensor_destroy(sz);
  }
}

// ---------------------------------------------------- faulty transforms

TEST(VerifyLibDeathTest, ReportListsTheElements) {
  naive_closure k({2}, 1, -1);
  k.after = [](bench_real *y) {
    for (int i = 0; i < 4; ++i) y[i] *= 2;
  };
  arrays a(2);
  EXPECT_EXIT(
      impulse_test(&k, 2, 1, a[0], a[1], a[2], a[3], a[4], a[5], a[6], 1, kTol),
      ::testing::ExitedWithCode(1),
      "^Found relative error 1\\.000000e\\+00 \\(impulse 1\\)\n"
      "       0   2\\.000000000000   0\\.000000000000     1\\.000000000000   0\\.000000000000\n"
      "       1   2\\.000000000000   0\\.000000000000     1\\.000000000000   0\\.000000000000\n$");
}

TEST(VerifyLibDeathTest, EachFaultFailsItsTest) {
  struct Fault {
    const char *test;
    std::function<void(naive_closure &)> inject;
    enum { identities, shift, preserves } run;
    shift_kind which;
  };
  const Fault faults[] = {
      // additive only on small inputs: the rounds of random splits fail
      {"impulse",
       [](naive_closure &k) {
         k.before = [&k](bench_real *x) {
           for (int i = 0; i < k.N(); ++i)
             if (std::fabs(x[2 * i]) > 1.05) x[2 * i] = 0;
         };
       },
       Fault::identities, TIME_SHIFT},
      // additive but not complex-linear
      {"linear",
       [](naive_closure &k) {
         k.before = [&k](bench_real *x) {
           for (int i = 0; i < k.N(); ++i) x[2 * i + 1] = -x[2 * i + 1];
         };
       },
       Fault::identities, TIME_SHIFT},
      {"time shift", [](naive_closure &k) { k.sign = -k.sign; }, Fault::shift, TIME_SHIFT},
      {"freq shift", [](naive_closure &k) { k.sign = -k.sign; }, Fault::shift, FREQ_SHIFT},
      {"preserves_input", [](naive_closure &k) { k.clobber = true; }, Fault::preserves, TIME_SHIFT},
  };
  for (const Fault &f : faults) {
    auto run = [&] {
      naive_closure k({4, 3}, 2, -1);
      f.inject(k);
      arrays a(k.N());
      bench_tensor *sz = make_sz(k.dims);
      bench_srand(1);
      if (f.run == Fault::shift) {
        shift_test(&k, 0, sz, k.n, k.vecn, -1, a[0], a[1], a[3], a[4], a[6], 5, kTol, f.which);
      } else if (f.run == Fault::identities) {
        impulse_test(&k, k.n, k.vecn, a[0], a[1], a[2], a[3], a[4], a[5], a[6], 5, kTol);
        linear_test(&k, 0, k.N(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], 5, kTol);
      } else {
        preserves_input_test(&k, nullptr, k.N(), a[0], a[1], a[4], 5);
      }
      std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1),
                std::string("^Found relative error [-+.e0-9]+ \\(") + f.test +
                    "\\)\n(      [ 0-9]{2} .*\n){24}$")
        << f.test;
  }
}

// ------------------------------------------------------------- accuracy

TEST(VerifyLib, AccuracyOfACorrectTransformIsSmall) {
  for (int n : {8, 15}) {
    for (int sign : {-1, 1}) {
      naive_closure k({n}, 1, sign);
      std::vector<bench_real> a(2 * n), b(2 * n);
      accuracy_errors t;
      bench_srand(1);
      accuracy_test(&k, nullptr, sign, n, a.data(), b.data(), 2, 3, t);
      for (double e : t)
        EXPECT_LT(e, 10 * std::numeric_limits<bench_real>::epsilon()) << n << " " << sign;
    }
  }
}

TEST(VerifyLib, AccuracyImpulsePositionsStayInTheArray) {
  const int n = 8;
  naive_closure k({n}, 1, -1);
  std::vector<int> where;
  // Records where the single nonzero element lies, or -1 when the input does not have exactly one.
  k.before = [&](bench_real *x) {
    int pos = -1, nonzero = 0;
    for (int i = 0; i < n; ++i)
      if (x[2 * i] != 0 || x[2 * i + 1] != 0) pos = i, ++nonzero;
    where.push_back(nonzero == 1 ? pos : -1);
  };
  std::vector<bench_real> a(2 * n), b(2 * n);
  accuracy_errors t;
  bench_srand(1);
  accuracy_test(&k, nullptr, -1, n, a.data(), b.data(), 1, 10, t);
  ASSERT_EQ(where.size(), 1u + 4 + 4 + 10);
  // Skips the first transform, which belongs to the one ordinary round, and takes the eight
  // impulses at fixed positions. The ten after them need only lie inside the array.
  const std::vector<int> fixed(where.begin() + 1, where.begin() + 9);
  EXPECT_EQ(fixed, (std::vector<int>{0, 1, 2, 3, 3, 2, 1, 0}));
  for (std::size_t i = 9; i < where.size(); ++i) EXPECT_TRUE(where[i] >= 0 && where[i] < n);
}

TEST(VerifyLib, AccuracyWithoutTestsIsNotANumber) {
  naive_closure k({8}, 1, -1);
  std::vector<bench_real> a(16), b(16);
  accuracy_errors t;
  accuracy_test(&k, nullptr, -1, 8, a.data(), b.data(), 0, 0, t);
  EXPECT_EQ(k.calls, 0);
  // With no runs, entries 0, 1, 3 and 4 must be NaN, while 2 and 5 stay at 0, so a 0 in those two
  // is no proof that anything ran.
  for (int i : {0, 1, 3, 4}) EXPECT_TRUE(std::isnan(t[i])) << i;
  EXPECT_EQ(t[2], 0.0);
  EXPECT_EQ(t[5], 0.0);
}
