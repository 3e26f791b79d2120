// The planning entries: what problem each one builds from its arguments
// (seen by a solver of our own registered last, which records the problems
// it is offered), and which arguments give no plan at all.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "api/api.h"
#include "check/kernel/tensor_check.h"
#include "dft/dft.h"
#include "kernel/planner.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"

using namespace VREK_NS;
using namespace tensor_check;

namespace {

// The last problem offered to the spy.
struct seen_problem {
  // Counts the offers since the record was last cleared. Zero after a planning call means that no
  // dft, rdft2 or rdft problem reached the spy, which is how a refusal is told from a problem that
  // was built.
  int offers = 0;
  problem_kind kind = problem_kind::other;
  dims sz, vecsz;
  // Kept beside vecsz because an empty batch is expressed by a rank that is not finite, not by a
  // dimension of length zero.
  bool vecsz_infinite = false;
  const real *p[4] = {};   // dft: ri ii ro io; rdft2: r rio iio; rdft: I O
  std::vector<int> kinds;  // rdft kinds, rdft2 kind
  uint32_t problem_flags = 0;
};
// Global because make_plan is const and the planner, not the test, makes the call. The references
// that the tests hold refer to this one object, so each new record shows through all of them.
seen_problem g_seen;

// Declines every problem, so it does not change which plan is chosen. Each offer overwrites the
// one before, child problems included, so the tests rely on the outermost problem being offered to
// it last.
struct spy_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override {
    seen_problem s;
    // The record is built afresh and then assigned whole, so the running count has to be carried
    // over by hand, while fields that a kind does not use fall back to their defaults.
    s.offers = g_seen.offers + 1;
    s.kind = p->kind;
    // Read from the planner, not from the problem: whether the input may be destroyed is planner
    // state at the time of the offer.
    s.problem_flags = plnr->problem_flags;
    const tensor *sz = nullptr, *vecsz = nullptr;
    if (p->kind == problem_kind::dft) {
      auto *d = static_cast<const dft_problem *>(p);
      sz = d->sz, vecsz = d->vecsz;
      s.p[0] = d->ri, s.p[1] = d->ii, s.p[2] = d->ro, s.p[3] = d->io;
    } else if (p->kind == problem_kind::rdft2) {
      auto *d = static_cast<const rdft2_problem *>(p);
      sz = d->sz, vecsz = d->vecsz;
      s.p[0] = d->r, s.p[1] = d->rio, s.p[2] = d->iio;
      s.kinds = {d->kind};
    } else if (p->kind == problem_kind::rdft) {
      auto *d = static_cast<const rdft_problem *>(p);
      sz = d->sz, vecsz = d->vecsz;
      s.p[0] = d->I, s.p[1] = d->O;
      // One kind per transform dimension, in the order in which the problem stores its dimensions,
      // which need not be the order of the caller's arguments.
      for (int i = 0; i < d->sz->rnk; ++i) s.kinds.push_back(d->kind[i]);
    } else {
      // Leaves g_seen as it was, so problems of other kinds neither count as offers nor hide the
      // last one of interest.
      return nullptr;
    }
    s.sz = dims_of(sz);
    s.vecsz = dims_of(vecsz);
    s.vecsz_infinite = !FINITE_RNK(vecsz->rnk);
    g_seen = s;
    return nullptr;
  }
};

void spy_register(planner *plnr) { solver_register(plnr, new spy_solver); }

class Entries : public ::testing::Test {
 protected:
  // The order matters: clean up first, then register the spy with the global planner, and clear
  // the record last so that the test starts from zero offers.
  void SetUp() override {
    VREK_X(cleanup_threads)();
    static const solver_table_entry table[] = {{spy_register, "spy_register"},
                                               VREK_SOLVER_TABLE_END};
    solver_table_exec(table, global_planner());
    g_seen = seen_problem();
  }
  void TearDown() override { VREK_X(cleanup_threads)(); }

  // Destroys whatever the planning call gave and returns what the spy saw
  // last.
  static const seen_problem &seen_after(VREK_X(plan) p) {
    // The plan is destroyed without being executed; only the record matters. The result is a
    // reference to g_seen, so a test must finish its checks on one result before it calls seen()
    // again.
    VREK_X(destroy_plan)(p);
    return g_seen;
  }

  // The pointer a problem should hold for p under these flags. Both cases go through
  // misalign_mark, so the expectation also holds in builds where marking changes nothing.
  static real *mk(real *p, int flags) { return misalign_mark(p, (flags & VREK_UNALIGNED) ? 1 : 0); }

  real a[64] = {}, b[64] = {};
};

// Estimating matters here, since many tests describe layouts far larger than the 64-real arrays: 3
// transforms at a distance of 100 complex values span over 400 reals. A mode that ran transforms
// on the arrays would go out of bounds.
const int kE = VREK_ESTIMATE;

// Plans with an empty memo, so that the spy is offered the problem even when
// an earlier call planned the same one.
#define seen(call) (VREK_X(forget_wisdom)(), g_seen = seen_problem(), seen_after(call))

TEST_F(Entries, ComplexManyScalesStridesAndEmbeds) {
  const int n[] = {4, 6}, inembed[] = {5, 7};
  const seen_problem &s =
      seen(VREK_X(plan_many_dft)(2, n, 3, a, inembed, 2, 100, b, nullptr, 1, 30, -1, kE));
  ASSERT_EQ(s.kind, problem_kind::dft);
  // Problem strides count reals, hence a factor of 2 throughout. Input: the inner stride is 2 * 2
  // = 4 and the outer one 7 * 4 = 28, from inembed[1]; inembed[0] does not enter. Output: the null
  // embedding means n itself, so 2 and 6 * 2 = 12.
  EXPECT_EQ(s.sz, (dims{{4, 28, 12}, {6, 4, 2}}));
  // The distances double as well: 100 becomes 200 and 30 becomes 60.
  EXPECT_EQ(s.vecsz, (dims{{3, 200, 60}}));
  EXPECT_EQ(s.p[0], a);
  EXPECT_EQ(s.p[1], a + 1);
  EXPECT_EQ(s.p[2], b);
  EXPECT_EQ(s.p[3], b + 1);
}

// Swapping real and imaginary parts on both input and output turns a forward transform into a
// backward one, so the problem needs no sign of its own. The values 0 and 2 show that the test is
// for -1, not for the sign of the number.
TEST_F(Entries, EverySignButMinusOneExchangesTheParts) {
  for (int sign : {1, 0, 2}) {
    const seen_problem &s = seen(VREK_X(plan_dft_1d)(8, a, b, sign, kE));
    EXPECT_EQ(s.sz, (dims{{8, 2, 2}}));
    EXPECT_EQ(s.p[0], a + 1) << sign;
    EXPECT_EQ(s.p[1], a) << sign;
    EXPECT_EQ(s.p[2], b + 1) << sign;
    EXPECT_EQ(s.p[3], b) << sign;
  }
}

TEST_F(Entries, ComplexFormsAgree) {
  // The same 3x4 transform through the 2d, n-d, many and guru forms.
  const int n[] = {3, 4};
  // Interleaved guru strides count complex values: a row of 4 is a stride of 4 here and of 8 reals
  // in the problem.
  const VREK_X(guru_dim) gd[] = {{3, 4, 4}, {4, 1, 1}};
  const VREK_X(guru_dim) gd_reals[] = {{3, 8, 8}, {4, 2, 2}};  // split: strides in reals
  const std::function<VREK_X(plan)()> forms[] = {
      [&] { return VREK_X(plan_dft_2d)(3, 4, a, b, -1, kE); },
      [&] { return VREK_X(plan_dft)(2, n, a, b, -1, kE); },
      [&] { return VREK_X(plan_many_dft)(2, n, 1, a, n, 1, 12, b, n, 1, 12, -1, kE); },
      [&] { return VREK_X(plan_guru_dft)(2, gd, 0, nullptr, a, b, -1, kE); },
      [&] { return VREK_X(plan_guru_split_dft)(2, gd_reals, 0, nullptr, a, a + 1, b, b + 1, kE); },
  };
  for (const auto &form : forms) {
    const seen_problem &s = seen(form());
    EXPECT_EQ(s.sz, (dims{{3, 8, 8}, {4, 2, 2}}));
    // The many form passes a batch of 1, which must leave no loop dimension behind, or it would
    // differ from the other forms.
    EXPECT_EQ(s.vecsz, dims{});
    EXPECT_EQ(s.p[1], a + 1);
  }
  const seen_problem &s = seen(VREK_X(plan_dft_3d)(2, 3, 5, a, b, -1, kE));
  // The strides build up from the last dimension: 2, then 5 * 2 = 10, then 3 * 10 = 30.
  EXPECT_EQ(s.sz, (dims{{2, 30, 30}, {3, 10, 10}, {5, 2, 2}}));
}

TEST_F(Entries, RealToComplexPadsTheLastDimension) {
  // a x b with b = 6: the complex side holds b/2+1 = 4 elements a row.
  const seen_problem &oop = seen(VREK_X(plan_dft_r2c_2d)(5, 6, a, b, kE));
  ASSERT_EQ(oop.kind, problem_kind::rdft2);
  // Each entry is length, input stride, output stride. The real rows are packed at 6 reals, the
  // complex ones take 4 * 2 = 8.
  EXPECT_EQ(oop.sz, (dims{{5, 6, 8}, {6, 1, 2}}));
  EXPECT_EQ(oop.kinds, std::vector<int>{R2HC});
  EXPECT_EQ(oop.p[0], a);
  EXPECT_EQ(oop.p[1], b);
  EXPECT_EQ(oop.p[2], b + 1);
  // In place both sides share the rows, so the real row is padded from 6 to 8 reals. This call
  // also replaces the record that oop refers to, so the checks on oop have to stand above it.
  EXPECT_EQ(seen(VREK_X(plan_dft_r2c_2d)(5, 6, a, a, kE)).sz, (dims{{5, 8, 8}, {6, 1, 2}}));

  // An embedding array replaces the padding.
  const int n[] = {5, 6}, embed[] = {5, 7};
  EXPECT_EQ(seen(VREK_X(plan_many_dft_r2c)(2, n, 2, a, embed, 1, 40, b, embed, 1, 40, kE)).sz,
            (dims{{5, 7, 14}, {6, 1, 2}}));
  // Still the record of the call just above: 40 reals apart on the real side, 40 complex values,
  // or 80 reals, on the other.
  EXPECT_EQ(g_seen.vecsz, (dims{{2, 40, 80}}));

  // The guru forms take the strides as given.
  const VREK_X(guru_dim) gd[] = {{6, 1, 1}};
  EXPECT_EQ(seen(VREK_X(plan_guru_dft_r2c)(1, gd, 0, nullptr, a, b, kE)).sz, (dims{{6, 1, 2}}));
  const seen_problem &split =
      seen(VREK_X(plan_guru_split_dft_r2c)(1, gd, 0, nullptr, a, b, b + 8, kE));
  // With separate real and imaginary arrays the complex stride already counts reals, so it stays 1
  // where the interleaved form gave 2.
  EXPECT_EQ(split.sz, (dims{{6, 1, 1}}));
  EXPECT_EQ(split.p[2], b + 8);
}

TEST_F(Entries, ComplexToRealMayDestroyItsInputOnlyOutOfPlace) {
  const VREK_X(guru_dim) gd[] = {{6, 1, 1}};
  struct Case {
    const char *name;
    // Takes the flags as an argument so that each case can be planned twice, with and without
    // VREK_PRESERVE_INPUT.
    std::function<VREK_X(plan)(int)> plan;
    bool in_place;
  };
  const Case cases[] = {
      {"1d", [&](int f) { return VREK_X(plan_dft_c2r_1d)(6, a, b, f); }, false},
      {"1d in place", [&](int f) { return VREK_X(plan_dft_c2r_1d)(6, a, a, f); }, true},
      {"guru", [&](int f) { return VREK_X(plan_guru_dft_c2r)(1, gd, 0, nullptr, a, b, f); }, false},
      {"guru in place",
       [&](int f) { return VREK_X(plan_guru_dft_c2r)(1, gd, 0, nullptr, a, a, f); }, true},
      {"split",
       [&](int f) { return VREK_X(plan_guru_split_dft_c2r)(1, gd, 0, nullptr, a, a + 8, b, f); },
       false},
      {"split in place",
       [&](int f) { return VREK_X(plan_guru_split_dft_c2r)(1, gd, 0, nullptr, a, a + 8, a, f); },
       true},
  };
  for (const Case &c : cases) {
    const seen_problem &s = seen(c.plan(kE));
    ASSERT_EQ(s.kind, problem_kind::rdft2) << c.name;
    EXPECT_EQ(s.kinds, std::vector<int>{HC2R}) << c.name;
    // Out of place, permission to overwrite the input is the default; in place the flag stays
    // clear. This check must come before the next planning call, which overwrites s.
    EXPECT_EQ(s.problem_flags & DESTROY_INPUT, c.in_place ? 0u : DESTROY_INPUT) << c.name;
    EXPECT_EQ(seen(c.plan(kE | VREK_PRESERVE_INPUT)).problem_flags & DESTROY_INPUT, 0u) << c.name;
  }
  // In place the real side of a many c2r is padded to 2(n/2+1) reals.
  const seen_problem &s = seen(VREK_X(plan_dft_c2r_2d)(3, 6, a, a, kE));
  // Input strides come first, so this mirrors r2c: the complex rows are 4 * 2 = 8 reals apart, and
  // the last dimension steps by 2 on input and 1 on output.
  EXPECT_EQ(s.sz, (dims{{3, 8, 8}, {6, 2, 1}}));
  EXPECT_EQ(s.p[0], a);
  EXPECT_EQ(s.p[1], a);
  EXPECT_EQ(s.p[2], a + 1);
}

TEST_F(Entries, RealToRealKindsAreMapped) {
  const int expected[] = {R2HC,    HC2R,    DHT,     REDFT00, REDFT01, REDFT10,
                          REDFT11, RODFT00, RODFT01, RODFT10, RODFT11};
  // Runs one past each end of the table: -1 and 11 are not refused but planned as R2HC.
  for (int k = -1; k <= 11; ++k) {
    const int want = (k >= 0 && k <= 10) ? expected[k] : R2HC;
    const seen_problem &s = seen(VREK_X(plan_r2r_1d)(5, a, b, k, kE));
    ASSERT_EQ(s.kind, problem_kind::rdft) << k;
    EXPECT_EQ(s.kinds, std::vector<int>{want}) << k;
    EXPECT_EQ(s.sz, (dims{{5, 1, 1}})) << k;
  }
  // Kinds move with their dimensions.
  const seen_problem &s3 = seen(VREK_X(plan_r2r_3d)(3, 4, 5, a, b, 1, 2, 3, kE));
  EXPECT_EQ(s3.kinds, (std::vector<int>{HC2R, DHT, REDFT00}));
  const VREK_X(r2r_kind) kinds[] = {7, 8};
  const VREK_X(guru_dim) gd[] = {{4, 1, 1}, {3, 4, 4}};
  const seen_problem &sg = seen(VREK_X(plan_guru_r2r)(2, gd, 0, nullptr, a, b, kinds, kE));
  // The problem holds the dimension with the larger stride first, although the caller gave it
  // second. Its kind must move with it: 8 (RODFT01) belongs to length 3 and 7 (RODFT00) to length
  // 4.
  EXPECT_EQ(sg.sz, (dims{{3, 4, 4}, {4, 1, 1}}));
  EXPECT_EQ(sg.kinds, (std::vector<int>{RODFT01, RODFT00}));
  const int n[] = {3, 4};
  // Real data, so nothing is doubled: input strides are 2 and 4 * 2 = 8, output strides 1 and 4.
  EXPECT_EQ(seen(VREK_X(plan_many_r2r)(2, n, 2, a, nullptr, 2, 1, b, nullptr, 1, 12, kinds, kE)).sz,
            (dims{{3, 8, 4}, {4, 2, 1}}));
  EXPECT_EQ(g_seen.vecsz, (dims{{2, 1, 12}}));
  EXPECT_EQ(seen(VREK_X(plan_r2r_2d)(3, 4, a, b, 0, 0, kE)).sz, (dims{{3, 4, 4}, {4, 1, 1}}));
}

TEST_F(Entries, RankZeroAndEmptyLoops) {
  // Rank 0 copies one element, or howmany of them.
  EXPECT_EQ(seen(VREK_X(plan_dft)(0, nullptr, a, b, -1, kE)).sz, dims{});
  EXPECT_EQ(g_seen.vecsz, dims{});
  EXPECT_EQ(
      seen(VREK_X(plan_many_dft)(0, nullptr, 5, a, nullptr, 1, 1, b, nullptr, 1, 3, -1, kE)).vecsz,
      (dims{{5, 2, 6}}));
  // An empty batch is an infinite loop tensor: planned, not refused.
  const int n[] = {8};
  EXPECT_TRUE(seen(VREK_X(plan_many_dft)(1, n, 0, a, nullptr, 1, 8, b, nullptr, 1, 8, -1, kE))
                  .vecsz_infinite);
  const VREK_X(guru_dim) g6[] = {{6, 1, 1}}, g5[] = {{5, 1, 1}};
  EXPECT_TRUE(seen(VREK_X(plan_guru_dft)(1, g6, RNK_MINFTY, nullptr, a, b, -1, kE)).vecsz_infinite);
  // A single zero length makes the whole batch empty, whatever the other loop lengths are. A zero
  // length in the transform itself is refused instead.
  const VREK_X(guru_dim) empty[] = {{4, 1, 1}, {0, 4, 4}};
  EXPECT_TRUE(seen(VREK_X(plan_guru_dft)(1, g5, 2, empty, a, b, -1, kE)).vecsz_infinite);
}

TEST_F(Entries, UnalignedMarksEveryPointerInVectorBuilds) {
  const int f = kE | VREK_UNALIGNED;
  const seen_problem &s = seen(VREK_X(plan_dft_1d)(8, a, b, -1, f));
  EXPECT_EQ(s.p[0], mk(a, f));
  EXPECT_EQ(s.p[1], mk(a + 1, f));
  EXPECT_EQ(s.p[2], mk(b, f));
  EXPECT_EQ(s.p[3], mk(b + 1, f));
  // Guards against the checks above passing for the wrong reason: in a SIMD build the mark must
  // really alter the pointer, and in other builds it must not.
  EXPECT_EQ(s.p[0] != a, VREK_SIMD != 0);
  const seen_problem &r = seen(VREK_X(plan_r2r_1d)(8, a, b, 0, f));
  EXPECT_EQ(r.p[0], mk(a, f));
  EXPECT_EQ(r.p[1], mk(b, f));
}

TEST_F(Entries, InvalidArgumentsPlanNothing) {
  const int n[] = {4, 4}, bad_n[] = {4, 0}, big[] = {65536, 65536};
  const int k[] = {0, 0};
  const VREK_X(guru_dim) gd[] = {{4, 1, 1}}, g0[] = {{0, 1, 1}}, gneg[] = {{-1, 1, 1}};
  // Each fails for its own reason. The stride of gbig is 2^30, which becomes 2^31 when doubled to
  // count reals; gfar is used for real data, where the stride fits but the offset of the last
  // element, 65535 * 65536, does not.
  const VREK_X(guru_dim) gbig[] = {{2, INT_MAX / 2 + 1, 1}}, gfar[] = {{65536, 65536, 1}};
  real *p = a;
  const std::function<VREK_X(plan)()> calls[] = {
      [&] { return VREK_X(plan_dft_1d)(0, p, p, -1, kE); },
      [&] { return VREK_X(plan_dft_2d)(4, -1, p, p, -1, kE); },
      [&] { return VREK_X(plan_dft)(-1, n, p, p, -1, kE); },
      [&] { return VREK_X(plan_dft)(RNK_MINFTY, n, p, p, -1, kE); },
      [&] {
        return VREK_X(plan_many_dft)(2, bad_n, 1, p, nullptr, 1, 1, p, nullptr, 1, 1, -1, kE);
      },
      [&] { return VREK_X(plan_many_dft)(2, n, -1, p, nullptr, 1, 1, p, nullptr, 1, 1, -1, kE); },
      [&] { return VREK_X(plan_guru_dft)(-1, gd, 0, nullptr, p, p, -1, kE); },
      [&] { return VREK_X(plan_guru_dft)(RNK_MINFTY, gd, 0, nullptr, p, p, -1, kE); },
      [&] { return VREK_X(plan_guru_dft)(1, g0, 0, nullptr, p, p, -1, kE); },
      [&] { return VREK_X(plan_guru_dft)(1, gd, -1, gd, p, p, -1, kE); },
      [&] { return VREK_X(plan_guru_dft)(1, gd, 1, gneg, p, p, -1, kE); },
      [&] { return VREK_X(plan_guru_split_dft)(1, g0, 0, nullptr, p, p, p, p, kE); },
      [&] { return VREK_X(plan_dft_r2c_1d)(0, p, p, kE); },
      [&] { return VREK_X(plan_dft_r2c_3d)(2, 2, 0, p, p, kE); },
      [&] { return VREK_X(plan_many_dft_r2c)(2, n, -3, p, nullptr, 1, 1, p, nullptr, 1, 1, kE); },
      [&] { return VREK_X(plan_guru_dft_r2c)(1, gd, -1, gd, p, p, kE); },
      [&] { return VREK_X(plan_guru_split_dft_r2c)(1, g0, 0, nullptr, p, p, p, kE); },
      [&] { return VREK_X(plan_dft_c2r_2d)(0, 4, p, p, kE); },
      [&] { return VREK_X(plan_many_dft_c2r)(-2, n, 1, p, nullptr, 1, 1, p, nullptr, 1, 1, kE); },
      [&] { return VREK_X(plan_guru_dft_c2r)(1, gneg, 0, nullptr, p, p, kE); },
      [&] { return VREK_X(plan_guru_split_dft_c2r)(1, gd, 1, gneg, p, p, p, kE); },
      [&] { return VREK_X(plan_r2r_1d)(-5, p, p, 0, kE); },
      [&] { return VREK_X(plan_r2r)(2, bad_n, p, p, k, kE); },
      [&] { return VREK_X(plan_many_r2r)(2, n, -1, p, nullptr, 1, 1, p, nullptr, 1, 1, k, kE); },
      [&] { return VREK_X(plan_guru_r2r)(1, g0, 0, nullptr, p, p, k, kE); },
      // Sizes, strides or offsets beyond int.
      [&] { return VREK_X(plan_dft_2d)(65536, 65536, p, p, -1, kE); },
      [&] {
        return VREK_X(plan_many_dft)(2, n, 1, p, nullptr, INT_MAX / 2 + 1, 1, p, nullptr, 1, 1, -1,
                                     kE);
      },
      [&] {
        // The stride and the size are small; the distance INT_MAX overflows once it is doubled to
        // reals.
        return VREK_X(plan_many_dft)(1, n, 2, p, nullptr, 1, INT_MAX, p, nullptr, 1, 1, -1, kE);
      },
      [&] { return VREK_X(plan_many_dft)(2, big, 1, p, nullptr, 1, 1, p, nullptr, 1, 1, -1, kE); },
      [&] { return VREK_X(plan_dft_r2c_1d)(INT_MAX, p, p, kE); },
      [&] {
        // Size, stride and distance each fit in an int, but the last transform would start at
        // 39999 * 60000 = 2399940000, above INT_MAX.
        return VREK_X(plan_many_r2r)(1, n, 40000, p, nullptr, 1, 60000, p, nullptr, 1, 1, k, kE);
      },
      [&] { return VREK_X(plan_guru_dft)(1, gbig, 0, nullptr, p, p, -1, kE); },
      [&] { return VREK_X(plan_guru_r2r)(1, gfar, 0, nullptr, p, p, k, kE); },
  };
  int i = 0;
  for (const auto &call : calls) {
    EXPECT_EQ(call(), nullptr) << "call " << i;
    // These calls do not go through seen(), so the count is not cleared between them. After one
    // wrongly offered problem every later call reports a failure too, and the lowest index is the
    // one to look at.
    EXPECT_EQ(g_seen.offers, 0) << "call " << i;
    ++i;
  }
  // The memo was not emptied between the calls either, so zero here shows that none of the
  // refusals left an entry in it.
  EXPECT_EQ(global_planner()->memo_count, 0u);
}

}  // namespace
