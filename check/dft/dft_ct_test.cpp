/*
 * Checks the Cooley-Tukey solvers for complex transforms both as single steps asked of one named
 * solver and as whole plans picked by the planner. The fixture gives each test its own planner,
 * loaded from three solver tables. Its make() calls a solver directly, so a null plan means that
 * this solver refused the problem. Some tests run the plan on an instance and compare it with the
 * naive transform; others look at the child problem, the operation counts or the calls that a
 * recording codelet receives. Planner flags have to be set before planning, because refusals
 * depend on them.
 */
#include "check/dft/dft_check.h"

#include "codelet_tables.h"
#include "dft/codelet.h"
#include "dft/ct.h"
#include "dft/solvers.h"

using namespace dft_check;

namespace {

// A planner with the structural solvers and every complex codelet.
class CooleyTukey : public ::testing::Test {
 protected:
  void SetUp() override {
    plnr = planner_create();
    solver_table_exec(dft_structural_table, plnr);
    solver_table_exec(dft_codelet_table, plnr);
    solver_table_exec(dft_q1_codelet_table, plnr);
  }
  void TearDown() override { planner_destroy(plnr); }

  // ESTIMATE is set on every call, so costing does not run candidate plans on the arrays and an
  // instance keeps its input from construction until run(). The flags stay on the planner until
  // the next call.
  void flags(unsigned pflags, int nthr = 1) {
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = 0;
    plnr->nthr = nthr;
  }

  // Skips the planner's own choice of solver, so the top step is known to come from s. The problem
  // can be destroyed at once because run() builds a new one on the same buffers. The caller owns
  // the plan.
  plan *make(const solver *s, instance &inst, unsigned pflags = 0, int nthr = 1) {
    flags(pflags, nthr);
    problem *p = inst.make_problem();
    plan *pln = s->make_plan(p, plnr).release();
    problem_destroy(p);
    return pln;
  }

  // Registration names of the codelets: id 0 dit, 1 ditbuf; q1: 0 ditf.
  const solver *ct(const char *codelet, int id) {
    // find_solver() compares whole registration names, so the prefix has to be added to the short
    // codelet name; the id then tells apart solvers registered under the same name.
    return find_solver(plnr, (std::string(VREK_XSTR(codelet_)) + codelet).c_str(), id);
  }

  planner *plnr = nullptr;
};

}  // namespace

// A size at or below min_n is poor whatever the radix: 16 against 16, 512 against 512, 12 against
// 16. Above it the split matters: 32 by radix 8 leaves 4 and is poor, by radix 4 leaves 8 and is
// not. 60 by radix 15 also leaves 4, yet is expected not to be poor.
TEST(CtSplit, Poorness) {
  struct {
    int min_n, n, r, poor;
  } cases[] = {
      {16, 16, 4, 1},     {16, 32, 8, 1},   {16, 32, 4, 0},  {16, 24, 2, 0},
      {512, 1024, 64, 0}, {512, 512, 2, 1}, {16, 60, 15, 0}, {16, 12, 3, 1},
  };
  for (auto &c : cases)
    EXPECT_EQ(ct_split_is_poor(c.min_n, c.n, c.r) != 0, c.poor != 0)
        << c.min_n << " " << c.n << " " << c.r;
}

TEST_F(CooleyTukey, DitChildShape) {
  // interleaved() doubles the strides into reals: 6 and 10 for the transform, 1000 and 1400 for
  // the loop. Radix 4 then leaves transforms of 64 / 4 = 16 points that read every 24 reals; the
  // four of them start 6 apart in the input and 160 apart in the output.
  instance inst(interleaved({{64, 3, 5}}, {{2, 500, 700}}, false));
  problem *p = inst.make_problem();
  const dft_ct_solver *s = static_cast<const dft_ct_solver *>(ct("t1_4", 0));
  problem_ptr c = dft_dit_child_problem(s, static_cast<const dft_problem *>(p));
  const dft_problem *cp = static_cast<const dft_problem *>(c.get());
  // sz (16, 4 is, os); vecsz (4, is, 16 os) then the problem's loop, in
  // canonical order.
  ASSERT_EQ(cp->sz->rnk, 1);
  EXPECT_EQ(cp->sz->dims[0].n, 16);
  EXPECT_EQ(cp->sz->dims[0].is, 4 * 6);
  EXPECT_EQ(cp->sz->dims[0].os, 10);
  ASSERT_EQ(cp->vecsz->rnk, 2);
  EXPECT_EQ(cp->vecsz->dims[0].n, 2);
  EXPECT_EQ(cp->vecsz->dims[1].n, 4);
  EXPECT_EQ(cp->vecsz->dims[1].is, 6);
  EXPECT_EQ(cp->vecsz->dims[1].os, 16 * 10);
  problem_destroy(p);
}

TEST_F(CooleyTukey, StepsComputeTheTransform) {
  struct {
    const char *codelet;
    int id;
    layout l;
    // Start of the printed plan. The suffix -x3 is the length of the problem's loop and is absent
    // when there is no loop.
    const char *head;
  } cases[] = {
      {"t1_4", 0, interleaved({{64, 1, 1}}, {}, false), "(dft-dit-4/6 \"t1_4\"\n"},
      {"t1_4", 0, interleaved({{4, 1, 1}}, {}, false), "(dft-dit-4/6 \"t1_4\"\n"},
      {"t1_8", 0, interleaved({{40, 3, 2}}, {{3, 1, 200}}, false), "(dft-dit-8/14-x3 \"t1_8\"\n"},
      {"t1_5", 0, interleaved({{60, 1, 1}}, {{2, 60, 60}}, false), "(dft-dit-5/8-x2 \"t1_5\"\n"},
      {"t1_3", 0, interleaved({{27, -1, 2}}, {}, false), "(dft-dit-3/4 \"t1_3\"\n"},
      {"t2_8", 0, interleaved({{64, 1, 1}}, {}, false), "(dft-dit-8/6 \"t2_8\"\n"},
      {"t1_4", 1, interleaved({{24, 1, 1}}, {}, false), "(dft-ditbuf-4/6 \"t1_4\"\n"},
      {"t1_4", 1, interleaved({{16, 1, 3}}, {{3, 50, 1}}, false), "(dft-ditbuf-4/6-x3 \"t1_4\"\n"},
      {"t1_2", 1, interleaved({{14, 1, 1}}, {{2, 14, 14}}, false), "(dft-ditbuf-2/2-x2 \"t1_2\"\n"},
      {"t1_16", 1, interleaved({{48, 2, 5}}, {}, false), "(dft-ditbuf-16/30 \"t1_16\"\n"},
      // The square layouts: sz (n, r is_v, is_v), loop (r, is_v, n is_v), in place.
      {"q1_4", 0, interleaved({{8, 4, 1}}, {{4, 1, 8}}, true), "(dft-ditf-4/6-x4 \"q1_4\"\n"},
      {"q1_2", 0, interleaved({{6, 2, 1}}, {{2, 1, 6}}, true), "(dft-ditf-2/2-x2 \"q1_2\"\n"},
      {"q1_8", 0, interleaved({{64, 8, 1}}, {{8, 1, 64}}, true), "(dft-ditf-8/14-x8 \"q1_8\"\n"},
      {"q1_3", 0, interleaved({{9, 3, 1}}, {{3, 1, 9}}, true), "(dft-ditf-3/4-x3 \"q1_3\"\n"},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(ct(c.codelet, c.id), inst);
    ASSERT_NE(pln, nullptr) << c.head;
    // rfind() with position 0 matches only at the start, so the row fixes the top step and leaves
    // the planner free to choose the child.
    EXPECT_EQ(print_plan(pln).rfind(c.head, 0), 0u) << print_plan(pln);
    run(pln, inst);
    EXPECT_LE(inst.error(), tolerance()) << print_plan(pln);
    plan_destroy(pln);
  }
  // The cache is shared between plans, so it is checked once, after the last plan has been put to
  // sleep and destroyed.
  EXPECT_EQ(twiddle_cache_head(), nullptr);  // every table released
}

TEST_F(CooleyTukey, Refusals) {
  const layout loop = interleaved({{64, 1, 1}}, {{2, 64, 64}}, false);
  // The square rows each change one property of a layout that q1_4 accepts in the test above: size
  // 8 with strides 4 and 1, loop of 4 with strides 1 and 8, in place. A refusal therefore points
  // at the changed property, such as a loop stride of 9 where 8 is needed.
  struct {
    const char *why;
    const char *codelet;
    int id;
    layout l;
    unsigned pflags;
    int nthr;
  } cases[] = {
      {"not a multiple of the radix", "t1_4", 0, interleaved({{18, 1, 1}}, {}, false), 0, 1},
      {"two loops", "t1_4", 0, interleaved({{16, 1, 1}}, {{2, 500, 500}, {3, 16, 16}}, false), 0,
       1},
      {"rank 2", "t1_4", 0, interleaved({{4, 4, 4}, {4, 1, 1}}, {}, false), 0, 1},
      {"no vector loop", "t1_4", 0, loop, CT_NO_VECTOR_LOOP, 1},
      {"no vector loop", "t1_4", 1, loop, CT_NO_VECTOR_LOOP, 1},
      {"poor split", "t1_4", 0, interleaved({{16, 1, 1}}, {}, false), PRUNE_POOR, 1},
      {"poor split", "t1_4", 0, interleaved({{12, 1, 1}}, {}, false), PRUNE_POOR, 1},
      {"unthreaded", "t1_4", 0, interleaved({{128, 1, 1}}, {}, false),
       PRUNE_POOR | PRUNE_UNTHREADED, 2},
      {"buffered poor below 512", "t1_4", 1, interleaved({{256, 1, 1}}, {}, false), PRUNE_POOR, 1},
      {"square: out of place", "q1_4", 0, interleaved({{8, 4, 1}}, {{4, 1, 8}}, false), 0, 1},
      {"square: no loop", "q1_4", 0, interleaved({{8, 4, 1}}, {}, true), 0, 1},
      {"square: loop length", "q1_4", 0, interleaved({{8, 4, 1}}, {{2, 1, 8}}, true), 0, 1},
      {"square: loop stride", "q1_4", 0, interleaved({{8, 4, 1}}, {{4, 1, 9}}, true), 0, 1},
      {"square: input stride", "q1_4", 0, interleaved({{8, 5, 1}}, {{4, 1, 8}}, true), 0, 1},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(ct(c.codelet, c.id), inst, c.pflags, c.nthr);
    // The streamed text is evaluated only when the expectation fails, so print_plan() is not
    // called on the expected null plan.
    EXPECT_EQ(pln, nullptr) << c.why << ": " << print_plan(pln);
    plan_destroy(pln);
  }
  // What the refusing flags leave alone.
  instance big(interleaved({{1024, 1, 1}}, {}, false));
  // 1024 is above the limit of 512 that stops the buffered step in the table, so PRUNE_POOR lets
  // it through.
  plan *pln = make(ct("t1_4", 1), big, PRUNE_POOR | PRUNE_UNTHREADED, 2);
  EXPECT_NE(pln, nullptr) << "the buffered step has no thread rule";
  plan_destroy(pln);
  // Two threads alone do not cause a refusal; the unthreaded row above also sets PRUNE_UNTHREADED.
  pln = make(ct("t1_4", 0), big, PRUNE_POOR, 2);
  EXPECT_NE(pln, nullptr);
  plan_destroy(pln);
}

// Planning on bench's placeholder pointers with negative strides, and
// steps whose products leave the int range: a plan or a refusal, no
// arithmetic on a null pointer and no overflow (the sanitizer build).
TEST_F(CooleyTukey, PlaceholdersAndStepsBeyondAnInt) {
  // Strides here are already in reals, since placeholder_problem() does not double them as
  // interleaved() does. In the refused rows a product just leaves the int range: 2 * 2^30 = 2^31
  // for the child's stride and for the columns. In the square row 8 * 2^29 = 2^32, whose low 32
  // bits are 0, equal to the loop's output stride, so a wrapped product would seem to match.
  struct {
    const char *why;
    const char *codelet;
    int id;
    std::vector<tensor_dim> sz, vecsz;
    bool in_place, plans;
    double min_other;  // other operations counted at least
  } cases[] = {
      {"a loop of negative stride in place on null",
       "t1_4",
       0,
       {{64, -2, -2}},
       {{2, -128, -128}},
       true,
       true,
       0},
      {"the child's stride r is beyond an int", "t1_2", 0, {{2, 1 << 30, 2}}, {}, false, false, 0},
      {"the columns' stride m os beyond an int", "t1_2", 0, {{4, 2, 1 << 30}}, {}, false, false, 0},
      {"square: its strides' products beyond an int",
       "q1_4",
       0,
       {{8, 0, 1 << 29}},
       {{4, 1 << 29, 0}},
       true,
       false,
       0},
      // four moves for each of 2^30 complex values, not wrapped
      {"the buffered step's moves beyond an int",
       "t1_2",
       1,
       {{1 << 20, 2, 2}},
       {{1 << 10, 1 << 21, 1 << 21}},
       false,
       true,
       4.0 * (1 << 30)},
  };
  for (auto &c : cases) {
    // Estimating matters here: there are no arrays behind the pointers, so neither the planner nor
    // the test may run a plan.
    flags(0);
    problem *p = placeholder_problem(c.sz, c.vecsz, c.in_place);
    plan *pln = ct(c.codelet, c.id)->make_plan(p, plnr).release();
    problem_destroy(p);
    EXPECT_EQ(pln != nullptr, c.plans) << c.why << ": " << print_plan(pln);
    if (pln) {
      // A lower bound is enough, because the child may add operations of its own to the 2^32
      // moves.
      EXPECT_GE(pln->ops.other, c.min_other) << c.why;
    }
    plan_destroy(pln);
  }
}

TEST_F(CooleyTukey, OperationCounts) {
  instance inst(interleaved({{24, 1, 1}}, {{3, 24, 24}}, false));
  plan *dit = make(ct("t1_4", 0), inst);
  plan *buf = make(ct("t1_4", 1), inst);
  ASSERT_TRUE(dit && buf);
  // t1_4 counts (16, 6, 6) per column; 3 vectors of 6 columns; the child is
  // the same in both.
  EXPECT_EQ(buf->ops.add - dit->ops.add, 0.0);
  // Subtracting the plans cancels the child and the codelet. What remains is four moves for each
  // of the 4 * 6 * 3 = 72 values, or 288.
  EXPECT_EQ(buf->ops.other - dit->ops.other, 4.0 * 4 * 6 * 3);
  plan_destroy(dit);
  plan_destroy(buf);
}

namespace {

// A radix-2 twiddle codelet that records its calls and leaves the data
// alone.
struct call {
  const real *W;
  int m, dist;
};
// The codelet and its test are plain functions with no context argument, so they record into
// globals. Each case has to clear both lists before it plans.
std::vector<call> calls;
std::vector<int> tested_m;

// Returns the twiddle pointer advanced by two reals, one complex factor, per column. The caller
// passes that result to the next batch, which is what the test follows.
const real *mock_codelet(real *, real *, const real *W, const int *, int m, int dist) {
  calls.push_back({W, m, dist});
  return W + 2 * m;
}

// Accepts every request, so planning is not cut short and the list shows each batch length asked
// about.
bool mock_test(const dft_twiddle_desc *, const real *, const real *, int, int, int m, int,
               const planner *) {
  tested_m.push_back(m);
  return 1;
}

const dft_twiddle_traits mock_traits = {mock_test, 1};
const twiddle_step mock_program[] = {{twop_all_powers, 0, 2}, {twop_next, 1, 0}};
const dft_twiddle_desc mock_desc = {2, "mock_2", mock_program, {1, 1, 0, 0}, &mock_traits, 0, 0, 0};

}  // namespace

TEST_F(CooleyTukey, BufferedBatchesContinueTheTwiddles) {
  struct {
    int n;
    std::vector<int> tested, counts;
  } cases[] = {
      {12, {4, 2}, {4, 2}},  // m = 6: a batch of 4, then 2
      {8, {4, 0}, {4}},      // m = 4: one batch, the remainder tested with 0
      {6, {3}, {3}},         // m = 3: one short batch
  };
  // This solver is not registered with the planner, so the test owns it and deletes it after the
  // plans made from it are gone.
  solver *s = dft_ditbuf_solver_create(mock_codelet, &mock_desc);
  for (auto &c : cases) {
    calls.clear();
    tested_m.clear();
    instance inst(interleaved({{c.n, 1, 1}}, {{2, 100, 100}}, false));
    plan *pln = make(s, inst);
    ASSERT_NE(pln, nullptr);
    // Planning asks about the full batch and then the remainder. For n = 8 the remainder is 0: it
    // is asked about but never run, so tested has two entries and counts one.
    EXPECT_EQ(tested_m, c.tested);
    run(pln, inst);
    // Per vector the twiddles restart; within it they continue.
    ASSERT_EQ(calls.size(), 2 * c.counts.size());
    for (std::size_t v = 0; v < 2; ++v)
      for (std::size_t b = 0; b < c.counts.size(); ++b) {
        const call &k = calls[v * c.counts.size() + b];
        EXPECT_EQ(k.m, c.counts[b]);
        // The distance does not shrink with the batch: it is 4 for the short batches of 2 and 3
        // columns too.
        EXPECT_EQ(k.dist, 4);
        // For n = 12 the first vector's calls get W and W + 8, as four columns use eight reals.
        // The second vector starts from W again, because both vectors share one table.
        EXPECT_EQ(k.W,
                  b == 0 ? calls[0].W : calls[v * c.counts.size() + b - 1].W + 2 * c.counts[b - 1]);
      }
    plan_destroy(pln);
  }
  delete s;
}

TEST_F(CooleyTukey, PlannedTransforms) {
  // Whole plans as the planner picks them from the codelets and the
  // structural solvers, in both costing modes.
  struct {
    layout l;
    unsigned pflags;
  } cases[] = {
      {interleaved({{1024, 1, 1}}, {}, false), 0},
      {interleaved({{960, 1, 1}}, {}, false), 0},
      {interleaved({{1000, 1, 1}}, {}, false), 0},
      {interleaved({{4096, 1, 1}}, {}, false), 0},
      {interleaved({{256, 1, 1}}, {{3, 256, 256}}, false), PRUNED_FIRST_PASS},
      {interleaved({{12, 7, 1}, {14, 1, 12}}, {}, false), 0},
      {interleaved({{4, 24, 24}, {6, 4, 4}, {4, 1, 1}}, {{2, 96, 96}}, true), 0},
      {split({{64, 1, 1}}, {}, 64), 0},
  };
  for (auto &c : cases) {
    for (bool estimate : {true, false}) {
      instance inst(c.l);
      // Set directly instead of through flags(), which would force ESTIMATE and leave the
      // measuring mode untested.
      plnr->planner_flags = static_cast<uint16_t>((estimate ? ESTIMATE : 0) | c.pflags);
      problem *p = inst.make_problem();
      plan *pln = planner_make_plan(plnr, p).release();
      ASSERT_NE(pln, nullptr);
      // Measuring has run candidate plans over the buffers, so the input must be restored before
      // the checked run. refill() writes into the existing storage, which keeps the pointers held
      // by p valid, and its NaN outputs expose values the plan fails to write.
      inst.refill();
      plan_awake(pln, 1);
      pln->solve(p);
      plan_awake(pln, 0);
      EXPECT_LE(inst.error(), tolerance()) << print_plan(pln);
      plan_destroy(pln);
      problem_destroy(p);
    }
  }
}
