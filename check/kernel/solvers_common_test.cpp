#include <gtest/gtest.h>

#include <vector>

#include "kernel/solvers_common.h"

using namespace VREK_NS;

namespace {

tensor_ptr make(const std::vector<tensor_dim> &dims) {
  tensor_ptr t = tensor_create(static_cast<int>(dims.size()));
  for (std::size_t i = 0; i < dims.size(); ++i) t->dims[i] = dims[i];
  return t;
}

struct test_sibling final : sibling_solver {
  using sibling_solver::sibling_solver;
  plan_ptr make_plan(const problem *, planner *) const override { return nullptr; }
};

const int loop_family[] = {1, -1};
const int split_family[] = {0, 1, -2};

// -1 for a refusal, else the picked dimension (or split point).
int pick(const int *family, int count, int pref, const tensor *t, int oop) {
  test_sibling s(pref, family, count);
  int d = -7;
  return vecsz_pick_dim(&s, t, oop, &d) ? d : -1;
}

int split(int pref, const tensor *t) {
  test_sibling s(pref, split_family, 3);
  int d = -7;
  return sz_pick_split(&s, t, &d) ? d : -1;
}

}  // namespace

TEST(PickDim, VectorLoopFamily) {
  struct {
    std::vector<tensor_dim> dims;
    int oop;
    int want_first, want_last;  // preferences 1 and -1
  } cases[] = {
      {{{5, 2, 2}}, 0, 0, -1},               // one usable dimension: only the first sibling
      {{{5, 2, 2}, {3, 10, 10}}, 0, 0, 1},   // two usable ones
      {{{4, 8, 8}, {3, 1, 2}}, 0, 0, -1},    // in place, the second is unusable
      {{{4, 8, 8}, {3, 1, 2}}, 1, 0, 1},     // out of place every dimension counts
      {{{4, 8, 16}, {3, 1, 2}}, 0, -1, -1},  // in place, nothing usable
  };
  for (auto &c : cases) {
    tensor_ptr t = make(c.dims);
    EXPECT_EQ(pick(loop_family, 2, 1, t.get(), c.oop), c.want_first);
    EXPECT_EQ(pick(loop_family, 2, -1, t.get(), c.oop), c.want_last);
  }
}

TEST(PickDim, PreferenceCountsOnlyUsableDimensions) {
  const int family[] = {2};
  tensor_ptr t = make({{4, 8, 8}, {3, 1, 2}, {2, 100, 100}});
  int d;
  EXPECT_TRUE(tensor_pick_dim(2, family, 1, t.get(), 0, &d));
  EXPECT_EQ(d, 2);  // the second usable one skips the unusable dimension 1
  EXPECT_FALSE(tensor_pick_dim(3, family, 1, t.get(), 0, &d));

  tensor_ptr one = make({{4, 8, 8}, {3, 1, 2}});
  EXPECT_FALSE(tensor_pick_dim(2, family, 1, one.get(), 0, &d));
}

TEST(PickDim, SplitFamilyPerRank) {
  struct {
    int rank;
    int want[3];  // split points for preferences 0, 1, -2; -1 = refused
  } cases[] = {
      {1, {-1, -1, -1}}, {2, {1, -1, -1}}, {3, {1, -1, 2}}, {4, {2, 1, 3}}, {5, {2, 1, 4}},
  };
  for (auto &c : cases) {
    std::vector<tensor_dim> dims;
    for (int i = 0; i < c.rank; ++i) dims.push_back({2 + i, 100 >> i, 7});  // unequal strides
    tensor_ptr t = make(dims);
    EXPECT_EQ(split(0, t.get()), c.want[0]) << "rank " << c.rank;
    EXPECT_EQ(split(1, t.get()), c.want[1]) << "rank " << c.rank;
    EXPECT_EQ(split(-2, t.get()), c.want[2]) << "rank " << c.rank;
  }
}

TEST(PickDim, PreferenceZeroOnSmallRanksRefuses) {
  const int family[] = {0};
  int d = -7;
  for (int rank : {0, 1}) {
    tensor_ptr t = rank ? make({{8, 1, 1}}) : tensor_create_0d();
    EXPECT_FALSE(tensor_pick_dim(0, family, 1, t.get(), 1, &d));
  }
  tensor_ptr inf = tensor_create(RNK_MINFTY);
  EXPECT_FALSE(tensor_pick_dim(1, loop_family, 2, inf.get(), 1, &d));
  EXPECT_EQ(d, -7);
}

TEST(BufferedDistance, BetweenBufferedVectors) {
  // The complex solver skews by 6 (vector builds) or 5, the real-data ones
  // by 5, always modulo 8; a single vector needs no skew.
  const buffered_params skew6 = {8, 8192, 8, 6, "six"}, skew5 = {8, 8192, 8, 5, "five"};
  struct {
    const buffered_params *bp;
    int n, vl, bufdist;
  } cases[] = {
      {&skew6, 16, 2, 22}, {&skew6, 14, 2, 14},    {&skew6, 15, 2, 22},
      {&skew6, 64, 1, 64}, {&skew5, 16, 2, 21},    {&skew5, 13, 2, 13},
      {&skew5, 14, 2, 21}, {&skew5, 100, 20, 101}, {&skew5, 100, 1, 100},
  };
  for (auto &c : cases)
    EXPECT_EQ(buffered_bufdist(c.n, c.vl, c.bp), c.bufdist)
        << c.bp->name << " " << c.n << " " << c.vl;
}

TEST(MisalignMarkStep, StepsBeyondAnInt) {
  alignas(16) static real block[4];
  // Whole multiples of 16 reals keep every alignment; the marks of a step
  // depend on it modulo 16 reals only, also past the range of an int.
  const std::ptrdiff_t wide = std::ptrdiff_t(3) << 30;
  for (std::ptrdiff_t s :
       {std::ptrdiff_t(1), std::ptrdiff_t(2), std::ptrdiff_t(-3), std::ptrdiff_t(16)}) {
    EXPECT_EQ(misalign_mark_step(block, wide + s), misalign_mark(block, static_cast<int>(s))) << s;
    EXPECT_EQ(misalign_mark_step(block, -wide + s), misalign_mark(block, static_cast<int>(s))) << s;
  }
}
