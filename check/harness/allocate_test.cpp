// Problem arrays, zeroing, the joint tensor walk, the allocator and the
// random generator of the harness.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "korrin2/bench.h"

using namespace VREK_BENCH_NS;

namespace {

// Both pointers must lie in the same block, as pointer subtraction is undefined otherwise.
std::ptrdiff_t reals_from(const bench_real *block, const bench_real *p) { return p - block; }

// Counts are in elements of the side, where a complex number is one element, while offsets are in
// reals. The logical pointer addresses index 0, so it lies inside the block rather than at its
// start when a stride is negative.
struct AllocCase {
  const char *text;
  int in_count, out_count;
  std::ptrdiff_t in_offset, out_offset;  // logical pointers from the block starts, in reals
  bool shared;
};

// With "8:-1" the indices run from -7 to 0, so index 0 is complex element 7, 14 reals in. With
// "k8:-2" the elements are real and run from -14 to 0, giving 15 of them and again an offset of
// 14. For "i8:2:-1" the input covers 0 to 14 and the output -7 to 0, so the shared block holds 22
// elements. The 158 reals and 79 complex numbers of "ri8x16" fill the same space.
const AllocCase kAllocs[] = {
    {"8", 8, 8, 0, 0, false},
    {"ri8x16", 158, 79, 0, 0, true},
    {"rb8x16", 79, 128, 0, 0, false},
    {"rib8x16", 79, 158, 0, 0, true},
    {"8:-1", 8, 8, 14, 14, false},
    {"8*4", 32, 32, 0, 0, false},
    {"k8:-2", 15, 15, 14, 14, false},
    {"i8", 8, 8, 0, 0, true},
    // In place the block covers the union of both sides' indices.
    {"i8:1:2", 15, 15, 0, 0, true},
    {"i8:2:-1", 22, 22, 14, 14, true},
    {"ri8:-1", 16, 8, 14, 14, true},
};

class Alloc : public ::testing::TestWithParam<AllocCase> {};

TEST_P(Alloc, BlocksCoverEveryIndex) {
  const AllocCase &c = GetParam();
  bench_problem *p = bench_problem_parse(c.text);
  bench_problem_alloc(p);
  EXPECT_EQ(p->in_count, c.in_count);
  EXPECT_EQ(p->out_count, c.out_count);
  EXPECT_EQ(reals_from(p->in_block, p->in), c.in_offset);
  EXPECT_EQ(reals_from(p->out_block, p->out), c.out_offset);
  // Block and logical pointer are compared separately: in place, both sides must agree on the
  // start of the memory and on where index 0 is.
  EXPECT_EQ(p->in_block == p->out_block, c.shared);
  EXPECT_EQ(p->in == p->out, c.shared);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p->in_block) % 16, 0u);
  // Interleaved problems have no separate imaginary pointer.
  EXPECT_EQ(p->in_imag, nullptr);
  bench_problem_destroy(p);
}

INSTANTIATE_TEST_SUITE_P(Strings, Alloc, ::testing::ValuesIn(kAllocs),
                         [](const ::testing::TestParamInfo<AllocCase> &i) {
                           // Numbers the cases because the problem strings contain characters such
                           // as ':' and '*' that test names may not have.
                           return "case" + std::to_string(i.index);
                         });

// Reals per element of a side, and whether every index of sz + vecsz, at
// the side's strides, lies inside [block, block + count elements).
bool side_inside(const bench_problem *p, bool input, const bench_real *ptr, int e) {
  // Appending creates a new tensor over the transform and vector dimensions, which is destroyed
  // here once its bounds are known; p keeps its own two.
  bench_tensor *t = bench_tensor_append(p->sz, p->vecsz);
  int lo, hi;
  if (input)
    bench_tensor_in_bounds(t, &lo, &hi);
  else
    bench_tensor_out_bounds(t, &lo, &hi);
  bench_tensor_destroy(t);
  // The size below is in reals. An element is one real for r2r, for the input of a forward real
  // transform (sign < 0) and for the output of a backward one, and two reals otherwise.
  const bench_real *block = input ? p->in_block : p->out_block;
  std::ptrdiff_t size =
      static_cast<std::ptrdiff_t>(input ? p->in_count : p->out_count) *
      (input ? (p->kind == PROBLEM_R2R || (p->kind == PROBLEM_REAL && p->sign < 0) ? 1 : 2)
             : (p->kind == PROBLEM_R2R || (p->kind == PROBLEM_REAL && p->sign > 0) ? 1 : 2));
  std::ptrdiff_t first = (ptr - block) + static_cast<std::ptrdiff_t>(lo) * e;
  // The upper bound is exclusive, hence hi - 1. An interleaved complex element also reaches one
  // real further, to its imaginary part; in a split layout that part has its own pointer and is
  // checked by a separate call.
  std::ptrdiff_t last =
      (ptr - block) + static_cast<std::ptrdiff_t>(hi - 1) * e + (e == 2 && !p->split ? 1 : 0);
  return first >= 0 && last < size;
}

TEST(Alloc, SplitPartsStayApartAndInside) {
  for (const char *text : {"/8", "/b8", "/i8", "/8:-1", "/8:2", "/8x8*2", "/i8:1:2", "/r8", "/rb8",
                           "/ri8", "/rib8x16", "/ri8:-1"}) {
    bench_problem *p = bench_problem_parse(text);
    bench_problem_alloc(p);
    // A real transform has one complex side, the input when sign > 0 and the output when sign < 0,
    // and just that side has an imaginary pointer.
    bool complex_in = p->kind == PROBLEM_COMPLEX || p->sign > 0;
    bool complex_out = p->kind == PROBLEM_COMPLEX || p->sign < 0;
    EXPECT_EQ(p->in_imag != nullptr, complex_in) << text;
    EXPECT_EQ(p->out_imag != nullptr, complex_out) << text;
    // Each part of each side lies inside its block, and the imaginary part
    // begins after the real part's last index.
    EXPECT_TRUE(side_inside(p, true, p->in, 1)) << text;
    EXPECT_TRUE(side_inside(p, false, p->out, 1)) << text;
    if (complex_in) {
      EXPECT_TRUE(side_inside(p, true, p->in_imag, 1)) << text;
    }
    if (complex_out) {
      EXPECT_TRUE(side_inside(p, false, p->out_imag, 1)) << text;
    }
    int ilo, ihi, olo, ohi;
    bench_problem_bounds(p, &ilo, &ihi, &olo, &ohi);
    if (complex_in) {
      // Both parts use the same indices relative to their pointers, so a distance of at least the
      // extent keeps them from overlapping. For "/8:2" the indices 0 to 14 span 15 reals, and the
      // imaginary pointer must be at least 15 further on.
      EXPECT_GE(p->in_imag - p->in, ihi - ilo) << text;
    }
    if (complex_out) {
      EXPECT_GE(p->out_imag - p->out, ohi - olo) << text;
    }
    if (p->in_place && complex_in && complex_out) {
      EXPECT_EQ(p->in_imag, p->out_imag) << text;
    }
    bench_problem_destroy(p);
  }
}

TEST(Alloc, DenseSplitKeepsTheImaginaryPartAfterTheRealOne) {
  bench_problem *p = bench_problem_parse("/8x8*2");
  bench_problem_alloc(p);
  // The 8 * 8 * 2 = 128 points leave no gaps, so the distance is exact here, where the test above
  // demands just a minimum.
  EXPECT_EQ(p->in_imag - p->in, 128);
  EXPECT_EQ(p->out_imag - p->out, 128);
  bench_problem_destroy(p);
}

TEST(Alloc, ZeroClearsWholeBlocks) {
  for (const char *text : {"8:3", "ri8x16", "rb8x16", "k8:2", "/8:-2"}) {
    bench_problem *p = bench_problem_parse(text);
    bench_problem_alloc(p);
    int per_in = p->kind == PROBLEM_R2R || (p->kind == PROBLEM_REAL && p->sign < 0) ? 1 : 2;
    int per_out = p->kind == PROBLEM_R2R || (p->kind == PROBLEM_REAL && p->sign > 0) ? 1 : 2;
    std::size_t in_bytes = sizeof(bench_real) * per_in * p->in_count;
    std::size_t out_bytes = sizeof(bench_real) * per_out * p->out_count;
    // Both blocks get a nonzero pattern before the clearing, so bytes that bench_problem_zero
    // misses show up in the comparison. In place the two fills cover the same memory.
    std::memset(p->in_block, 0x5a, in_bytes);
    std::memset(p->out_block, 0x5a, out_bytes);
    bench_problem_zero(p);
    std::vector<unsigned char> zeros(in_bytes > out_bytes ? in_bytes : out_bytes, 0);
    EXPECT_EQ(std::memcmp(p->in_block, zeros.data(), in_bytes), 0) << text;
    EXPECT_EQ(std::memcmp(p->out_block, zeros.data(), out_bytes), 0) << text;
    bench_problem_destroy(p);
  }
}

TEST(Alloc, RealWithoutDirectionIsAnAssertion) {
  bench_problem *p = bench_problem_parse("r8");
  p->sign = 0;
  // The statement runs in a child process that exits, so p is unchanged here and serves the next
  // check as well.
  EXPECT_EXIT(bench_problem_alloc(p), ::testing::ExitedWithCode(1),
              "^bench: korrin2/allocate:[0-9]+: assertion failed: 0\n$");
  EXPECT_EXIT(bench_problem_zero(p), ::testing::ExitedWithCode(1),
              "^bench: korrin2/zero:[0-9]+: assertion failed: p->sign != 0\n$");
  p->sign = -1;
  bench_problem_destroy(p);
}

// Keeps the calls in the order they arrive, so comparing the lists checks the order of the walk
// along with the indices.
struct Recorder final : dotens2_closure {
  std::vector<std::vector<int>> calls;
  void apply(int indx0, int ondx0, int indx1, int ondx1) override {
    calls.push_back({indx0, ondx0, indx1, ondx1});
  }
};

TEST(Dotens2, WalksRowMajorWithFourIndices) {
  bench_tensor *a = bench_tensor_create(2);
  bench_tensor *b = bench_tensor_create(2);
  // A dimension is length, input stride, output stride. At i = 1, j = 2 the four indices are 10 +
  // 2 = 12, 20 + 4 = 24, -3 + 14 = 11 and 5 - 2 = 3.
  a->dims[0] = {2, 10, 20};
  a->dims[1] = {3, 1, 2};
  b->dims[0] = {2, -3, 5};
  b->dims[1] = {3, 7, -1};
  Recorder r;
  dotens2(a, b, &r);
  std::vector<std::vector<int>> want;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 3; ++j)
      want.push_back({10 * i + j, 20 * i + 2 * j, -3 * i + 7 * j, 5 * i - j});
  }
  EXPECT_EQ(r.calls, want);

  // Dimensions of length 1 change no index, whatever their strides.
  bench_tensor *a1 = bench_tensor_create(5);
  bench_tensor *b1 = bench_tensor_create(5);
  // The large strides make a mistake visible: a length-1 dimension that moved an index would shift
  // it by 99.
  const bench_tensor_dim one = {1, 99, -99};
  a1->dims[0] = b1->dims[0] = one;
  a1->dims[1] = a->dims[0];
  b1->dims[1] = b->dims[0];
  a1->dims[2] = b1->dims[2] = one;
  a1->dims[3] = b1->dims[3] = one;
  a1->dims[4] = a->dims[1];
  b1->dims[4] = b->dims[1];
  Recorder r1;
  dotens2(a1, b1, &r1);
  EXPECT_EQ(r1.calls, want);
  // A length mismatch in a middle dimension must be caught too, not just one in the outermost or
  // innermost.
  b1->dims[2].n = 2;
  EXPECT_EXIT(dotens2(a1, b1, &r1), ::testing::ExitedWithCode(1),
              "assertion failed: n == dims1\\[0\\].n\n$");
  bench_tensor_destroy(a1);
  bench_tensor_destroy(b1);

  // Rank 0 is a single point and yields one call with four zeros, whereas the minus-infinity rank
  // is an empty set and yields none.
  bench_tensor *r0 = bench_tensor_create(0);
  bench_tensor *inf = bench_tensor_create(BENCH_RNK_MINFTY);
  Recorder once, never;
  dotens2(r0, r0, &once);
  dotens2(inf, inf, &never);
  EXPECT_EQ(once.calls, (std::vector<std::vector<int>>{{0, 0, 0, 0}}));
  EXPECT_TRUE(never.calls.empty());

  b->dims[1].n = 4;
  EXPECT_EXIT(dotens2(a, b, &never), ::testing::ExitedWithCode(1),
              "^bench: korrin2/dotens2:[0-9]+: assertion failed: n == dims1\\[0\\].n\n$");
  EXPECT_EXIT(dotens2(a, r0, &never), ::testing::ExitedWithCode(1),
              "assertion failed: sz0->rnk == sz1->rnk\n$");
  for (bench_tensor *t : {a, b, r0, inf}) bench_tensor_destroy(t);
}

TEST(Malloc, AlignsAndRefusesImpossibleSizes) {
  void *p = bench_malloc(0);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
  bench_free(p);
  bench_free(nullptr);
  EXPECT_EXIT(bench_malloc(-8), ::testing::ExitedWithCode(1),
              "^bench: korrin2/util:[0-9]+: assertion failed: p\n$");
  // On a 64-bit platform the product is 2^64 - 8 bytes, which still fits an unsigned size but
  // exceeds what an object can occupy, so the allocation must fail.
  EXPECT_EXIT(bench_malloc_array(PTRDIFF_MAX / 4, 8), ::testing::ExitedWithCode(1),
              "assertion failed: p\n$");
}

TEST(Random, FifteenBitsReproducibleBySeed) {
  // One step from seed 1 gives 1 * 214013 + 2531011 = 2745024, and dropping its low 16 bits leaves
  // 41, the first value expected.
  random_seed_set(1);
  // The first values of the 214013 / 2531011 generator from seed 1.
  EXPECT_EQ(bench_rand(), 41);
  EXPECT_EQ(bench_rand(), 18467);
  EXPECT_EQ(bench_rand(), 6334);
  std::vector<int> a, b;
  random_seed_set(2);
  for (int i = 0; i < 1000; ++i) a.push_back(bench_rand());
  // Setting the seed again must restart the sequence, whatever was drawn since.
  random_seed_set(2);
  for (int i = 0; i < 1000; ++i) b.push_back(bench_rand());
  EXPECT_EQ(a, b);
  for (int v : a) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, BENCH_RAND_MAX);
  }
}

TEST(Util, PowerOfTwo) {
  // Zero and INT_MIN are the telling cases: the test n & (n - 1) alone gives zero for 0, and
  // INT_MIN has a single bit set, yet neither is a positive power of two.
  for (int n : {0, -1, -1024, 6, 1023, INT_MIN}) EXPECT_EQ(power_of_two(n), 0) << n;
  // 1 counts as the zeroth power, and 1 << 30 is the largest power of two a 32-bit int can hold.
  for (int n : {1, 2, 1024, 1 << 30}) EXPECT_EQ(power_of_two(n), 1) << n;
}

}  // namespace
