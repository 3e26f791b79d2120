// Problem strings and the harness tensors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korrin2/bench.h"

using namespace VREK_BENCH_NS;

namespace {

using Dims = std::vector<bench_tensor_dim>;

// An infinite-rank tensor has a null dims pointer, so the guard keeps the range constructor from
// running off a null pointer by a sentinel count. The price is that infinite rank and rank 0 both
// come back empty, so callers that must tell them apart compare rnk as well.
Dims dims_of(const bench_tensor *t) {
  if (!bench_finite_rnk(t->rnk)) return {};
  return Dims(t->dims, t->dims + t->rnk);
}

// Renders each dimension as "{n,is,os}", so two tensors compare as strings without an equality
// operator on bench_tensor_dim, and a failing test prints both lists in readable form.
std::string show(const Dims &d) {
  std::string s;
  for (const auto &x : d) {
    s += "{" + std::to_string(x.n) + "," + std::to_string(x.is) + "," + std::to_string(x.os) + "}";
  }
  return s;
}

// Expected state after parsing text. Each entry of sz and vecsz is length, input stride, output
// stride, outermost dimension first. A real problem counts its complex side in n/2+1 elements, so
// the two strides can differ.
struct ParseCase {
  const char *text;
  bench_problem_kind kind;
  int sign, in_place, destroy_input, split;
  Dims sz, vecsz;
  std::vector<int> kinds;  // empty: no kinds array
};

// Default strides are built from the last dimension outwards. In "ri8x16" the in-place input row
// of 16 reals is padded to 2*(16/2+1) = 18 and the output row holds 9 complex values, giving
// {8,18,9}. "rb8x16" swaps the roles to {8,9,16}. With '*' the vector steps over whole transforms,
// with 'v' it has stride 1 and the transform stride becomes the vector length. Of repeated or
// conflicting letters the last one wins: "bfBi8" has sign 1, and "kr16e10" is real, so its e10
// leaves no kinds.
const ParseCase kParses[] = {
    {"8", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 1, 1}}, {}, {}},
    {"ib8x8", PROBLEM_COMPLEX, 1, 1, 0, 0, {{8, 8, 8}, {8, 1, 1}}, {}, {}},
    {"ri8x16", PROBLEM_REAL, -1, 1, 0, 0, {{8, 18, 9}, {16, 1, 1}}, {}, {}},
    {"rb8x16", PROBLEM_REAL, 1, 0, 0, 0, {{8, 9, 16}, {16, 1, 1}}, {}, {}},
    {"rib8x16", PROBLEM_REAL, 1, 1, 0, 0, {{8, 9, 18}, {16, 1, 1}}, {}, {}},
    {"8*4", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 1, 1}}, {{4, 8, 8}}, {}},
    {"8v4", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 4, 4}}, {{4, 1, 1}}, {}},
    {"8V4", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 4, 4}}, {{4, 1, 1}}, {}},
    {"r8*4", PROBLEM_REAL, -1, 0, 0, 0, {{8, 1, 1}}, {{4, 8, 5}}, {}},
    {"ri8*4", PROBLEM_REAL, -1, 1, 0, 0, {{8, 1, 1}}, {{4, 10, 5}}, {}},
    // Padding reaches only the next dimension: not the vector stride of a
    // rank-2 transform.
    {"r4x8*3", PROBLEM_REAL, -1, 0, 0, 0, {{4, 8, 5}, {8, 1, 1}}, {{3, 32, 20}}, {}},
    {"t4x8", PROBLEM_COMPLEX, -1, 0, 0, 0, {{4, 8, 1}, {8, 1, 4}}, {}, {}},
    {"t8x8*3", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 8, 1}, {8, 1, 8}}, {{3, 64, 64}}, {}},
    {"8:2", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 2, 2}}, {}, {}},
    {"8:2:3", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 2, 3}}, {}, {}},
    {"8:-1", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, -1, -1}}, {}, {}},
    {"8:0x4:0:3", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 4, 12}, {4, 1, 3}}, {}, {}},
    {"k8e10x4o11", PROBLEM_R2R, -1, 0, 0, 0, {{8, 4, 4}, {4, 1, 1}}, {}, {5, 10}},
    {"k8fx2Bx2Hx2e0x2E01x2e1x2e11",
     PROBLEM_R2R,
     -1,
     0,
     0,
     0,
     {{8, 64, 64}, {2, 32, 32}, {2, 16, 16}, {2, 8, 8}, {2, 4, 4}, {2, 2, 2}, {2, 1, 1}},
     {},
     {0, 1, 2, 3, 4, 4, 6}},
    {"k2o00x2o0x2o01x2o1x2o10x2O11x2e010x2e+1",
     PROBLEM_R2R,
     -1,
     0,
     0,
     0,
     {{2, 128, 128},
      {2, 64, 64},
      {2, 32, 32},
      {2, 16, 16},
      {2, 8, 8},
      {2, 4, 4},
      {2, 2, 2},
      {2, 1, 1}},
     {},
     {7, 7, 8, 8, 9, 10, 5, 4}},
    {"k8*3", PROBLEM_R2R, -1, 0, 0, 0, {{8, 1, 1}}, {{3, 8, 8}}, {0}},
    {"8e10", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 1, 1}}, {}, {}},
    {"kr16e10", PROBLEM_REAL, -1, 0, 0, 0, {{16, 1, 1}}, {}, {}},
    {"rk16e10", PROBLEM_R2R, -1, 0, 0, 0, {{16, 1, 1}}, {}, {5}},
    {"k8", PROBLEM_R2R, -1, 0, 0, 0, {{8, 1, 1}}, {}, {0}},
    {"-8", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 1, 1}}, {}, {}},
    {"F8", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 1, 1}}, {}, {}},
    {"+8", PROBLEM_COMPLEX, 1, 0, 0, 0, {{8, 1, 1}}, {}, {}},
    {"bfBi8", PROBLEM_COMPLEX, 1, 1, 0, 0, {{8, 1, 1}}, {}, {}},
    {"IoCk8", PROBLEM_R2R, -1, 0, 0, 0, {{8, 1, 1}}, {}, {0}},
    {"8x-4", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, -4, -4}, {-4, 1, 1}}, {}, {}},
    {"8X+4", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 4, 4}, {4, 1, 1}}, {}, {}},
    {"/8", PROBLEM_COMPLEX, -1, 0, 0, 1, {{8, 1, 1}}, {}, {}},
    {"d8", PROBLEM_COMPLEX, -1, 0, 1, 0, {{8, 1, 1}}, {}, {}},
    {"8*0", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 1, 1}}, {{0, 8, 8}}, {}},
    {"8:2147483647", PROBLEM_COMPLEX, -1, 0, 0, 0, {{8, 2147483647, 2147483647}}, {}, {}},
    {"8:-2147483648x8:-1",
     PROBLEM_COMPLEX,
     -1,
     0,
     0,
     0,
     {{8, INT_MIN, INT_MIN}, {8, -1, -1}},
     {},
     {}},
};

// Each row of kParses becomes its own test, so one bad row does not hide the results of the
// others.
class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, Fields) {
  const ParseCase &c = GetParam();
  bench_problem *p = bench_problem_parse(c.text);
  EXPECT_EQ(p->kind, c.kind);
  EXPECT_EQ(p->sign, c.sign);
  EXPECT_EQ(p->in_place, c.in_place);
  EXPECT_EQ(p->destroy_input, c.destroy_input);
  EXPECT_EQ(p->split, c.split);
  EXPECT_EQ(show(dims_of(p->sz)), show(c.sz));
  // The rank needs its own check because dims_of returns an empty list for infinite rank too; an
  // empty vecsz in the table means rank 0 exactly.
  EXPECT_EQ(p->vecsz->rnk, static_cast<int>(c.vecsz.size()));
  EXPECT_EQ(show(dims_of(p->vecsz)), show(c.vecsz));
  if (c.kinds.empty()) {
    // An empty kinds list stands for a null pointer, which is what every problem that is not r2r
    // must have, even when its text carries kind suffixes as "8e10" does.
    EXPECT_EQ(p->r2r_kinds, nullptr);
  } else {
    // ASSERT rather than EXPECT, because the next statement reads through the pointer.
    ASSERT_NE(p->r2r_kinds, nullptr);
    // The array has one kind per dimension of sz, in the same order, and none for the vector
    // dimensions.
    EXPECT_EQ(std::vector<int>(p->r2r_kinds, p->r2r_kinds + p->sz->rnk), c.kinds);
  }
  EXPECT_STREQ(p->text, c.text);
  // Parsing sets up only the description: no data block belongs to the problem yet.
  EXPECT_EQ(p->in, nullptr);
  EXPECT_EQ(p->in_block, nullptr);
  EXPECT_EQ(p->out_block, nullptr);
  EXPECT_EQ(p->in_imag, nullptr);
  // Out of place the output is a placeholder 8 MiB past the input.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p->out), c.in_place ? 0u : 8388608u);
  bench_problem_destroy(p);
}

INSTANTIATE_TEST_SUITE_P(Strings, Parse, ::testing::ValuesIn(kParses),
                         [](const ::testing::TestParamInfo<ParseCase> &i) {
                           // Test names may hold only letters, digits and underscores, so the row
                           // index is used instead of the text, which contains characters such as
                           // '*' and ':'.
                           return "case" + std::to_string(i.index);
                         });

// A parser that called itself once per dimension would use stack in proportion to the rank.
// Lengths of 1 keep every stride and the total size at 1, so the overflow assertions stay out of
// the way.
TEST(Parse, DeepRankUsesNoRecursion) {
  std::string text = "1";
  // Counting starts at 1 since the text already holds the first dimension: 1 + 4999 = 5000.
  for (int i = 1; i < 5000; ++i) text += "x1";
  bench_problem *p = bench_problem_parse(text.c_str());
  EXPECT_EQ(p->sz->rnk, 5000);
  EXPECT_EQ(bench_tensor_size(p->sz), 1);
  bench_problem_destroy(p);
}

// The second field is a regular expression, hence the escaped parentheses, matched right after
// "assertion failed: ". Overflow covers derived strides as well as typed numbers:
// "65536x65536x65536" has small lengths, but its outer stride would be 65536*65536 = 2^32.
struct BadCase {
  const char *text;
  const char *assertion;
};

// Every malformed or oversized text ends in a harness assertion; numbers
// that do not fit an int never wrap.
const BadCase kBad[] = {
    {"x8", "isdigit\\(\\*s\\)"},
    {"", "isdigit\\(\\*s\\)"},
    {"8:", "isdigit\\(\\*s\\)"},
    {"8ex", "isdigit\\(\\*s\\)"},
    {"ib", "isdigit\\(\\*s\\)"},
    {"8:2:", "isdigit\\(\\*s\\)"},
    {"8*", "isdigit\\(\\*s\\)"},
    {"8x", "isdigit\\(\\*s\\)"},
    {"\xff"
     "8",
     "isdigit\\(\\*s\\)"},
    {"8\xff", "!\\*s"},
    {"8y", "!\\*s"},
    {"8*4*2", "!\\*s"},
    {"k8e2", "0"},
    {"k8e-1", "0"},
    {"8o12", "0"},
    {"99999999999", "value"},
    {"2147483648", "value"},
    {"8:99999999999", "value"},
    {"8e4294967297", "value"},
    {"8x-2147483649", "value"},
    {"65536x65536x65536", "value"},
    {"r65536x65536x65536", "value"},
    {"t65536x65536x2", "value"},
    // the padded row of an in-place real transform of odd length 2^31 - 1
    {"ir7x2147483647", "value"},
    {"+Ri8x2147483647", "value"},
};

class ParseFails : public ::testing::TestWithParam<BadCase> {};

// The parse runs in a child process, which must exit with status 1, so the test program itself
// survives. The source line is matched as [0-9]+ to let the parser's code move without breaking
// the test.
TEST_P(ParseFails, WithHarnessAssertion) {
  const BadCase &c = GetParam();
  EXPECT_EXIT(bench_problem_parse(c.text), ::testing::ExitedWithCode(1),
              std::string("^bench: korrin2/problem:[0-9]+: assertion failed: ") + c.assertion);
}

INSTANTIATE_TEST_SUITE_P(Strings, ParseFails, ::testing::ValuesIn(kBad),
                         [](const ::testing::TestParamInfo<BadCase> &i) {
                           return "case" + std::to_string(i.index);
                         });

// Builds a finite-rank tensor from a list; the caller owns it and must pass it to
// bench_tensor_destroy.
bench_tensor *make(const Dims &d) {
  bench_tensor *t = bench_tensor_create(static_cast<int>(d.size()));
  for (std::size_t i = 0; i < d.size(); ++i) t->dims[i] = d[i];
  return t;
}

// Bounds are half-open and always take in index 0. For neg the input strides are -1 and 5, so the
// lowest index is 7*-1 = -7 and the highest 2*5 = 10, giving hi 11. On the output side 2*-7 = -14
// and 7*2+1 = 15.
TEST(Tensor, SizeBoundsAndAppend) {
  bench_tensor *r0 = bench_tensor_create(0);
  bench_tensor *inf = bench_tensor_create(BENCH_RNK_MINFTY);
  bench_tensor *one = make({{4, 3, 1}});
  bench_tensor *neg = make({{8, -1, 2}, {3, 5, -7}});
  EXPECT_EQ(r0->dims, nullptr);
  EXPECT_EQ(inf->dims, nullptr);
  EXPECT_EQ(bench_tensor_size(r0), 1);
  EXPECT_EQ(bench_tensor_size(inf), 0);
  EXPECT_EQ(bench_tensor_size(neg), 24);

  int lo, hi;
  bench_tensor_in_bounds(r0, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
  bench_tensor_in_bounds(one, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  bench_tensor_out_bounds(one, &lo, &hi);
  EXPECT_EQ(hi, 4);
  bench_tensor_in_bounds(neg, &lo, &hi);
  EXPECT_EQ(lo, -7);
  EXPECT_EQ(hi, 11);
  bench_tensor_out_bounds(neg, &lo, &hi);
  EXPECT_EQ(lo, -14);
  EXPECT_EQ(hi, 15);

  // Rank 0 is the neutral element of append.
  bench_tensor *a = bench_tensor_append(neg, r0);
  EXPECT_EQ(show(dims_of(a)), show(dims_of(neg)));
  bench_tensor *b = bench_tensor_append(one, neg);
  EXPECT_EQ(show(dims_of(b)), "{4,3,1}{8,-1,2}{3,5,-7}");
  // Infinite rank absorbs whatever it is appended to, the finite dimensions of one included.
  bench_tensor *c = bench_tensor_append(one, inf);
  EXPECT_EQ(c->rnk, BENCH_RNK_MINFTY);
  // Starting at dimension 1 and taking 2 skips the dimension that came from one and leaves those
  // of neg.
  bench_tensor *d = bench_tensor_copy_sub(b, 1, 2);
  EXPECT_EQ(show(dims_of(d)), show(dims_of(neg)));
  bench_tensor *e = bench_tensor_copy(inf);
  EXPECT_EQ(e->rnk, BENCH_RNK_MINFTY);
  // Appended and copied tensors are destroyed next to their sources, so none of them may share a
  // dims array.
  for (bench_tensor *t : {r0, inf, one, neg, a, b, c, d, e}) bench_tensor_destroy(t);
}

// The tensors are made in the parent and destroyed there, since each failing call ends only its
// child process. The sub-copy fails because 1 + 2 exceeds the rank of 2.
TEST(Tensor, MisuseIsAnAssertion) {
  bench_tensor *inf = bench_tensor_create(BENCH_RNK_MINFTY);
  bench_tensor *two = make({{2, 1, 1}, {2, 1, 1}});
  int lo, hi;
  EXPECT_EXIT(bench_tensor_create(-1), ::testing::ExitedWithCode(1),
              "^bench: korrin2/tensor:[0-9]+: assertion failed: rnk >= 0\n$");
  EXPECT_EXIT(bench_tensor_in_bounds(inf, &lo, &hi), ::testing::ExitedWithCode(1),
              "assertion failed: FINITE_RNK\\(t->rnk\\)\n$");
  EXPECT_EXIT(bench_tensor_copy_sub(two, 1, 2), ::testing::ExitedWithCode(1),
              "assertion failed: FINITE_RNK\\(sz->rnk\\) && start_dim \\+ rnk <= sz->rnk\n$");
  bench_tensor_destroy(inf);
  bench_tensor_destroy(two);
}

// Expected answers of the three layout predicates. real_row_major is compared for real problems
// only, so its value in the complex rows has no effect.
struct LayoutCase {
  const char *text;
  int unit, row_major, real_row_major;
};

const LayoutCase kLayouts[] = {
    {"8x8", 1, 1, 0},     {"8x8x8x8", 1, 1, 0},     {"t8x8", 0, 0, 0},   {"8:2", 0, 1, 1},
    {"ri8x16", 1, 0, 1},  {"r8x16", 1, 0, 1},       {"rb8x16", 1, 0, 1}, {"rib8x16", 1, 0, 1},
    {"r4x8x16", 1, 0, 1}, {"r4:100x8x16", 1, 0, 0},
};

TEST(Tensor, LayoutPredicates) {
  for (const LayoutCase &c : kLayouts) {
    bench_problem *p = bench_problem_parse(c.text);
    EXPECT_EQ(bench_tensor_is_unit_stride(p->sz), c.unit) << c.text;
    EXPECT_EQ(bench_tensor_is_row_major(p->sz), c.row_major) << c.text;
    // The real predicate needs sign and placement because they decide which side is complex and
    // whether the real side is padded. "r4x8x16" has outer strides 8*16 = 128 and 8*9 = 72; the
    // explicit 100 in "r4:100x8x16" breaks that.
    if (p->kind == PROBLEM_REAL) {
      EXPECT_EQ(bench_tensor_is_real_row_major(p->sz, p->sign, p->in_place), c.real_row_major)
          << c.text;
    }
    bench_problem_destroy(p);
  }
}

}  // namespace
