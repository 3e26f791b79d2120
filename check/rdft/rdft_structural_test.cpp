// The real-data structural solvers: each solver's own plan on the problems
// it is for, checked against the definition; the problems each refuses;
// and real-data transforms of every shape planned by a standard planner.
#include <gtest/gtest.h>

#include "check/rdft/real_check.h"
#include "rdft/solvers.h"

using namespace real_check;

namespace {

const char *const INDIRECT = VREK_XSTR(rdft_indirect_register);
const char *const RANK0 = VREK_XSTR(rdft_rank0_register);
const char *const VRANK_GEQ1 = VREK_XSTR(rdft_vrank_geq1_register);
const char *const NOP = VREK_XSTR(rdft_nop_register);
const char *const BUFFERED = VREK_XSTR(rdft_buffered_register);
const char *const RANK_GEQ2 = VREK_XSTR(rdft_rank_geq2_register);

// A planner with the standard configuration; make() asks one solver for a
// plan, its children planned by all of them.
class RdftStructural : public ::testing::Test {
 protected:
  void SetUp() override {
    plnr = planner_create();
    planner_configure(plnr);
  }
  void TearDown() override { planner_destroy(plnr); }

  plan *make(const char *name, int id, instance &inst, unsigned pflags = 0, unsigned bflags = 0) {
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = bflags;
    const solver *s = nullptr;
    for (unsigned i = 0; i < plnr->nsolvers; ++i)
      if (std::string(plnr->registry[i].reg_nam) == name && plnr->registry[i].reg_id == id)
        s = plnr->registry[i].slv;
    EXPECT_NE(s, nullptr) << name << " " << id;
    if (!s) return nullptr;
    problem_ptr p(inst.make_problem());
    return s->make_plan(p.get(), plnr).release();
  }

  planner *plnr = nullptr;
};

const std::vector<rdft_kind> F = {R2HC}, B = {HC2R};

}  // namespace

TEST_F(RdftStructural, PlansComputeTheTransform) {
  struct {
    const char *name;
    int id;
    layout l;
    unsigned bflags;
    const char *head;
  } cases[] = {
      {INDIRECT, 0, rdft_layout("before", {{64, 4, 1}}, {}, F), 0, "(rdft-indirect-before\n"},
      {INDIRECT, 1, rdft_layout("after", {{16, 1, 4}}, {{3, 100, 70}}, B), DESTROY_INPUT,
       "(rdft-indirect-after\n"},
      {RANK0, 0, rdft_layout("one real", {}, {}, F), 0, "(rdft-rank0-cpy1)"},
      {RANK0, 1, rdft_layout("vector", {}, {{7, 3, -2}}, F), 0, "(rdft-rank0-vec-x7)"},
      {RANK0, 1, rdft_layout("four", {}, {{4, 1, 1}}, F), 0, "(rdft-rank0-vec-x4)"},
      {RANK0, 2, rdft_layout("block", {}, {{5, 1, 1}}, F), 0, "(rdft-rank0-io1-memcpy-x5)"},
      {VRANK_GEQ1, 0, rdft_layout("first loop", {{8, 1, 1}}, {{3, 100, 100}, {4, 10, 12}}, F), 0,
       "(rdft-vrank>=1-x3/1\n"},
      {VRANK_GEQ1, 1, rdft_layout("last loop", {{6, 1, 1}}, {{3, 100, 100}, {4, 10, 10}}, B, true),
       0, "(rdft-vrank>=1-x4/-1\n"},
      {NOP, 0, rdft_layout("in place copy", {}, {{5, 3, 3}}, F, true), 0, "(rdft-nop)"},
      {NOP, 0, rdft_layout("no loop", {{4, 1, 1}}, {{0, 4, 4}}, F), 0, "(rdft-nop)"},
      {BUFFERED, 0, rdft_layout("poor output", {{64, 1, 3}}, {}, F), 0, "(rdft-buffered-64/1-0\n"},
      // 20 vectors in batches of 10 (a divisor of 20), 21 reals apart.
      {BUFFERED, 0, rdft_layout("in place", {{16, 1, 1}}, {{20, 16, 16}}, B, true), 0,
       "(rdft-buffered-16-x10/20-5\n"},
      {BUFFERED, 0, rdft_layout("rest", {{13, 1, 2}}, {{11, 13, 40}}, F), 0,
       "(rdft-buffered-13-x8/11-0\n"},
      {BUFFERED, 0, rdft_layout("skew", {{14, 1, 3}}, {{3, 14, 50}}, F), 0,
       "(rdft-buffered-14-x3/3-7\n"},
      // Each child carries the kinds of its dimensions.
      {RANK_GEQ2, 0, rdft_layout("2d", {{4, 8, 8}, {8, 1, 1}}, {}, {R2HC, HC2R}), 0,
       "(rdft-rank>=2/0\n"},
      {RANK_GEQ2, 0, rdft_layout("2d sorted", {{8, 1, 1}, {6, 8, 8}}, {{2, 48, 48}}, {HC2R, R2HC}),
       0, "(rdft-rank>=2/0\n"},
      {RANK_GEQ2, 2, rdft_layout("3d", rowmajor({4, 6, 5}, 1, 1), {}, {HC2R, R2HC, HC2R}, true), 0,
       "(rdft-rank>=2/-2\n"},
      {RANK_GEQ2, 1, rdft_layout("4d", rowmajor({2, 3, 4, 5}, 1, 1), {}, {R2HC, HC2R, R2HC, R2HC}),
       0, "(rdft-rank>=2/1\n"},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, c.id, inst, 0, c.bflags);
    ASSERT_NE(pln, nullptr) << c.l.name;
    EXPECT_EQ(printed(pln).rfind(c.head, 0), 0u) << printed(pln);
    check_run(pln, inst, c.bflags & DESTROY_INPUT);
    plan_destroy(pln);
  }
}

TEST_F(RdftStructural, CountsOfCopiesAndLoops) {
  instance copy(rdft_layout("copy", {}, {{5, 1, 1}}, F));
  for (int id : {1, 2}) {
    plan *pln = make(RANK0, id, copy);
    ASSERT_NE(pln, nullptr);
    EXPECT_EQ(pln->ops.other, 10);
    EXPECT_EQ(pln->ops.add + pln->ops.mul + pln->ops.fma, 0);
    plan_destroy(pln);
  }
  // r2hc_8 costs 20 adds and 2 multiplications; the inner loop is the
  // codelet's own.
  instance loop(rdft_layout("loop", {{8, 1, 1}}, {{3, 8, 8}, {2, 30, 30}}, F));
  plan *pln = make(VRANK_GEQ1, 1, loop);
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(pln->ops.add, 3 * 2 * 20);
  EXPECT_EQ(pln->ops.mul, 3 * 2 * 2);
  EXPECT_DOUBLE_EQ(pln->ops.other, 3.14159);
  plan_destroy(pln);
}

TEST_F(RdftStructural, Refusals) {
  const layout ip_equal = rdft_layout("", {{8, 1, 1}}, {{3, 8, 8}}, F, true);
  struct {
    const char *why;
    const char *name;
    int id;
    layout l;
    unsigned pflags, bflags;
  } cases[] = {
      {"in place, equal strides", INDIRECT, 0, ip_equal, 0, 0},
      {"in place, equal strides", INDIRECT, 1, ip_equal, 0, 0},
      {"after: input stride 4", INDIRECT, 1, rdft_layout("", {{16, 4, 1}}, {}, F), 0,
       DESTROY_INPUT},
      {"after needs DESTROY_INPUT", INDIRECT, 1, rdft_layout("", {{16, 1, 4}}, {}, F), 0, 0},
      {"before: output stride 4", INDIRECT, 0, rdft_layout("", {{16, 1, 4}}, {}, F), 0,
       DESTROY_INPUT},
      {"strides 2 and 1", INDIRECT, 0, rdft_layout("", {{16, 2, 1}}, {}, F), 0, DESTROY_INPUT},
      {"strides 2 and 1", INDIRECT, 1, rdft_layout("", {{16, 2, 1}}, {}, F), 0, DESTROY_INPUT},
      {"in place only", INDIRECT, 0, rdft_layout("", {{16, 4, 1}}, {}, F), INDIRECT_IN_PLACE_ONLY,
       0},
      {"copies never in place", RANK0, 1, rdft_layout("", {}, {{5, 1, 2}}, F, true), 0, 0},
      {"block copy needs unit strides", RANK0, 2, rdft_layout("", {}, {{5, 1, 2}}, F), 0, 0},
      {"one dimension of a loop", RANK0, 1, rdft_layout("", {}, {{5, 1, 1}, {3, 5, 50}}, F), 0, 0},
      {"one loop: only the first sibling", VRANK_GEQ1, 1,
       rdft_layout("", {{8, 1, 1}}, {{3, 8, 8}}, F), 0, 0},
      {"first dimension only", VRANK_GEQ1, 1,
       rdft_layout("", {{8, 1, 1}}, {{3, 8, 8}, {2, 30, 30}}, F), FIRST_VECTOR_DIM_ONLY, 0},
      {"pruned: a copy", VRANK_GEQ1, 0, rdft_layout("", {}, {{3, 8, 8}}, F), PRUNE_POOR, 0},
      {"pruned: loop inside the transform", VRANK_GEQ1, 0,
       rdft_layout("", {{4, 8, 8}, {4, 1, 1}}, {{2, 4, 4}}, {R2HC, R2HC}), PRUNE_POOR, 0},
      {"pruned: an even/odd kind", VRANK_GEQ1, 0,
       rdft_layout("", {{8, 1, 1}}, {{3, 8, 8}}, {REDFT10}), PRUNE_POOR, 0},
      // In place, a turn writing at output stride 3 would overwrite the
      // next turn's second input, 2 reals on.
      {"in place turns overlap", VRANK_GEQ1, 0, rdft_layout("", {{2, 1, 3}}, {{2, 2, 2}}, F, true),
       0, 0},
      {"unequal copy in place", NOP, 0, rdft_layout("", {}, {{5, 1, 2}}, F, true), 0, 0},
      {"a transform", NOP, 0, rdft_layout("", {{4, 1, 1}}, {}, F, true), 0, 0},
      {"NO_BUFFERING", BUFFERED, 0, rdft_layout("", {{64, 1, 3}}, {}, F), NO_BUFFERING, 0},
      {"unit output stride", BUFFERED, 0, rdft_layout("", {{64, 1, 1}}, {}, F), 0, 0},
      {"negative output stride", BUFFERED, 0, rdft_layout("", {{64, 1, -3}}, {}, F), 0, 0},
      {"pruned: out of place", BUFFERED, 0, rdft_layout("", {{64, 1, 3}}, {}, F), PRUNE_POOR, 0},
      {"in place, strides differ, batches", BUFFERED, 0,
       rdft_layout("", {{4, 1, 2}}, {{20, 9, 9}}, F, true), 0, 0},
      {"rank 1", RANK_GEQ2, 0, rdft_layout("", {{8, 1, 1}}, {}, F), 0, 0},
      {"rank 2: one split", RANK_GEQ2, 1, rdft_layout("", rowmajor({4, 4}, 1, 1), {}, {R2HC, R2HC}),
       0, 0},
      {"first split only", RANK_GEQ2, 2,
       rdft_layout("", rowmajor({2, 3, 4}, 1, 1), {}, {R2HC, R2HC, R2HC}), FIRST_SPLIT_ONLY, 0},
      {"pruned: loop outside the transform", RANK_GEQ2, 0,
       rdft_layout("", rowmajor({4, 4}, 1, 1), {{3, 16, 16}}, {R2HC, R2HC}), PRUNE_POOR, 0},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, c.id, inst, c.pflags, c.bflags);
    EXPECT_EQ(pln, nullptr) << c.why << ": " << (pln ? printed(pln) : "");
    plan_destroy(pln);
  }
  // The pruned pass keeps a loop over an r2hc transform, and a rank split
  // whose loop has the infinite rank.
  instance r2hc_loop(rdft_layout("", {{8, 1, 1}}, {{3, 8, 8}}, F));
  plan *pln = make(VRANK_GEQ1, 0, r2hc_loop, PRUNE_POOR);
  EXPECT_NE(pln, nullptr);
  plan_destroy(pln);
  instance empty(rdft_layout("", rowmajor({4, 4}, 1, 1), {{0, 16, 16}}, {R2HC, R2HC}));
  pln = make(RANK_GEQ2, 0, empty, PRUNE_POOR);
  EXPECT_NE(pln, nullptr);
  plan_destroy(pln);
}

// Real-data transforms of every shape through a standard planner, planned
// by estimate and by measurement.
TEST_F(RdftStructural, StandardPlannerPlansEveryShape) {
  const std::vector<layout> cases = {
      rdft_layout("k8", {{8, 1, 1}}, {}, F),
      rdft_layout("k16b", {{16, 1, 1}}, {}, B),
      rdft_layout("k128", {{128, 1, 1}}, {}, F),
      rdft_layout("k64b:-1:2", {{64, -1, 2}}, {}, B),
      rdft_layout("k64:4:1", {{64, 4, 1}}, {}, F),
      rdft_layout("k32:1:4", {{32, 1, 4}}, {}, F),
      rdft_layout("k64:1:3", {{64, 1, 3}}, {}, F),
      rdft_layout("k8*5", {{8, 1, 1}}, {{5, 8, 8}}, F),
      rdft_layout("k15bv3", {{15, 3, 3}}, {{3, 1, 1}}, B),
      rdft_layout("ik16*4", {{16, 1, 1}}, {{4, 16, 16}}, F, true),
      rdft_layout("ik12b*3:-12", {{12, 1, 1}}, {{3, -12, -12}}, B, true),
      rdft_layout("k13*3x2", {{13, 1, 1}}, {{3, 13, 13}, {2, 39, 40}}, F),
      rdft_layout("k8x8", rowmajor({8, 8}, 1, 1), {}, {R2HC, R2HC}),
      rdft_layout("k6bx4", rowmajor({6, 4}, 1, 1), {}, {HC2R, R2HC}),
      rdft_layout("ik4x4x4", rowmajor({4, 4, 4}, 1, 1), {}, {R2HC, HC2R, R2HC}, true),
      rdft_layout("k8x6 transposed", {{8, 1, 6}, {6, 8, 1}}, {}, {HC2R, R2HC}),
      rdft_layout("k5x3x2x4*2", rowmajor({5, 3, 2, 4}, 1, 1), {{2, 120, 120}},
                  {R2HC, R2HC, HC2R, R2HC}),
      rdft_layout("k1*8", {}, {{8, 1, 1}}, F),
      rdft_layout("k1*8:2:3", {}, {{8, 2, 3}}, F),
      rdft_layout("ik1*8", {}, {{8, 1, 1}}, F, true),
      rdft_layout("k2b", {{2, 1, 1}}, {}, B),
      rdft_layout("ik2:1:3*2:2:2", {{2, 1, 3}}, {{2, 2, 2}}, F, true),
  };
  for (unsigned flags : {unsigned(VREK_ESTIMATE), unsigned(VREK_MEASURE), unsigned(VREK_PATIENT)})
    for (const layout &l : cases) {
      instance inst(l);
      planner_map_flags(plnr, flags);
      problem_ptr p(inst.make_problem());
      plan *pln = planner_make_plan(plnr, p.get()).release();
      ASSERT_NE(pln, nullptr) << l.name;
      check_run(pln, inst, false);
      plan_destroy(pln);
    }
}
