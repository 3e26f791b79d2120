// The real-to-real verifier, on parsed, allocated problems with a direct
// long-double sum in place of the library's plan: every kind passes its
// three tests and its accuracy run, and plans with a planted fault fail
// the test that is meant to catch it.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "check/harness/r2r_oracle.h"
#include "korrin2/verify-copy.h"
#include "korrin2/verify-r2r.h"
#include "korrin2/verify.h"

using namespace VREK_BENCH_NS;

namespace {

const double kTol = VREK_SINGLE ? 1e-4 : 1e-10;
const double kAccuracy = VREK_SINGLE ? 1e-5 : 1e-14;
const long double kPi = 3.14159265358979323846264338327950288L;

// ----------------------------------------------------------- trigonometry

TEST(BenchTrig, MultiplesOfAQuarterAreExact) {
  for (int n : {4, 8, 12, 1000, 1 << 20, 1 << 30}) {
    EXPECT_EQ(bench_cos_2pi(0, n), 1.0) << n;
    EXPECT_EQ(bench_cos_2pi(n / 4, n), 0.0) << n;
    EXPECT_EQ(bench_cos_2pi(n / 2, n), -1.0) << n;
    EXPECT_EQ(bench_cos_2pi(3 * (n / 4), n), 0.0) << n;
    EXPECT_EQ(bench_sin_2pi(n / 4, n), 1.0) << n;
    EXPECT_EQ(bench_sin_2pi(n / 2, n), 0.0) << n;
    EXPECT_EQ(bench_sin_2pi(3 * (n / 4), n), -1.0) << n;
    EXPECT_EQ(bench_sin_2pi(-(n / 4), n), -1.0) << n;
  }
}

// Any int argument, however far beyond the period, in one reduction.
TEST(BenchTrig, AgreesWithTheExactlyReducedAngle) {
  const int ms[] = {1, 3, 7, 100, 12345, -5, -99999, INT_MAX, INT_MIN, INT_MAX - 1, 1 << 30};
  const int ns[] = {1, 2, 3, 7, 8, 60, 1009, 65536, 1 << 29, INT_MAX};
  for (int m : ms)
    for (int n : ns) {
      const long double a = 2 * kPi * ((static_cast<long long>(m) % n + n) % n) / n;
      EXPECT_NEAR(bench_cos_2pi(m, n), static_cast<double>(std::cos(a)), 4e-16) << m << "/" << n;
      EXPECT_NEAR(bench_sin_2pi(m, n), static_cast<double>(std::sin(a)), 4e-16) << m << "/" << n;
    }
}

TEST(BenchTrig, PeriodWithoutValue) {
  EXPECT_TRUE(std::isnan(bench_cos_2pi(0, 0)));
  EXPECT_TRUE(std::isnan(bench_cos_2pi(5, 0)));
  EXPECT_TRUE(std::isnan(bench_sin_2pi(5, 0)));
  EXPECT_TRUE(std::isnan(bench_sin_2pi(5, -8)));
}

// The products of the half-index bases exceed 32 bits from n of about
// 23170 on, and their periods from n of 2^28 on.
TEST(BenchTrig, BasisProductsDoNotOverflow) {
  struct Case {
    r2r_basis f;
    bool sine;
    long long num_a, num_b, den;  // the angle is 2 pi (num_a * num_b) / den
    int a, b, m;
  };
  std::vector<Case> cases;
  for (int a : {23170, 40000, 1 << 30, INT_MAX})
    for (int m : {46341, 80001, 1 << 29, INT_MAX / 2}) {
      const int b = a - 1;
      const long long A = a, B = b, M = m;
      cases.push_back({r2r_basis_cos, false, A, B, M, a, b, m});
      cases.push_back({r2r_basis_sin, true, A, B, M, a, b, m});
      cases.push_back({r2r_basis_cos_jhalf, false, A, 2 * B + 1, 2 * M, a, b, m});
      cases.push_back({r2r_basis_sin_jhalf, true, A, 2 * B + 1, 2 * M, a, b, m});
      cases.push_back({r2r_basis_cos_ihalf, false, 2 * A + 1, B, 2 * M, a, b, m});
      cases.push_back({r2r_basis_sin_ihalf, true, 2 * A + 1, B, 2 * M, a, b, m});
      cases.push_back({r2r_basis_cos_ihalf_jhalf, false, 2 * A + 1, 2 * B + 1, 4 * M, a, b, m});
      cases.push_back({r2r_basis_sin_ihalf_jhalf, true, 2 * A + 1, 2 * B + 1, 4 * M, a, b, m});
    }
  for (const Case &c : cases) {
    // (x y) mod d in 128 bits, as an independent reduction
    const unsigned __int128 p =
        static_cast<unsigned __int128>(c.num_a) * static_cast<unsigned __int128>(c.num_b);
    const long long r = static_cast<long long>(p % static_cast<unsigned __int128>(c.den));
    const long double angle = 2 * kPi * r / c.den;
    const double want = static_cast<double>(c.sine ? std::sin(angle) : std::cos(angle));
    EXPECT_NEAR(c.f(c.a, c.b, c.m), want, 4e-16)
        << c.a << " " << c.b << " " << c.m << " sine " << c.sine;
  }
}

TEST(BenchTrig, HalfcomplexBases) {
  // r2hc of 8: the impulse response is 1 in the real rows 0..4, 0 in the
  // imaginary rows 5..7; the shift factors use the frequency min(k, 8-k).
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(r2r_basis_hc_select(0, k, 8), k <= 4 ? 1.0 : 0.0) << k;
    EXPECT_EQ(r2r_basis_hc(1, k, 8), bench_cos_2pi(k <= 4 ? k : 8 - k, 8)) << k;
  }
  EXPECT_EQ(r2r_basis_hc_select(0, INT_MAX, INT_MAX), 0.0);
  EXPECT_EQ(r2r_basis_one(3, 4, 5), 1.0);
}

// ------------------------------------------------------------- error metric

TEST(RealRelError, Values) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<bench_real> a, b;
    double want;
  } cases[] = {
      {{}, {}, 0.0},
      {{0, 0, 0}, {0, 0, 0}, 0.0},
      {{0, 0}, {1, 0}, inf},
      {{bench_real(1e-16), 0}, {0, bench_real(-1e-16)}, 0.0},  // both below 1e-14
      {{1, 2, -4}, {1, 2, -4}, 0.0},
      {{1, 2, -3}, {1, 2, -4}, 1.0 / 3},
  };
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(real_rel_error(c.a.data(), c.b.data(), static_cast<int>(c.a.size())), c.want);
}

// A NaN is an assertion wherever it lies, also before larger errors.
TEST(RealRelError, NanIsAnAssertion) {
  const bench_real nan = std::numeric_limits<bench_real>::quiet_NaN();
  const std::vector<std::vector<bench_real>> as = {{nan, 1, 5}, {1, nan}, {nan}};
  for (const std::vector<bench_real> &a : as) {
    const std::vector<bench_real> b(a.size(), 2);
    EXPECT_EXIT(real_rel_error(a.data(), b.data(), static_cast<int>(a.size())),
                ::testing::ExitedWithCode(1),
                "^bench: korrin2/verify-r2r:[0-9]+: assertion failed: !isnan\\(e\\)\n$");
  }
}

// ------------------------------------------------------------- shift sums

TEST(ShiftSum, OneRowScales) {
  const struct {
    int kind;
    bench_real factor;
  } cases[] = {{R2R_R2HC, 2},    {R2R_HC2R, 2},     {R2R_DHT, 2},     {R2R_REDFT00, 0},
               {R2R_REDFT01, 0}, {R2R_REDFT10, 2},  {R2R_REDFT11, 0}, {R2R_RODFT00, 0},
               {R2R_RODFT01, 0}, {R2R_RODFT10, -2}, {R2R_RODFT11, 0}};
  for (const auto &c : cases) {
    // three blocks of one row and two columns
    const bench_real src[6] = {1, -2, 3, 0.5, -1, 4};
    bench_real dst[6];
    real_array_shift_sum(dst, src, 1, 3, 2, c.kind);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dst[i], c.factor * src[i]) << c.kind << " " << i;
  }
}

// ------------------------------------------------ verification, stand-in plan

r2r_oracle::faults faults;

std::vector<bench_tensor_dim> dims_of(const bench_tensor *t) {
  return std::vector<bench_tensor_dim>(t->dims, t->dims + t->rnk);
}

void oracle_plan(bench_problem *p) {
  const std::vector<int> kinds(p->r2r_kinds, p->r2r_kinds + p->sz->rnk);
  r2r_oracle::transform(dims_of(p->sz), kinds, dims_of(p->vecsz), p->in, p->out, faults);
}

bench_problem *set_up(const char *text) {
  bench_problem *p = bench_problem_parse(text);
  bench_problem_alloc(p);
  bench_problem_zero(p);
  return p;
}

class R2r : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = closure_run_plan;
    closure_run_plan = oracle_plan;
    faults = r2r_oracle::faults();
    bench_srand(1);
    verbose_level = 1;
  }
  void TearDown() override {
    closure_run_plan = saved_;
    verbose_level = 0;
  }

  // The printed line of a verification, as three numbers.
  static std::vector<double> verify_line(bench_problem *p, int rounds, double tol = kTol) {
    ::testing::internal::CaptureStdout();
    verify_problem(p, rounds, tol);
    const std::string line = ::testing::internal::GetCapturedStdout();
    std::vector<double> v(3, -1);
    char end = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "%lg %lg %lg%c", &v[0], &v[1], &v[2], &end), 4) << line;
    EXPECT_EQ(end, '\n');
    return v;
  }
  static std::vector<double> verify_line(const char *text, int rounds, double tol = kTol) {
    bench_problem *p = set_up(text);
    std::vector<double> v = verify_line(p, rounds, tol);
    bench_problem_destroy(p);
    return v;
  }

  // The six numbers of an accuracy run.
  static std::vector<double> accuracy_line(const char *text, int rounds, int impulse_rounds) {
    bench_problem *p = set_up(text);
    ::testing::internal::CaptureStdout();
    accuracy_problem(p, rounds, impulse_rounds);
    const std::string line = ::testing::internal::GetCapturedStdout();
    bench_problem_destroy(p);
    std::vector<double> v(6, -1);
    char end = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "%lg %lg %lg %lg %lg %lg%c", &v[0], &v[1], &v[2], &v[3],
                          &v[4], &v[5], &end),
              7)
        << line;
    EXPECT_EQ(end, '\n');
    return v;
  }

 private:
  void (*saved_)(bench_problem *) = nullptr;
};

std::string case_name(const char *text) {
  std::string s;
  for (const char *c = text; *c; ++c) s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return s;
}

class R2rProblems : public R2r, public ::testing::WithParamInterface<const char *> {};

// In a child process, so that a failed comparison, which ends the program,
// is reported under the name of its case.
TEST_P(R2rProblems, CorrectPlanPasses) {
  EXPECT_EXIT(
      {
        for (double e : verify_line(GetParam(), 3))
          if (!(e <= kTol)) std::exit(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "")
      << GetParam();
}

// Every kind at even, odd, prime and kernel sizes and at length 1 where it
// is defined; strides, in place, vector loops and mixed kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, R2rProblems,
                         ::testing::Values("k1", "k2", "k5", "k8", "k16", "k17", "k1b", "k2b",
                                           "k5b", "k6b", "k8b", "k17b", "k1h", "k3h", "k8h", "k16h",
                                           "k2e00", "k3e00", "k8e00", "k17e00", "k1e01", "k2e01",
                                           "k8e01", "k15e01", "k1e10", "k2e10", "k9e10", "k64e10",
                                           "k1e11", "k3e11", "k16e11", "k17e11", "k1o00", "k2o00",
                                           "k7o00", "k8o00", "k1o01", "k2o01", "k8o01", "k15o01",
                                           "k1o10", "k3o10", "k16o10", "k1o11", "k8o11", "k17o11"),
                         [](const auto &i) { return case_name(i.param); });

INSTANTIATE_TEST_SUITE_P(Layouts, R2rProblems,
                         ::testing::Values("k8f", "k8e0", "k8e1", "ik16", "ik8b", "dk9b", "ik16e10",
                                           "k8:2o10", "k8:2:3e11", "k8:-1h", "k64:4:1", "k8x8",
                                           "k8e10x4o11", "k8e00x4o01", "k5hx6e11", "k4bx3o00x5",
                                           "k1o01x4e10", "k4e10x1o01", "k8e10*3", "k16e10v3",
                                           "ik8*4", "k8*4x2e01", "k8x8v3", "k1o11*3", "rk16e10"),
                         [](const auto &i) { return case_name(i.param); });

// The impulse test runs 1 + 2 rounds transforms, the linear test 3 a
// round, the shift test 2 a round and dimension; rounds of 0 run 20.
TEST_F(R2r, TransformsRunPerTest) {
  static int runs;
  closure_run_plan = [](bench_problem *p) {
    ++runs;
    oracle_plan(p);
  };
  const struct {
    const char *problem;
    int rounds, want;
  } cases[] = {{"k8", 0, 41 + 60 + 40}, {"k8e10x4o11", 2, 5 + 6 + 8}, {"k8*3", 1, 3 + 3 + 2}};
  for (const auto &c : cases) {
    runs = 0;
    verify_line(c.problem, c.rounds);
    EXPECT_EQ(runs, c.want) << c.problem;
  }
}

// A transform of one point per vector element, as the planner hook's
// conversion gives when every dimension had length 1: the impulse response
// is 1 everywhere and the shift test runs no transform.
TEST_F(R2r, RankZeroTransform) {
  static int runs;
  closure_run_plan = [](bench_problem *p) {
    ++runs;
    for (int v = 0; v < 4; ++v) p->out[v * p->vecsz->dims[0].os] = p->in[v * p->vecsz->dims[0].is];
  };
  bench_problem *p = set_up("k1*4:2:3");
  bench_tensor_destroy(p->sz);
  p->sz = bench_tensor_create(0);
  runs = 0;
  for (double e : verify_line(p, 2)) EXPECT_LE(e, kTol);
  EXPECT_EQ(runs, 5 + 6);
  bench_problem_destroy(p);
}

TEST_F(R2r, SilentAtVerbosityZero) {
  verbose_level = 0;
  bench_problem *p = set_up("k8e10");
  ::testing::internal::CaptureStdout();
  verify_problem(p, 2, kTol);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  bench_problem_destroy(p);
}

// The death tests from here on verify without the capturing helpers: a
// capture still open when the child exits would leave its file behind.

// Each fault passes the tests before the one meant to catch it.
TEST_F(R2r, FaultyPlansFailTheirTest) {
  struct Case {
    const char *problem;
    r2r_oracle::faults f;
    const char *test;
  };
  auto with = [](auto set) {
    r2r_oracle::faults f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"k8e10", with([](auto &f) { f.kind = R2R_REDFT01; }), "impulse 1"},
      {"k8o01", with([](auto &f) { f.kind = R2R_RODFT10; }), "impulse 1"},
      {"k6", with([](auto &f) { f.kind = R2R_DHT; }), "impulse 1"},
      {"k8e10*3", with([](auto &f) { f.first_vector_only = true; }), "impulse 1"},
      {"k8o11", with([](auto &f) { f.quadratic = true; }), "impulse"},
      {"k5h", with([](auto &f) { f.cubic = true; }), "linear"},
      {"k8e00", with([](auto &f) { f.cubic = true; }), "linear"},
      {"k8", with([](auto &f) { f.drop_last = true; }), "time shift"},
      {"k7b", with([](auto &f) { f.drop_last = true; }), "time shift"},
      {"k6h", with([](auto &f) { f.drop_last = true; }), "time shift"},
      {"k9e01", with([](auto &f) { f.drop_last = true; }), "time shift"},
      {"k4e11", with([](auto &f) { f.drop_last = true; }), "time shift"},
      {"k8o00", with([](auto &f) { f.drop_last = true; }), "time shift"},
      {"k5o10", with([](auto &f) { f.drop_last = true; }), "time shift"},
      {"k4e10x3o01", with([](auto &f) { f.drop_last = true; }), "time shift"},
  };
  for (const Case &c : cases) {
    EXPECT_EXIT(
        {
          faults = c.f;
          verify_problem(set_up(c.problem), 2, kTol);
        },
        ::testing::ExitedWithCode(1),
        std::string("^Found relative error [-+.e0-9a-z]+ \\(") + c.test +
            "\\)\n( *[0-9]+ +-?[0-9.]+   +-?[0-9.]+\n)+$")
        << c.problem << " " << c.test;
  }
}

// With a tolerance below every error the first comparison fails and lists
// the computed and the expected impulse response, one real per line.
TEST_F(R2r, FailureListing) {
  EXPECT_EXIT(verify_problem(set_up("k4"), 1, -1), ::testing::ExitedWithCode(1),
              "^Found relative error 0\\.000000e\\+00 \\(impulse 1\\)\n"
              "       0   1\\.000000000000     1\\.000000000000\n"
              "       1   1\\.000000000000     1\\.000000000000\n"
              "       2   1\\.000000000000     1\\.000000000000\n"
              "       3   0\\.000000000000     0\\.000000000000\n$");
  // a rodft01 of one point passes its input through: scale 1, not 2
  EXPECT_EXIT(verify_problem(set_up("k1o01x2e01"), 1, -1), ::testing::ExitedWithCode(1),
              "^Found relative error [^\n]* \\(impulse 1\\)\n"
              "       0   1\\.000000000000     1\\.000000000000\n"
              "       1   1\\.000000000000     1\\.000000000000\n$");
}

// A kind outside the table, and a redft00 of one point, whose extension
// has no period: assertions, never a hang.
TEST_F(R2r, KindsWithoutATest) {
  bench_problem *p = set_up("k8");
  p->r2r_kinds[0] = 11;
  EXPECT_EXIT(verify_problem(p, 1, kTol), ::testing::ExitedWithCode(1),
              "^bench: korrin2/verify-r2r:[0-9]+: assertion failed: 0\n$");
  p->r2r_kinds[0] = -1;
  EXPECT_EXIT(verify_problem(p, 1, kTol), ::testing::ExitedWithCode(1),
              "^bench: korrin2/verify-r2r:[0-9]+: assertion failed: 0\n$");
  bench_problem_destroy(p);
  EXPECT_EXIT(verify_problem(set_up("k1e00"), 1, kTol), ::testing::ExitedWithCode(1),
              "^bench: korrin2/verify-r2r:[0-9]+: assertion failed: !isnan\\(e\\)\n$");
  EXPECT_EXIT(accuracy_problem(set_up("k1e00"), 1, 3), ::testing::ExitedWithCode(1),
              "^bench: korrin2/verify-r2r:[0-9]+: assertion failed: L >= 1 && L <= INT_MAX\n$");
}

// ---------------------------------------------------------------- accuracy

TEST_F(R2r, AccuracyOfEveryKind) {
  for (const char *text :
       {"k1",    "k8",    "k15",   "k8b",   "k1b",    "k5b",    "k2e00", "k8e00", "k9e00",
        "k1e01", "k8e01", "k7e01", "k1e10", "k8e10",  "k7e10",  "k1e11", "k3e11", "k8e11",
        "k1o00", "k8o00", "k5o00", "k1o01", "k2o01",  "k8o01",  "k7o01", "k1o10", "k8o10",
        "k7o10", "k1o11", "k8o11", "k9o11", "ik8e10", "k8:3o11"}) {
    for (double e : accuracy_line(text, 2, 10)) EXPECT_LT(e, kAccuracy) << text;
  }
}

// The reference compares the whole DFT of the extension, so the sign of
// the halfcomplex imaginary parts is checked here.
TEST_F(R2r, AccuracyCatchesAWrongSign) {
  faults.conjugate = true;
  for (const char *text : {"k8", "k7b"}) {
    const std::vector<double> e = accuracy_line(text, 2, 0);
    EXPECT_GT(e[1], 0.1) << text;
  }
}

TEST_F(R2r, AccuracyOfOneTransformOnly) {
  const struct {
    const char *problem, *assertion;
  } cases[] = {{"k8x8", "p->sz->rnk == 1"},
               {"k8*2", "p->vecsz->rnk == 0"},
               {"k8h", "0"},
               {"k8e10x4", "p->sz->rnk == 1"}};
  for (const auto &c : cases) {
    EXPECT_EXIT(
        accuracy_problem(set_up(c.problem), 1, 0), ::testing::ExitedWithCode(1),
        std::string("^bench: korrin2/verify-r2r:[0-9]+: assertion failed: ") + c.assertion + "\n$")
        << c.problem;
  }
}

}  // namespace
