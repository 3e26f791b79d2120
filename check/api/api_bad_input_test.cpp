// Hostile arguments through the public interface: sizes, strides and ranks
// whose tensors would overflow, null arrays where an entry reads one, null
// data arrays for plans that would run on them, null plans and streams, and
// flag words, signs and kinds outside the documented ones.  Each gets no
// plan, or stops at a clear assertion, or does nothing, or (for the words
// the interface does not define) a plan that computes the transform; never
// a crash or undefined behaviour, which the sanitizer build of these tests
// would report.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <climits>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "api/api.h"
#include "kernel/planner.h"

using namespace VREK_NS;

namespace {

using gdim = VREK_X(guru_dim);

struct Call {
  const char *name;
  std::function<VREK_X(plan)(real *)> plan;  // given an array of 4096 reals
};

std::string case_name(const ::testing::TestParamInfo<Call> &i) { return i.param.name; }
void PrintTo(const Call &c, std::ostream *os) { *os << c.name; }

const int kE = VREK_ESTIMATE;

// ------------------------------------------------------------ overflow

const int n2[] = {2, 2}, n3[] = {2, 2, 2},
          n31[31] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                     2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const int wide_embed[] = {0, 1 << 16, 1 << 16};
const int r2r_kinds[] = {0, 0, 0};
const gdim g_min[] = {{2, INT_MIN, 1}};
const gdim g_half[] = {{3, INT_MAX / 2, INT_MAX / 2}};
const gdim g_1[] = {{4, 1, 1}};
// Loops whose offsets add up past an int, each one within it.
const std::vector<gdim> g_sum(32, gdim{2, 1 << 26, 1});

class Overflow : public ::testing::TestWithParam<Call> {};

TEST_P(Overflow, PlansNothing) {
  std::vector<real> a(4096);
  EXPECT_EQ(GetParam().plan(a.data()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Overflow,
    ::testing::Values(
        Call{"rank_31_of_2", [](real *p) { return VREK_X(plan_dft)(31, n31, p, p, -1, kE); }},
        Call{"cube_2_to_32",
             [](real *p) { return VREK_X(plan_dft_3d)(2048, 2048, 1024, p, p, -1, kE); }},
        Call{"embed_products",
             [](real *p) {
               return VREK_X(plan_many_dft)(3, n3, 1, p, wide_embed, 1, 1, p, nullptr, 1, 1, -1,
                                            kE);
             }},
        Call{"stride_min",
             [](real *p) {
               return VREK_X(plan_many_dft)(2, n2, 1, p, nullptr, INT_MIN, 1, p, nullptr, 1, 1, 1,
                                            kE);
             }},
        Call{"distance_twice",
             [](real *p) {
               return VREK_X(plan_many_dft)(1, n2, 2, p, nullptr, 1, 1, p, nullptr, 1,
                                            INT_MIN / 2 - 1, -1, kE);
             }},
        Call{"r2c_padded_row",
             [](real *p) { return VREK_X(plan_dft_r2c_2d)(2, INT_MAX - 1, p, p, kE); }},
        Call{"c2r_distance",
             [](real *p) {
               return VREK_X(plan_many_dft_c2r)(1, n2, 2, p, nullptr, 1, INT_MAX / 2 + 1, p,
                                                nullptr, 1, 1, kE);
             }},
        Call{"r2r_embed",
             [](real *p) {
               return VREK_X(plan_many_r2r)(3, n3, 1, p, wide_embed, 1 << 2, 1, p, nullptr, 1, 1,
                                            r2r_kinds, kE);
             }},
        Call{"guru_stride_min",
             [](real *p) {
               return VREK_X(plan_guru_split_dft)(1, g_min, 0, nullptr, p, p + 1, p, p + 1, kE);
             }},
        Call{"guru_scaled_stride",
             [](real *p) { return VREK_X(plan_guru_dft)(1, g_half, 0, nullptr, p, p, -1, kE); }},
        Call{"guru_loop_sum",
             [](real *p) { return VREK_X(plan_guru_dft)(1, g_1, 32, g_sum.data(), p, p, -1, kE); }},
        Call{"guru_c2r_scaled",
             [](real *p) { return VREK_X(plan_guru_dft_c2r)(1, g_half, 0, nullptr, p, p, kE); }}),
    case_name);

// ------------------------------------------------------------ null arrays

// The entries read the lengths, dimensions and kinds they are given; an
// array that is null where its rank says it has elements gets no plan (or
// the library's assertion), never a read through null.
class NullArray : public ::testing::TestWithParam<Call> {};

TEST_P(NullArray, PlansNothingOrAsserts) {
  EXPECT_EXIT(
      {
        std::vector<real> a(4096);
        VREK_X(plan) p = GetParam().plan(a.data());
        std::_Exit(p ? 2 : 0);
      },
      [](int status) {
        return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
      },
      "^(vrek: [^\n]*: assertion failed: [^\n]*\n)?$");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NullArray,
    ::testing::Values(
        Call{"dft_lengths", [](real *p) { return VREK_X(plan_dft)(2, nullptr, p, p, -1, kE); }},
        Call{"many_lengths",
             [](real *p) {
               return VREK_X(plan_many_dft)(1, nullptr, 1, p, nullptr, 1, 1, p, nullptr, 1, 1, -1,
                                            kE);
             }},
        Call{"r2c_lengths", [](real *p) { return VREK_X(plan_dft_r2c)(1, nullptr, p, p, kE); }},
        Call{"c2r_lengths",
             [](real *p) {
               return VREK_X(plan_many_dft_c2r)(2, nullptr, 1, p, nullptr, 1, 1, p, nullptr, 1, 1,
                                                kE);
             }},
        Call{"r2r_lengths",
             [](real *p) { return VREK_X(plan_r2r)(1, nullptr, p, p, r2r_kinds, kE); }},
        Call{"r2r_kinds", [](real *p) { return VREK_X(plan_r2r)(2, n2, p, p, nullptr, kE); }},
        Call{"many_r2r_kinds",
             [](real *p) {
               return VREK_X(plan_many_r2r)(1, n2, 1, p, nullptr, 1, 1, p, nullptr, 1, 1, nullptr,
                                            kE);
             }},
        Call{"guru_dims",
             [](real *p) { return VREK_X(plan_guru_dft)(1, nullptr, 0, nullptr, p, p, -1, kE); }},
        Call{"guru_loops",
             [](real *p) { return VREK_X(plan_guru_dft)(1, g_1, 2, nullptr, p, p, -1, kE); }},
        Call{"guru_split_dims",
             [](real *p) {
               return VREK_X(plan_guru_split_dft)(2, nullptr, 0, nullptr, p, p + 1, p, p + 1, kE);
             }},
        Call{"guru_r2c_loops",
             [](real *p) { return VREK_X(plan_guru_dft_r2c)(1, g_1, 1, nullptr, p, p, kE); }},
        Call{"guru_split_c2r_dims",
             [](real *p) {
               return VREK_X(plan_guru_split_dft_c2r)(1, nullptr, 0, nullptr, p, p + 8, p, kE);
             }},
        Call{"guru_r2r_kinds",
             [](real *p) { return VREK_X(plan_guru_r2r)(1, g_1, 0, nullptr, p, p, nullptr, kE); }}),
    case_name);

// ------------------------------------------------------- null data arrays

// A null data array where the plan may be timed on the arrays (every flag
// word without an estimating bit) gets no plan, before the planner sees the
// problem; an estimated plan never touches the arrays and is still made.
struct DataCall {
  const char *name;
  // x is the array under test, a holds the others (4096 reals each).
  std::function<VREK_X(plan)(real *x, real *a, int flags)> plan;
};

void PrintTo(const DataCall &c, std::ostream *os) { *os << c.name; }

const gdim g_2x4[] = {{2, 8, 8}, {4, 1, 1}};
const int n4[] = {4}, kinds3[] = {VREK_REDFT10, VREK_RODFT00, VREK_DHT};

class NullData : public ::testing::TestWithParam<DataCall> {};

TEST_P(NullData, MeasuringPlansNothingEstimatingPlans) {
  const DataCall &c = GetParam();
  std::vector<real> a(4096), b(4096);
  const unsigned memo_before = global_planner()->memo_count;
  for (int f : {VREK_MEASURE, VREK_PATIENT, VREK_EXHAUSTIVE, VREK_MEASURE | VREK_UNALIGNED,
                VREK_DESTROY_INPUT | VREK_PRESERVE_INPUT})
    EXPECT_EQ(c.plan(nullptr, a.data(), f), nullptr) << "flags " << f;
  EXPECT_EQ(global_planner()->memo_count, memo_before);
  for (int f : {VREK_ESTIMATE, VREK_ESTIMATE_COST, VREK_ESTIMATE | VREK_UNALIGNED,
                VREK_EXHAUSTIVE | VREK_ESTIMATE}) {
    VREK_X(plan) p = c.plan(nullptr, a.data(), f);
    EXPECT_NE(p, nullptr) << "flags " << f;
    VREK_X(destroy_plan)(p);
  }
  // On an array in its place the call plans: the null array was refused.
  VREK_X(plan) p = c.plan(b.data(), a.data(), VREK_MEASURE);
  EXPECT_NE(p, nullptr);
  VREK_X(destroy_plan)(p);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NullData,
    ::testing::Values(
        // complex
        DataCall{"dft_1d_in", [](real *x, real *a, int f) { return VREK_X(plan_dft_1d)(8, x, a, -1, f); }},
        DataCall{"dft_1d_out", [](real *x, real *a, int f) { return VREK_X(plan_dft_1d)(8, a, x, -1, f); }},
        DataCall{"dft_1d_backward_in", [](real *x, real *a, int f) { return VREK_X(plan_dft_1d)(8, x, a, 1, f); }},
        DataCall{"dft_2d", [](real *x, real *a, int f) { return VREK_X(plan_dft_2d)(2, 4, x, a, -1, f); }},
        DataCall{"dft_3d", [](real *x, real *a, int f) { return VREK_X(plan_dft_3d)(2, 2, 2, a, x, 1, f); }},
        DataCall{"dft", [](real *x, real *a, int f) { return VREK_X(plan_dft)(2, n2, x, a, -1, f); }},
        DataCall{"many_dft",
                 [](real *x, real *a, int f) { return VREK_X(plan_many_dft)(1, n4, 3, a, nullptr, 1, 4, x, nullptr, 1, 4, 1, f); }},
        DataCall{"guru_dft", [](real *x, real *a, int f) { return VREK_X(plan_guru_dft)(2, g_2x4, 0, nullptr, x, a, -1, f); }},
        DataCall{"guru_split_ri",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft)(1, g_1, 0, nullptr, x, a + 8, a + 16, a + 24, f); }},
        DataCall{"guru_split_ii",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft)(1, g_1, 0, nullptr, a, x, a + 16, a + 24, f); }},
        DataCall{"guru_split_ro",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft)(1, g_1, 0, nullptr, a, a + 8, x, a + 24, f); }},
        DataCall{"guru_split_io",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft)(1, g_1, 0, nullptr, a, a + 8, a + 16, x, f); }},
        // real to complex
        DataCall{"r2c_1d_in", [](real *x, real *a, int f) { return VREK_X(plan_dft_r2c_1d)(8, x, a, f); }},
        DataCall{"r2c_1d_out", [](real *x, real *a, int f) { return VREK_X(plan_dft_r2c_1d)(8, a, x, f); }},
        DataCall{"r2c_2d", [](real *x, real *a, int f) { return VREK_X(plan_dft_r2c_2d)(2, 4, x, a, f); }},
        DataCall{"r2c_3d", [](real *x, real *a, int f) { return VREK_X(plan_dft_r2c_3d)(2, 2, 4, a, x, f); }},
        DataCall{"r2c", [](real *x, real *a, int f) { return VREK_X(plan_dft_r2c)(2, n2, x, a, f); }},
        DataCall{"many_r2c",
                 [](real *x, real *a, int f) { return VREK_X(plan_many_dft_r2c)(1, n4, 2, x, nullptr, 1, 4, a, nullptr, 1, 3, f); }},
        DataCall{"guru_r2c", [](real *x, real *a, int f) { return VREK_X(plan_guru_dft_r2c)(1, g_1, 0, nullptr, a, x, f); }},
        DataCall{"guru_split_r2c_in",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft_r2c)(1, g_1, 0, nullptr, x, a + 8, a + 16, f); }},
        DataCall{"guru_split_r2c_ro",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft_r2c)(1, g_1, 0, nullptr, a, x, a + 16, f); }},
        DataCall{"guru_split_r2c_io",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft_r2c)(1, g_1, 0, nullptr, a, a + 8, x, f); }},
        // complex to real
        DataCall{"c2r_1d_in", [](real *x, real *a, int f) { return VREK_X(plan_dft_c2r_1d)(8, x, a, f); }},
        DataCall{"c2r_1d_out", [](real *x, real *a, int f) { return VREK_X(plan_dft_c2r_1d)(8, a, x, f); }},
        DataCall{"c2r_2d", [](real *x, real *a, int f) { return VREK_X(plan_dft_c2r_2d)(2, 4, x, a, f); }},
        DataCall{"c2r_3d", [](real *x, real *a, int f) { return VREK_X(plan_dft_c2r_3d)(2, 2, 4, a, x, f); }},
        DataCall{"c2r", [](real *x, real *a, int f) { return VREK_X(plan_dft_c2r)(2, n2, x, a, f); }},
        DataCall{"many_c2r",
                 [](real *x, real *a, int f) { return VREK_X(plan_many_dft_c2r)(1, n4, 2, a, nullptr, 1, 3, x, nullptr, 1, 4, f); }},
        DataCall{"guru_c2r", [](real *x, real *a, int f) { return VREK_X(plan_guru_dft_c2r)(1, g_1, 0, nullptr, x, a, f); }},
        DataCall{"guru_split_c2r_ri",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft_c2r)(1, g_1, 0, nullptr, x, a + 8, a + 16, f); }},
        DataCall{"guru_split_c2r_ii",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft_c2r)(1, g_1, 0, nullptr, a, x, a + 16, f); }},
        DataCall{"guru_split_c2r_out",
                 [](real *x, real *a, int f) { return VREK_X(plan_guru_split_dft_c2r)(1, g_1, 0, nullptr, a, a + 8, x, f); }},
        // real to real
        DataCall{"r2r_1d_in", [](real *x, real *a, int f) { return VREK_X(plan_r2r_1d)(8, x, a, VREK_REDFT00, f); }},
        DataCall{"r2r_1d_out", [](real *x, real *a, int f) { return VREK_X(plan_r2r_1d)(8, a, x, VREK_HC2R, f); }},
        DataCall{"r2r_2d",
                 [](real *x, real *a, int f) { return VREK_X(plan_r2r_2d)(2, 4, x, a, VREK_R2HC, VREK_REDFT11, f); }},
        DataCall{"r2r_3d", [](real *x, real *a, int f) {
                   return VREK_X(plan_r2r_3d)(2, 2, 4, a, x, VREK_DHT, VREK_RODFT10, VREK_REDFT01, f);
                 }},
        DataCall{"r2r", [](real *x, real *a, int f) { return VREK_X(plan_r2r)(3, n3, x, a, kinds3, f); }},
        DataCall{"many_r2r",
                 [](real *x, real *a, int f) { return VREK_X(plan_many_r2r)(1, n4, 2, a, nullptr, 1, 4, x, nullptr, 1, 4, kinds3, f); }},
        DataCall{"guru_r2r", [](real *x, real *a, int f) { return VREK_X(plan_guru_r2r)(2, g_2x4, 0, nullptr, x, a, kinds3, f); }}),
    [](const ::testing::TestParamInfo<DataCall> &i) { return std::string(i.param.name); });

// A null plan or stream: the call does nothing (flops reports zeros), and
// reads or writes nothing through it.
TEST(NullPlanOrStream, DoesNothing) {
  VREK_X(execute)(nullptr);
  VREK_X(destroy_plan)(nullptr);
  ::testing::internal::CaptureStdout();
  VREK_X(print_plan)(nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  VREK_X(fprint_plan)(nullptr, f);
  EXPECT_EQ(std::ftell(f), 0);
  std::fclose(f);
  double add = -1, mul = -1, fma = -1;
  VREK_X(flops)(nullptr, &add, &mul, &fma);
  EXPECT_EQ(add, 0);
  EXPECT_EQ(mul, 0);
  EXPECT_EQ(fma, 0);

  std::vector<real> a(64);
  VREK_X(plan) p = VREK_X(plan_dft_1d)(8, a.data(), a.data(), -1, kE);
  ASSERT_NE(p, nullptr);
  VREK_X(fprint_plan)(p, nullptr);
  VREK_X(flops)(p, nullptr, nullptr, nullptr);
  VREK_X(flops)(p, &add, nullptr, nullptr);
  EXPECT_GT(add, 0);
  VREK_X(destroy_plan)(p);

  VREK_X(export_wisdom_to_file)(nullptr);
  EXPECT_EQ(VREK_X(import_wisdom_from_file)(nullptr), 0);
}

// ------------------------------------------------ undefined words

// A flag word with bits the interface does not define, or a sign other than
// -1 and +1 (every sign but -1 is backward): a plan, if any, of the
// transform the defined part asks for.
struct Word {
  const char *name;
  int flags;
  int sign;
};

void PrintTo(const Word &w, std::ostream *os) { *os << w.name; }

class UndefinedWords : public ::testing::TestWithParam<Word> {};

TEST_P(UndefinedWords, PlanComputesTheTransform) {
  const Word w = GetParam();
  const int n = 12;
  std::vector<real> in(2 * n), out(2 * n);
  VREK_X(plan) p = VREK_X(plan_dft_1d)(n, in.data(), out.data(), w.sign, w.flags);
  if (!p) return;
  std::vector<std::complex<long double>> x(n);
  for (int k = 0; k < n; ++k) {
    x[k] = {0.25L * k - 1, 1.0L / (k + 1)};
    in[2 * k] = static_cast<real>(x[k].real());
    in[2 * k + 1] = static_cast<real>(x[k].imag());
  }
  VREK_X(execute)(p);
  VREK_X(destroy_plan)(p);
  // Against the input as it was: a destroy-input bit lets the plan overwrite it.
  const long double s = w.sign == -1 ? -1 : 1;
  const long double tol = (sizeof(real) == 4 ? 1e-5L : 1e-13L) * n * 4;
  for (int k = 0; k < n; ++k) {
    std::complex<long double> y = 0;
    for (int j = 0; j < n; ++j) {
      const long double a = s * 6.283185307179586476925286766559L * (j * k % n) / n;
      y += x[j] * std::complex<long double>(std::cos(a), std::sin(a));
    }
    EXPECT_LE(std::abs(std::complex<long double>(out[2 * k], out[2 * k + 1]) - y), tol)
        << "element " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, UndefinedWords,
                         ::testing::Values(Word{"all_bits", -1, -1}, Word{"sign_bit", INT_MIN, -1},
                                           Word{"high_bits", 0x7ff00000 | VREK_ESTIMATE, 1},
                                           Word{"bit_30", 1 << 30, -1}, Word{"sign_0", kE, 0},
                                           Word{"sign_2", kE, 2}, Word{"sign_min", kE, INT_MIN},
                                           Word{"sign_max", kE, INT_MAX}),
                         [](const ::testing::TestParamInfo<Word> &i) {
                           return std::string(i.param.name);
                         });

// In place, a loop of equal strides around a transform whose strides
// differ, so that turn 0 writes where turn 1 then reads: the guru call
// gets a plan that computes both transforms, or none.
TEST(InPlaceLoops, PlanComputesTheTransformOrNone) {
  const gdim dims[] = {{2, 1, -1}}, loop[] = {{2, -2, -2}};
  for (int flags : {VREK_ESTIMATE, VREK_MEASURE}) {
    std::vector<real> a(16);
    real *base = a.data() + 8;  // element 0 of the layout; offsets reach -3 .. 1
    VREK_X(plan) p = VREK_X(plan_guru_dft)(1, dims, 1, loop, base, base, -1, flags);
    if (!p) continue;
    const std::complex<double> x[2][2] = {{{1, 2}, {3, -1}}, {{-2, 0.5}, {0.25, 4}}};
    for (int v = 0; v < 2; ++v)
      for (int j = 0; j < 2; ++j) {
        base[2 * (-2 * v + j)] = static_cast<real>(x[v][j].real());
        base[2 * (-2 * v + j) + 1] = static_cast<real>(x[v][j].imag());
      }
    VREK_X(execute)(p);
    VREK_X(destroy_plan)(p);
    for (int v = 0; v < 2; ++v)
      for (int k = 0; k < 2; ++k) {
        const std::complex<double> y = k == 0 ? x[v][0] + x[v][1] : x[v][0] - x[v][1];
        const std::complex<double> got(base[2 * (-2 * v - k)], base[2 * (-2 * v - k) + 1]);
        EXPECT_LE(std::abs(got - y), 1e-5)
            << "flags " << flags << ", transform " << v << ", output " << k;
      }
  }
}

// Kinds outside 0 to 10 are read as r2hc.
TEST(UndefinedKinds, PlanOrNothing) {
  std::vector<real> a(64);
  for (VREK_X(r2r_kind) k : {-1, 11, INT_MAX, INT_MIN}) {
    const VREK_X(r2r_kind) kinds[] = {k, k};
    VREK_X(plan) p = VREK_X(plan_r2r)(2, n2, a.data(), a.data(), kinds, kE);
    if (p) {
      VREK_X(execute)(p);
      VREK_X(destroy_plan)(p);
    }
  }
}

}  // namespace
