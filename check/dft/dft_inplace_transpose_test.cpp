// The in-place transpose solvers: each way of transposing against the
// permutation the loop tensor describes, and what they refuse.
#include "check/dft/complex_planner.h"

using namespace complex_planner;

namespace {

// find_solver() looks solvers up by the text of their register function's name, hence the
// conversion to strings.
const char *const VRANK2 = VREK_XSTR(dft_vrank2_transpose_register);
const char *const VRANK3 = VREK_XSTR(dft_vrank3_transpose_register);

class Transpose : public ::testing::Test {
 protected:
  void SetUp() override { plnr = complex_planner_create(); }
  void TearDown() override { planner_destroy(plnr); }

  // Asks one solver directly, so null means that it refused. With ESTIMATE set, planning leaves
  // the matrix as filled, and run() can follow without a refill.
  plan *make(const char *name, instance &inst, unsigned pflags = 0) {
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = 0;
    problem *p = inst.make_problem();
    plan *pln = find_solver(plnr, name, 0)->make_plan(p, plnr).release();
    problem_destroy(p);
    return pln;
  }

  planner *plnr = nullptr;
};

// The contiguous n x m matrix of complex values, transposed in place.
layout matrix(int n, int m) { return interleaved({}, {{n, m, 1}, {m, 1, n}}, true); }
// The same with the interleaved parts exchanged.
layout matrix_backward(int n, int m) {
  // Written out in reals, because interleaved() would place the real part first. Here the real
  // parts start at 1 and the imaginary parts at 0.
  return {{}, {{n, 2 * m, 2}, {m, 2, 2 * n}}, 1, 0, 1, 0, true};
}
// The contiguous n x m matrix of tuples of vl interleaved complex values.
layout tuples(int n, int m, int vl, bool exchanged = false) {
  // Reals in one tuple, the unit that moves as a whole. For 4 x 6 tuples of 3 values t is 6: input
  // rows are 36 reals apart, output rows 24.
  const int t = 2 * vl;
  const int re = exchanged ? 1 : 0;
  return {{}, {{n, m * t, t}, {m, t, n * t}, {vl, 2, 2}}, re, 1 - re, re, 1 - re, true};
}

}  // namespace

TEST_F(Transpose, EachWayMatchesThePermutation) {
  struct {
    const char *name;
    layout l;
    const char *print;
    // Expected count of other operations. A square of side n costs 8 for each of its n(n - 1) / 2
    // exchanged pairs: 24 for side 3 and 80 for side 5. Tuples multiply the cost of the plain
    // matrix by their length, so 4 x 6 goes from 80 to 240 with three values.
    double other;
  } cases[] = {
      {VRANK2, matrix(3, 3), "(dft-transpose-3x3)", 24},  // swaps
      {VRANK2, matrix(4, 4), "(dft-transpose-4x4)", 48},  // square blocks
      {VRANK2, matrix(4, 6), "(dft-transpose-4x6)", 80},  // gcd 2: three passes
      {VRANK2, matrix(6, 4), "(dft-transpose-6x4)", 72},
      {VRANK2, matrix(3, 4), "(dft-transpose-3x4)", 36},  // gcd 1
      {VRANK2, matrix_backward(4, 6), "(dft-transpose-4x6)", 80},
      {VRANK2, matrix(1000, 999), "(dft-transpose-1000x999)", 4.0 * 1000 * 998},  // cycles
      {VRANK2, matrix_backward(300, 257), "(dft-transpose-300x257)", 4.0 * 300 * 256},
      // Square but not contiguous: rows 8 values apart.
      {VRANK2, interleaved({}, {{5, 8, 1}, {5, 1, 8}}, true), "(dft-transpose-5x5)", 80},
      {VRANK2, {{}, {{4, 4, 1}, {4, 1, 4}}, 0, 100, 0, 100, true}, "(dft-transpose-4x4)", 48},
      {VRANK3, tuples(4, 6, 3), "(dft-transpose-4x6-x3)", 240},
      {VRANK3, tuples(4, 6, 3, true), "(dft-transpose-4x6-x3)", 240},
      {VRANK3, tuples(4, 4, 3), "(dft-transpose-4x4-x3)", 144},
      {VRANK3, tuples(300, 257, 2), "(dft-transpose-300x257-x2)", 8.0 * 300 * 256},
      // The pair (1, 2) transposes; the tuple dimension is the outer one.
      {VRANK3,
       {{}, {{2, 100, 100}, {3, 6, 2}, {3, 2, 6}}, 0, 1, 0, 1, true},
       "(dft-transpose-3x3-x2)",
       48},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, inst);
    ASSERT_NE(pln, nullptr) << c.print;
    EXPECT_EQ(print_plan(pln), c.print);
    EXPECT_EQ(pln->ops.other, c.other) << c.print;
    EXPECT_EQ(pln->ops.add + pln->ops.mul + pln->ops.fma, 0);
    run(pln, inst);
    // With no transform dimensions the naive reference reduces to copying each input value to its
    // output place. Values are only moved, never computed, so the error must be exactly zero. A
    // NaN picked up from a gap between rows fails the comparison as well.
    EXPECT_EQ(inst.error(), 0) << c.print;
    plan_destroy(pln);
  }
}

TEST_F(Transpose, TheSquareOnesRunInThePrunedPass) {
  for (const layout &l : {matrix(4, 4), tuples(4, 4, 3)}) {
    instance inst(l);
    // Two loops are a plain matrix and three a matrix of tuples, and each solver takes only its
    // own kind.
    plan *pln = make(l.vecsz.size() == 2 ? VRANK2 : VRANK3, inst, PRUNE_POOR);
    EXPECT_NE(pln, nullptr);
    plan_destroy(pln);
  }
}

TEST_F(Transpose, Refusals) {
  // Several rows sit next to an accepted layout. The last one is tuples(4, 6, 3) with the tuple's
  // output stride changed from 2 to 4. The one with the tuples outermost is accepted above without
  // PRUNE_POOR, and split arrays are accepted above when the matrix is square.
  struct {
    const char *why;
    const char *name;
    layout l;
    unsigned pflags;
  } cases[] = {
      {"pruned pass: not square", VRANK2, matrix(4, 6), PRUNE_POOR},
      {"out of place", VRANK2, interleaved({}, {{4, 4, 1}, {4, 1, 4}}, false), 0},
      {"a transform", VRANK2, interleaved({{2, 16, 16}}, {{4, 4, 1}, {4, 1, 4}}, true), 0},
      {"not a transposition", VRANK2, interleaved({}, {{4, 4, 1}, {4, 1, 1}}, true), 0},
      {"split arrays, not square", VRANK2, {{}, {{4, 6, 1}, {6, 1, 4}}, 0, 100, 0, 100, true}, 0},
      {"three loops", VRANK2, tuples(4, 6, 3), 0},
      {"two loops", VRANK3, matrix(4, 6), 0},
      {"pruned pass: not square", VRANK3, tuples(4, 6, 3), PRUNE_POOR},
      {"pruned pass: tuples outermost",
       VRANK3,
       {{}, {{2, 100, 100}, {3, 6, 2}, {3, 2, 6}}, 0, 1, 0, 1, true},
       PRUNE_POOR},
      {"tuple strides differ",
       VRANK3,
       {{}, {{4, 36, 6}, {6, 6, 24}, {3, 2, 4}}, 0, 1, 0, 1, true},
       0},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, inst, c.pflags);
    EXPECT_EQ(pln, nullptr) << c.why << ": " << print_plan(pln);
    plan_destroy(pln);
  }
}

TEST_F(Transpose, ThePlannerSolvesInPlaceBatches) {
  // Sides of length 1 leave nothing to move, and a tuple of one value is a
  // single element.
  struct {
    // matrix(1, 5) has loops (1, 10, 2) and (5, 2, 2) in reals: the only loop longer than 1 has
    // equal strides, so each value is already in place.
    layout l;
    const char *print;
  } cases[] = {
      {matrix(1, 5), "(dft-nop)"},           {matrix(5, 1), "(dft-nop)"},
      {tuples(1, 6, 3), "(dft-nop)"},        {tuples(4, 6, 1), "(dft-transpose-4x6)"},
      {matrix(6, 6), "(dft-transpose-6x6)"}, {tuples(5, 3, 2), nullptr},
  };
  for (auto &c : cases) {
    for (unsigned flags : {VREK_ESTIMATE, VREK_MEASURE}) {
      instance inst(c.l);
      plan *pln = plan_instance(plnr, inst, flags);
      ASSERT_NE(pln, nullptr);
      // The plan's text is compared only when estimating, since a measured choice depends on
      // timings. The row with a null text leaves the choice open in both modes and checks just the
      // result.
      if (c.print && flags == VREK_ESTIMATE) {
        EXPECT_EQ(print_plan(pln), c.print);
      }
      run(pln, inst);
      EXPECT_EQ(inst.error(), 0) << print_plan(pln);
      plan_destroy(pln);
    }
  }
}
