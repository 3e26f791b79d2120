/*
 * Asks one named solver at a time for a plan and checks its printed form, its result, its costs,
 * or that it refuses the problem. The planner is filled from a small table, so the children of a
 * plan come from those solvers alone. A layout becomes an instance with its arrays, the fixture
 * turns that into a problem under the given flags, and the test inspects, runs and destroys the
 * plan it gets back. The planner's flags are shared state, set before a request and open to change
 * by the solver.
 */
#include "check/dft/dft_check.h"

#include "dft/solvers.h"
#include "dft/kind_desc.h"

using namespace dft_check;

namespace {

// The copying, splitting and looping solvers leave the transform itself to a child, and the naive
// solver is there to supply it, as in the (test-naive-8) printed under dft-indirect-before. The
// closing entry marks the end for solver_table_exec.
const solver_table_entry structural_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_indirect_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank0_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank_geq2_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_vrank_geq1_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_nop_register)),
    {naive_register, "test_naive"},
    VREK_SOLVER_TABLE_END,
};

// One registering function can add several solvers, and the id tells them apart: for RANK0, ids 0
// to 4 print as cpy1, vec and the three memcpy forms io1, io2r and io2i.
const char *const INDIRECT = VREK_XSTR(dft_indirect_register);
const char *const RANK0 = VREK_XSTR(dft_rank0_register);
const char *const RANK_GEQ2 = VREK_XSTR(dft_rank_geq2_register);
const char *const VRANK_GEQ1 = VREK_XSTR(dft_vrank_geq1_register);
const char *const NOP = VREK_XSTR(dft_nop_register);

class Structural : public ::testing::Test {
 protected:
  void SetUp() override {
    plnr = planner_create();
    solver_table_exec(structural_table, plnr);
  }
  void TearDown() override { planner_destroy(plnr); }

  // The solver's plan for the layout under the given flags, or null.
  plan *make(const char *name, int id, instance &inst, unsigned pflags = 0, uint32_t bflags = 0,
             int nthr = 1) {
    // Flags and thread count are overwritten, not added to. A solver may leave bits set, as
    // dft-indirect does with NO_BUFFERING, and a table row with two threads would otherwise affect
    // the next one.
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = bflags;
    plnr->nthr = nthr;
    problem *p = inst.make_problem();
    plan *pln = find_solver(plnr, name, id)->make_plan(p, plnr).release();
    // The problem is gone before a test runs the plan, so a plan must not keep a reference to it.
    // The plan itself now belongs to the caller.
    problem_destroy(p);
    return pln;
  }

  planner *plnr = nullptr;
};

}  // namespace

TEST_F(Structural, PlansComputeTheTransform) {
  // For RANK_GEQ2 and VRANK_GEQ1 the printed number is a preference, not the id: ids 0, 1, 2 of
  // the first print 0, 1, -2, and ids 0, 1 of the second print 1, -1. With loops of 3 and 4,
  // preference 1 takes the loop of 3 and -1 that of 4.
  struct {
    const char *name;
    int id;
    layout l;
    uint32_t bflags;
    const char *head;
  } cases[] = {
      {INDIRECT, 0, interleaved({{8, 16, 1}}, {}, false), 0, "(dft-indirect-before\n"},
      {INDIRECT, 1, interleaved({{8, 1, 16}}, {{3, 200, 300}}, false), DESTROY_INPUT,
       "(dft-indirect-after\n"},
      {RANK0, 0, interleaved({}, {}, false), 0, "(dft-rank0-cpy1)"},
      {RANK0, 1, interleaved({}, {{5, 1, 1}}, false), 0, "(dft-rank0-vec-x5)"},
      {RANK0, 1, interleaved({}, {{4, 3, -2}}, false), 0, "(dft-rank0-vec-x4)"},
      // The output real part aliases the input imaginary part.
      {RANK0, 1, {{}, {{3, 3, 3}}, 0, 1, 1, 2, true}, 0, "(dft-rank0-vec-x3)"},
      {RANK0, 2, split({}, {{5, 1, 1}}, 8), 0, "(dft-rank0-io1-memcpy-x5)"},
      {RANK0, 3, interleaved({}, {{5, 1, 1}}, false), 0, "(dft-rank0-io2r-memcpy-x5)"},
      {RANK0, 4, {{}, {{5, 2, 2}}, 1, 0, 1, 0, false}, 0, "(dft-rank0-io2i-memcpy-x5)"},
      {RANK_GEQ2, 0, interleaved({{4, 6, 6}, {6, 1, 1}}, {}, false), 0, "(dft-rank>=2/0\n"},
      {RANK_GEQ2, 0, interleaved({{4, 6, 1}, {6, 1, 4}}, {{2, 24, 24}}, false), 0,
       "(dft-rank>=2/0\n"},
      {RANK_GEQ2, 2, interleaved({{2, 12, 12}, {3, 4, 4}, {4, 1, 1}}, {}, true), 0,
       "(dft-rank>=2/-2\n"},
      {RANK_GEQ2, 1, interleaved({{2, 60, 60}, {3, 20, 20}, {4, 5, 5}, {5, 1, 1}}, {}, false), 0,
       "(dft-rank>=2/1\n"},
      {VRANK_GEQ1, 0, interleaved({{6, 1, 1}}, {{3, 100, 100}, {4, 10, 10}}, false), 0,
       "(dft-vrank>=1-x3/1\n"},
      {VRANK_GEQ1, 1, interleaved({{6, 1, 1}}, {{3, 100, 100}, {4, 10, 10}}, true), 0,
       "(dft-vrank>=1-x4/-1\n"},
      {VRANK_GEQ1, 0, interleaved({{5, 1, 7}}, {{3, 5, 1}}, false), 0, "(dft-vrank>=1-x3/1\n"},
      // Loops around a copy whose turns write closer together than its
      // elements do: the copy takes the turns a block at a time, whole
      // blocks and a ragged last one, with strides of either sign.
      {VRANK_GEQ1, 0, interleaved({}, {{8, 70, 1}, {64, 1, 8}}, false), 0,
       "(dft-vrank>=1-x8/1\n  (dft-rank0-vec-x64))"},
      {VRANK_GEQ1, 0, interleaved({}, {{11, 37, 1}, {13, 1, -11}}, false), 0,
       "(dft-vrank>=1-x11/1\n  (dft-rank0-vec-x13))"},
      {VRANK_GEQ1, 1, interleaved({}, {{11, 37, 1}, {13, 1, -11}}, false), 0,
       "(dft-vrank>=1-x13/-1\n  (dft-rank0-vec-x11))"},
      {VRANK_GEQ1, 0, split({}, {{3, 9, -1}, {9, 1, 3}}, 200), 0,
       "(dft-vrank>=1-x3/1\n  (dft-rank0-vec-x9))"},
      {NOP, 0, interleaved({}, {{5, 3, 3}}, true), 0, "(dft-nop)"},
      {NOP, 0, interleaved({{4, 1, 1}}, {{0, 4, 4}}, false), 0, "(dft-nop)"},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, c.id, inst, 0, c.bflags);
    ASSERT_NE(pln, nullptr) << c.head;
    EXPECT_EQ(print_plan(pln).rfind(c.head, 0), 0u) << print_plan(pln);
    run(pln, inst);
    // With a loop of length 0 there are no outputs to compare; the plan is still run, which checks
    // that it copes with having nothing to do.
    if (c.l.vecsz.empty() || c.l.vecsz[0].n > 0) {
      EXPECT_LE(inst.error(), tolerance()) << c.head;
    }
    plan_destroy(pln);
  }
}

// A loop around a copy whose output overlaps its input keeps the order of
// the turns: the result is that of one turn after another, element by
// element, even where the copy would otherwise take the turns in blocks.
TEST_F(Structural, LoopAroundACopyOntoItsOwnInputKeepsTheOrder) {
  // One buffer; element (i, k) of the input is element (i - 1, k + 1) of
  // the output, so taking the turns in blocks would change what is read.
  const layout l = {{}, {{5, 2, 2}, {7, 12, 12}}, 0, 1, 10, 11, true};
  for (int id : {0, 1}) {
    instance inst(l);
    plan *pln = make(VRANK_GEQ1, id, inst);
    ASSERT_NE(pln, nullptr);
    const std::string text = print_plan(pln);
    // The loop dimension is the one whose length the plan prints.
    const bool loop_first = text.rfind("(dft-vrank>=1-x5/", 0) == 0;
    // Which of the two loops the plan takes is not prescribed, so the expected order is derived
    // from the printed length. The lengths 5 and 7 differ so that the text can tell them apart.
    ASSERT_TRUE(loop_first || text.rfind("(dft-vrank>=1-x7/", 0) == 0) << text;
    const tensor_dim turn = l.vecsz[loop_first ? 0 : 1], elem = l.vecsz[loop_first ? 1 : 0];
    std::vector<real> want = inst.in;
    real *w = want.data() + inst.base_in;
    // The order matters at offset 12, for example. With turns over the length 5, turn 0 reads it
    // at k = 1, and turn 1 writes it at k = 0, as 10 + 2 = 12, so the old value is moved on.
    // Taking k = 0 for several turns first would overwrite it before it is read.
    for (int i = 0; i < turn.n; ++i)
      for (int k = 0; k < elem.n; ++k) {
        const std::ptrdiff_t x = i * turn.is + k * elem.is, y = i * turn.os + k * elem.os;
        const real r = w[l.ri + x], m = w[l.ii + x];
        w[l.ro + y] = r;
        w[l.io + y] = m;
      }
    run(pln, inst);
    for (std::size_t j = 0; j < want.size(); ++j) {
      // Cells expected to hold NaN are skipped, because NaN compares unequal even to itself. The
      // others must match exactly, since a copy does no arithmetic.
      if (!std::isnan(want[j])) {
        EXPECT_EQ(inst.in[j], want[j]) << text << " at " << j;
      }
    }
    plan_destroy(pln);
  }
}

TEST_F(Structural, Refusals) {
  const layout oop_before = interleaved({{8, 16, 1}}, {}, false);
  const layout oop_after = interleaved({{8, 1, 16}}, {}, false);
  const layout ip_equal = interleaved({{8, 1, 1}}, {{3, 8, 8}}, true);
  const layout ip_rank0_transposing = interleaved({}, {{4, 1, 4}, {4, 4, 1}}, true);
  const layout oop_rank0 = interleaved({}, {{5, 1, 1}}, false);
  // A preference that would pick the same split as an earlier one is refused, so one plan is not
  // tried twice. Rank 2 therefore plans with id 0 alone and rank 3 with ids 0 and 2, while id 1
  // plans for the rank 4 shape in PlansComputeTheTransform.
  const layout rank2 = interleaved({{4, 4, 4}, {4, 1, 1}}, {}, false);
  const layout rank3 = interleaved({{2, 12, 12}, {3, 4, 4}, {4, 1, 1}}, {}, false);
  const layout loops2 = interleaved({{6, 1, 1}}, {{3, 100, 100}, {4, 10, 10}}, false);
  const layout loop1 = interleaved({{6, 1, 1}}, {{3, 10, 10}}, false);
  struct {
    const char *why;
    const char *name;
    int id;
    layout l;
    unsigned pflags;
    uint32_t bflags;
    int nthr;
  } cases[] = {
      {"after needs DESTROY_INPUT", INDIRECT, 1, oop_after, 0, 0, 1},
      {"before needs poor input strides", INDIRECT, 0, oop_after, 0, DESTROY_INPUT, 1},
      {"after needs poor output strides", INDIRECT, 1, oop_before, 0, DESTROY_INPUT, 1},
      {"in place only", INDIRECT, 0, oop_before, INDIRECT_IN_PLACE_ONLY, 0, 1},
      {"in place, equal strides", INDIRECT, 0, ip_equal, 0, 0, 1},
      {"in place, equal strides", INDIRECT, 1, ip_equal, 0, DESTROY_INPUT, 1},
      {"no loop elements", INDIRECT, 0, interleaved({{8, 16, 1}}, {{0, 1, 1}}, false), 0, 0, 1},
      {"transposing copy: not rank0", RANK0, 1, ip_rank0_transposing, 0, 0, 1},
      {"transposing copy: not nop", NOP, 0, ip_rank0_transposing, 0, 0, 1},
      {"rank0 never in place", RANK0, 1, interleaved({}, {{5, 1, 1}}, true), 0, 0, 1},
      {"cpy1 has no loop", RANK0, 0, oop_rank0, 0, 0, 1},
      {"io1 needs unit strides", RANK0, 2, oop_rank0, 0, 0, 1},
      {"io2r needs interleaving", RANK0, 3, split({}, {{5, 2, 2}}, 16), 0, 0, 1},
      {"io2i needs exchanged interleaving", RANK0, 4, oop_rank0, 0, 0, 1},
      {"rank0 needs rank-0 sz", RANK0, 1, loop1, 0, 0, 1},
      {"rank 2: only preference 0", RANK_GEQ2, 1, rank2, 0, 0, 1},
      {"rank 2: only preference 0", RANK_GEQ2, 2, rank2, 0, 0, 1},
      {"rank 3: preference 1 picks as 0", RANK_GEQ2, 1, rank3, 0, 0, 1},
      {"first split only", RANK_GEQ2, 2, rank3, FIRST_SPLIT_ONLY, 0, 1},
      {"loop steps over the transform", RANK_GEQ2, 0,
       interleaved({{4, 4, 4}, {4, 1, 1}}, {{2, 64, 64}}, false), PRUNE_POOR, 0, 1},
      {"rank 1", RANK_GEQ2, 0, loop1, 0, 0, 1},
      {"one loop: -1 picks as 1", VRANK_GEQ1, 1, loop1, 0, 0, 1},
      {"first vector dim only", VRANK_GEQ1, 1, loops2, FIRST_VECTOR_DIM_ONLY, 0, 1},
      {"in place, unequal loop strides", VRANK_GEQ1, 0,
       interleaved({{6, 1, 1}}, {{3, 10, 12}}, true), 0, 0, 1},
      {"no loop", VRANK_GEQ1, 0, rank2, 0, 0, 1},
      {"no loop elements", VRANK_GEQ1, 0, interleaved({{6, 1, 1}}, {{0, 8, 8}}, false), 0, 0, 1},
      {"poor: plain copy", VRANK_GEQ1, 0, oop_rank0, PRUNE_POOR, 0, 1},
      {"poor: loop inside the transform", VRANK_GEQ1, 0,
       interleaved({{4, 8, 8}, {4, 1, 1}}, {{2, 4, 4}}, false), PRUNE_POOR, 0, 1},
      {"poor: unthreaded", VRANK_GEQ1, 0, loop1, PRUNE_POOR | PRUNE_UNTHREADED, 0, 2},
      {"nop: out of place copy", NOP, 0, oop_rank0, 0, 0, 1},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, c.id, inst, c.pflags, c.bflags, c.nthr);
    EXPECT_EQ(pln, nullptr) << c.why << ": " << print_plan(pln);
    plan_destroy(pln);
  }
}

// In place, a loop of equal strides around a transform whose strides
// differ: planned only when no turn writes where a later turn reads (and,
// for turns run at once, where any other turn reads).  A plan must then
// compute the transform.
TEST_F(Structural, InPlaceLoopsAroundUnequalStrides) {
  // In complex elements, turn t of {2, 1, -1} with step 2 reads 2t and 2t + 1 and writes 2t and 2t
  // - 1. Turn 1 writes 1, which turn 0 has already read: right in order, wrong at once. With step
  // -2, turn 0 writes -1, which turn 1 has yet to read, so neither way works. With {3, -4, 4} and
  // step 2, turn 0 touches multiples of 4 and turn 1 lies 2 beyond them, so they cannot meet.
  struct {
    const char *why;
    layout l;
    bool ordered, at_once;  // whether the loop is usable each way
  } cases[] = {
      {"every stride equal", interleaved({{8, 1, 1}}, {{3, 8, 8}}, true), true, true},
      {"turn 0 writes what turn 1 reads", interleaved({{2, 1, -1}}, {{2, -2, -2}}, true), false,
       false},
      {"the step passes all a turn touches", interleaved({{4, 1, -1}}, {{3, 8, 8}}, true), true,
       true},
      {"writes fall only behind the loop", interleaved({{2, 1, -1}}, {{3, 2, 2}}, true), true,
       false},
      {"turns interleave, never meet", interleaved({{3, -4, 4}}, {{2, 2, 2}}, true), true, true},
      {"split parts apart, writes behind",
       {{{2, 1, -1}}, {{3, 2, 2}}, 0, 64, 0, 64, true},
       true,
       false},
      {"split parts apart, writes ahead",
       {{{2, -1, 1}}, {{3, 2, 2}}, 0, 64, 0, 64, true},
       false,
       false},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    problem *p = inst.make_problem();
    // The rule is asked directly about turns run at once, the stricter of the two uses; the use in
    // order is judged below by whether VRANK_GEQ1 gives a plan.
    EXPECT_EQ(dft_kind_desc::loop_dim_in_place(static_cast<const dft_problem *>(p), 0, false),
              c.at_once)
        << c.why;
    problem_destroy(p);
    plan *pln = make(VRANK_GEQ1, 0, inst);
    EXPECT_EQ(pln != nullptr, c.ordered) << c.why << ": " << print_plan(pln);
    if (pln) {
      run(pln, inst);
      EXPECT_LE(inst.error(), tolerance()) << c.why;
    }
    plan_destroy(pln);
  }
}

// PRUNE_POOR and PRUNE_UNTHREADED together refuse the loop of 3 when there are two threads, as
// Refusals shows; either of them alone leaves it planned.
TEST_F(Structural, FlagsThatDoNotRefuse) {
  // The same shapes are accepted without the refusing flag, or with flags
  // that concern other solvers.
  struct {
    const char *name;
    int id;
    layout l;
    unsigned pflags;
    int nthr;
  } cases[] = {
      {RANK_GEQ2, 0, interleaved({{4, 4, 4}, {4, 1, 1}}, {{2, 64, 64}}, false), 0, 1},
      {RANK_GEQ2, 0, interleaved({{2, 12, 12}, {3, 4, 4}, {4, 1, 1}}, {}, false), FIRST_SPLIT_ONLY,
       1},
      {VRANK_GEQ1, 0, interleaved({{6, 1, 1}}, {{3, 10, 10}}, false), PRUNE_POOR, 2},
      {VRANK_GEQ1, 0, interleaved({{6, 1, 1}}, {{3, 10, 10}}, false), PRUNE_UNTHREADED, 2},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, c.id, inst, c.pflags, 0, c.nthr);
    EXPECT_NE(pln, nullptr) << c.name << " " << c.id;
    plan_destroy(pln);
  }
}

TEST_F(Structural, IndirectSetsNoBufferingAndPrintsTransformFirst) {
  instance inst(interleaved({{8, 16, 1}}, {}, false));
  plan *pln = make(INDIRECT, 0, inst);
  ASSERT_NE(pln, nullptr);
  // make starts the request without NO_BUFFERING, so the bit found here was set during make_plan
  // and is not taken back afterwards.
  EXPECT_TRUE(plnr->planner_flags & NO_BUFFERING);
  EXPECT_EQ(print_plan(pln), "(dft-indirect-before\n  (test-naive-8)\n  (dft-rank0-vec-x8))");
  plan_destroy(pln);
}

TEST_F(Structural, OperationCountsAndCost) {
  // The child (6 points, a loop of 3) has two candidates, so the planner
  // costs it: the naive leaf wins with its estimate.
  instance inst(interleaved({{6, 1, 1}}, {{4, 100, 100}, {3, 10, 10}}, false));
  plan *pln = make(VRANK_GEQ1, 0, inst);
  ASSERT_NE(pln, nullptr);
  // One turn costs the child 1e6 * 6 * 6 * 3 = 108000000 additions, and the plan runs it four
  // times, which makes 432000000.
  const double child_add = 1e6 * 6 * 6 * 3;
  EXPECT_EQ(pln->ops.add, 4 * child_add);
  EXPECT_EQ(pln->ops.other, 3.14159);
  // The cost equals the additions alone: the 3.14159 counted under other does not enter it.
  EXPECT_EQ(pln->cost, 4 * child_add);
  plan_destroy(pln);

  instance copy(interleaved({}, {{5, 1, 1}}, false));
  plan *cp = make(RANK0, 3, copy);
  ASSERT_NE(cp, nullptr);
  // Five complex elements are ten reals, counted at two operations apiece.
  EXPECT_EQ(cp->ops.other, 20.0);
  EXPECT_EQ(cp->ops.add + cp->ops.mul + cp->ops.fma, 0.0);
  plan_destroy(cp);
}
