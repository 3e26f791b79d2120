// Transforms of every size through the generic and Rader steps, and the
// rules of those solvers.
#include "check/dft/complex_planner.h"

using namespace complex_planner;

namespace {

// The text of the registering function's name picks a solver in find_solver, together with an
// index: index 0 of RADER prints as dft-rader, index 1 as dft-rader-dit.
const char *const GENERIC = VREK_XSTR(dft_generic_register);
const char *const RADER = VREK_XSTR(dft_rader_register);

class Prime : public ::testing::Test {
 protected:
  void SetUp() override { plnr = complex_planner_create(); }
  void TearDown() override { planner_destroy(plnr); }

  // One solver's plan, its children planned by the whole planner.
  plan *make(const char *name, int id, instance &inst, unsigned pflags = 0) {
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = 0;
    problem *p = inst.make_problem();
    // release() hands the plan to the caller, who must destroy it; a solver that refuses the
    // problem gives null. The problem is destroyed before the plan is returned, so a plan must not
    // depend on it later.
    plan *pln = find_solver(plnr, name, id)->make_plan(p, plnr).release();
    problem_destroy(p);
    return pln;
  }

  planner *plnr = nullptr;
};

layout forward(int n) { return interleaved({{n, 1, 1}}, {}, false); }
layout in_place(int n) { return interleaved({{n, 1, 1}}, {}, true); }
// Sign +1: the interleaved parts exchanged.
layout backward(int n) { return {{{n, 2, 2}}, {}, 1, 0, 1, 0, false}; }
// Strides are counted in complex elements here but in reals by the printed plans: strided(101),
// with 3 and 5, shows as is=6/os=10.
layout strided(int n) { return interleaved({{n, 3, 5}}, {}, false); }
// The imaginary parts start n + 3 reals into the input and n + 5 into the output, for n = 257 at
// 260 and 262. Because the distances differ, a plan that used the input's for the output would
// write to the wrong places.
layout split_arrays(int n) { return {{{n, 1, 1}}, {}, 0, n + 3, 0, n + 5, false}; }

}  // namespace

TEST_F(Prime, EverySizeUpTo2000Plans) {
  // Sampled outputs keep the sweep fast; the tables below check all of them.
  for (int n = 1; n <= 2000; ++n) {
    instance inst(forward(n));
    plan *pln = plan_instance(plnr, inst, VREK_ESTIMATE);
    ASSERT_NE(pln, nullptr) << n;
    run(pln, inst);
    EXPECT_LE(transform_error(inst, 6), accuracy_bound(n)) << n << " " << print_plan(pln);
    plan_destroy(pln);
  }
}

TEST_F(Prime, SizesAndLayoutsMatchTheExactTransform) {
  const int sizes[] = {
      2,   3,   5,    7,    11,  13,   17,   19,   23,
      29,  31,  37,   41,   43,  47,   53,   59,   61,
      67,  71,  73,   79,   83,  89,   97,   101,  127,
      257, 509, 1009, 2003,  // primes
      4,   8,   9,    25,   27,  32,   49,   121,  125,
      128, 169, 289,  343,  361, 1331, 1681,                            // powers
      34,  51,  142,  187,  202, 303,  1018, 1994, 2 * 3 * 5 * 7 * 11,  // large prime factors
  };
  layout (*const layouts[])(int) = {forward, in_place, backward, strided, split_arrays};
  for (int n : sizes)
    for (auto *lay : layouts) {
      instance inst(lay(n));
      plan *pln = plan_instance(plnr, inst, VREK_ESTIMATE);
      ASSERT_NE(pln, nullptr) << n;
      run(pln, inst);
      EXPECT_LE(transform_error(inst), accuracy_bound(n)) << n << " " << print_plan(pln);
      plan_destroy(pln);
    }
}

TEST_F(Prime, MeasuredPlansAndLoops) {
  struct {
    layout l;
    unsigned flags;
  } cases[] = {
      {forward(17), VREK_MEASURE},
      {backward(97), VREK_MEASURE},
      {in_place(289), VREK_MEASURE},
      {forward(1009), VREK_MEASURE},
      {interleaved({{34, 1, 1}}, {{3, 34, 34}}, true), VREK_MEASURE},
      {interleaved({{101, 3, 1}}, {{4, 1, 101}}, false), VREK_ESTIMATE},
      {interleaved({{71, 1, 1}}, {{2, 71, 71}}, false), VREK_ESTIMATE | VREK_ALLOW_LARGE_GENERIC},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = plan_instance(plnr, inst, c.flags);
    ASSERT_NE(pln, nullptr) << c.l.sz[0].n;
    run(pln, inst);
    EXPECT_LE(transform_error(inst), accuracy_bound(c.l.sz[0].n)) << print_plan(pln);
    plan_destroy(pln);
  }
}

TEST_F(Prime, LargeSizesMatchSampledOutputs) {
  // Rader's algorithm turns a prime size p into a cyclic convolution of p - 1 points. 65537 - 1 is
  // 2^16, while 10007 - 1 = 2 * 5003 holds a large prime again; 3 * 10007 and 2 * 4099 put such
  // primes behind a small factor.
  for (int n : {10007, 65537, 3 * 10007, 2 * 4099}) {
    instance inst(forward(n));
    plan *pln = plan_instance(plnr, inst, VREK_ESTIMATE);
    ASSERT_NE(pln, nullptr) << n;
    run(pln, inst);
    EXPECT_LE(transform_error(inst, 24), accuracy_bound(n)) << n;
    plan_destroy(pln);
  }
}

TEST_F(Prime, EachSolverComputesTheTransform) {
  // The heads fix the radix of a step, the smallest factor: 3 for 15, 2 for 34. For dft-rader-dit
  // both printed strides are the remaining size m times the output stride in reals: 289 = 17 * 17
  // gives 17 * 2 = 34, and strided(34) gives 17 * 10 = 170.
  struct {
    const char *name;
    int id;
    layout l;
    const char *head;
  } cases[] = {
      {GENERIC, 0, forward(15), "(dft-generic-dit-3\n"},
      {GENERIC, 0, in_place(9), "(dft-generic-dit-3\n"},
      {GENERIC, 0, backward(71), "(dft-generic-dit-71\n"},
      {GENERIC, 0, strided(34), "(dft-generic-dit-2\n"},
      {RADER, 0, forward(2), "(dft-rader-2/is=2/os=2\n"},
      {RADER, 0, in_place(5), "(dft-rader-5/is=2/os=2\n"},
      {RADER, 0, in_place(17), "(dft-rader-17/is=2/os=2\n"},
      {RADER, 0, backward(17), "(dft-rader-17/is=2/os=2\n"},
      {RADER, 0, strided(101), "(dft-rader-101/is=6/os=10\n"},
      {RADER, 0, split_arrays(257), "(dft-rader-257/is=1/os=1\n"},
      {RADER, 1, forward(9), "(dft-rader-dit-3/is=6/os=6\n"},
      {RADER, 1, forward(17), "(dft-rader-dit-17/is=2/os=2\n"},
      {RADER, 1, in_place(289), "(dft-rader-dit-17/is=34/os=34\n"},
      {RADER, 1, strided(34), "(dft-rader-dit-2/is=170/os=170\n"},
      {RADER, 1, backward(1681), "(dft-rader-dit-41/is=82/os=82\n"},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, c.id, inst);
    ASSERT_NE(pln, nullptr) << c.head;
    const std::string s = print_plan(pln);
    EXPECT_EQ(s.rfind(c.head, 0), 0u) << s;
    run(pln, inst);
    EXPECT_LE(transform_error(inst), accuracy_bound(c.l.sz[0].n)) << s;
    plan_destroy(pln);
  }
}

TEST_F(Prime, Refusals) {
  const layout loop = interleaved({{17, 1, 1}}, {{2, 17, 17}}, false);
  struct {
    const char *why;
    const char *name;
    int id;
    layout l;
    unsigned pflags;
  } cases[] = {
      {"generic: pruned pass", GENERIC, 0, forward(15), PRUNE_POOR},
      {"generic: large radix", GENERIC, 0, forward(71), NO_LARGE_GENERIC},
      {"generic: a loop", GENERIC, 0, loop, 0},
      {"generic: rank 2", GENERIC, 0, interleaved({{3, 3, 3}, {3, 1, 1}}, {}, false), 0},
      {"generic: size 1", GENERIC, 0, forward(1), 0},
      {"rader: not prime", RADER, 0, forward(9), 0},
      {"rader: pruned pass", RADER, 0, forward(17), PRUNE_POOR},
      {"rader: a loop", RADER, 0, loop, 0},
      {"rader-dit: pruned pass", RADER, 1, forward(9), PRUNE_POOR},
      {"rader-dit: a loop", RADER, 1, loop, 0},
      {"rader-dit: size 1", RADER, 1, forward(1), 0},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, c.id, inst, c.pflags);
    EXPECT_EQ(pln, nullptr) << c.why << ": " << print_plan(pln);
    plan_destroy(pln);
  }
  // The radix limit concerns the smallest factor only.
  for (int n : {67, 142}) {
    // 67 is planned here and 71 is refused above, so the limit lies between the two; 142 = 2 * 71
    // is accepted because its radix is 2.
    instance inst(forward(n));
    plan *pln = make(GENERIC, 0, inst, NO_LARGE_GENERIC);
    EXPECT_NE(pln, nullptr) << n;
    plan_destroy(pln);
  }
}

// Planning on bench's placeholder pointers with negative strides, and
// decimation steps whose strides leave the int range: a plan or a refusal,
// no arithmetic on a null pointer and no overflow (the sanitizer build).
TEST_F(Prime, PlaceholdersAndStepsBeyondAnInt) {
  // The two refusals come from products above 2^31 - 1: 3 * (2^30 - 1) = 3221225469 for the
  // generic step's child, and 101 * 2^25 = 3388997632 for the columns of the Rader step. The
  // strides as given fit an int, so it is the product that has to be checked.
  struct {
    const char *why;
    const char *name;
    int id;
    std::vector<tensor_dim> sz;
    bool in_place, plans;
  } cases[] = {
      {"rader: negative stride in place on null", RADER, 0, {{1009, -2, -2}}, true, true},
      {"rader-dit: negative strides on null", RADER, 1, {{2 * 1009, -2, -4}}, false, true},
      {"generic: the child's stride r is beyond an int",
       GENERIC,
       0,
       {{3, (1 << 30) - 1, 2}},
       false,
       false},
      {"rader-dit: the columns' stride m os beyond an int",
       RADER,
       1,
       {{2 * 101, 2, 1 << 25}},
       false,
       false},
  };
  for (auto &c : cases) {
    plnr->planner_flags = ESTIMATE;
    plnr->problem_flags = 0;
    problem *p = placeholder_problem(c.sz, {}, c.in_place);
    plan *pln = find_solver(plnr, c.name, c.id)->make_plan(p, plnr).release();
    problem_destroy(p);
    EXPECT_EQ(pln != nullptr, c.plans) << c.why << ": " << print_plan(pln);
    plan_destroy(pln);
  }
}

TEST_F(Prime, GenericOperationCounts) {
  instance inst(forward(15));
  plan *pln = make(GENERIC, 0, inst);
  ASSERT_NE(pln, nullptr);
  // The child: the five-point transforms of the three decimated inputs.
  instance cinst(interleaved({{5, 3, 1}}, {{3, 1, 5}}, false));
  // The comparison needs the planner to pick the same plan here that the solver got for its child,
  // hence the same problem and the same estimate flag.
  plan *cld = plan_instance(plnr, cinst, VREK_ESTIMATE);
  ASSERT_NE(cld, nullptr);
  // The step itself works on 15 / 3 = 5 columns: it adds 120 additions, 120 multiplications and
  // 160 other operations to its child's, and no fused ones.
  EXPECT_EQ(pln->ops.add, 5 * 24 + cld->ops.add);
  EXPECT_EQ(pln->ops.mul, 5 * 24 + cld->ops.mul);
  EXPECT_EQ(pln->ops.fma, cld->ops.fma);
  EXPECT_EQ(pln->ops.other, 5 * 32 + cld->ops.other);
  plan_destroy(cld);
  plan_destroy(pln);
}

TEST_F(Prime, SharedTablesOutliveTheFirstSleeper) {
  // Two plans of one radix and column count share the column twiddles, and
  // every Rader step of one prime shares the omega table: the second plan
  // still runs after the first has gone to sleep.
  instance a(forward(289)), b(in_place(289)), c(forward(17));
  plan *pa = make(RADER, 1, a);
  plan *pb = make(RADER, 1, b);
  plan *pc = make(RADER, 0, c);
  ASSERT_TRUE(pa && pb && pc);
  plan_awake(pa, 1);
  plan_awake(pb, 1);
  plan_awake(pc, 1);
  // pa gives up its hold on the tables while pb and pc are still awake. Freeing them now, and not
  // with their last user, would leave pb->solve reading released memory.
  plan_awake(pa, 0);
  problem *p = b.make_problem();
  // solve is called directly because run, which elsewhere takes plans that were not woken, could
  // rebuild a missing table and hide the loss.
  pb->solve(p);
  problem_destroy(p);
  // From here pc is the one plan awake, so the omega table of 17 must survive on its account
  // alone.
  plan_awake(pb, 0);
  p = c.make_problem();
  pc->solve(p);
  problem_destroy(p);
  plan_awake(pc, 0);
  EXPECT_LE(transform_error(b), accuracy_bound(289));
  EXPECT_LE(transform_error(c), accuracy_bound(17));
  // Woken again, the tables are built afresh.
  run(pa, a);
  EXPECT_LE(transform_error(a), accuracy_bound(289));
  plan_destroy(pc);
  plan_destroy(pb);
  plan_destroy(pa);
}

TEST_F(Prime, RaderPrintsEachChildOnce) {
  instance inst(forward(5));
  plan *pln = make(RADER, 0, inst);
  ASSERT_NE(pln, nullptr);
  const std::string s = print_plan(pln);
  EXPECT_EQ(s.back(), ')');
  // Two convolution children and the table's child, each once at the
  // first level (a child may have children of its own).
  int children = 0;
  // The pattern is a line break, two spaces and a bracket. A deeper child is indented further, has
  // a space where the bracket is expected, and is not counted.
  for (std::size_t at = s.find("\n  ("); at != std::string::npos; at = s.find("\n  (", at + 1))
    ++children;
  EXPECT_EQ(children, 3) << s;
  plan_destroy(pln);
}
