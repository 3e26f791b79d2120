// The codelets as the planner sees them: descriptors and tables, the common
// registration functions and the dft-direct solver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "codelet_tables.h"
#include "dft/ct.h"
#include "dft/dft.h"
#include "dft_codelets.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "threads/threads.h"

namespace VREK_NS {
namespace {

// Compares the codelet tables and descriptors with fixed lists of names, sizes and operation
// counts, then registers codelets with a planner and reads back its registry, and last makes,
// prints and runs plans through the direct solver. The lists are matched by position with the
// tables, the descriptor arrays and the registry, so a row added or moved in one has to be added
// or moved in the others. Tests that set the global twiddle hook clear it again before they check
// anything. Table names carry this prefix; descriptors and plans use the bare name.
const std::string kPrefix = VREK_XSTR(codelet_);

// ------------------------------------------------- descriptors and tables

struct Golden {
  const char *name;
  // Size or radix, then the additions, multiplications and fused operations expected in the
  // descriptor's ops.
  int n, add, mul, fma;
  int L;  // twiddle reals per column (0: no twiddles)
};

// Rows 0 to 17 are the direct codelets, 18 to 31 the t1 and 32 to 36 the t2 twiddle codelets; the
// tests below index by these positions. For t1 the last column is 2(n-1), as in 14 for radix 8;
// for t2 it is two reals per stored power.
const Golden kDftTable[] = {
    {"n1_2", 2, 4, 0, 0, 0},          {"n1_3", 3, 10, 2, 2, 0},
    {"n1_4", 4, 16, 0, 0, 0},         {"n1_5", 5, 26, 6, 6, 0},
    {"n1_6", 6, 32, 4, 4, 0},         {"n1_7", 7, 36, 12, 24, 0},
    {"n1_8", 8, 52, 4, 0, 0},         {"n1_9", 9, 60, 20, 20, 0},
    {"n1_10", 10, 72, 12, 12, 0},     {"n1_11", 11, 60, 20, 80, 0},
    {"n1_12", 12, 88, 8, 8, 0},       {"n1_13", 13, 138, 30, 38, 0},
    {"n1_14", 14, 100, 24, 48, 0},    {"n1_15", 15, 128, 28, 28, 0},
    {"n1_16", 16, 136, 16, 8, 0},     {"m1_16", 16, 136, 16, 8, 0},
    {"m1_32", 32, 340, 52, 32, 0},    {"m1_64", 64, 808, 144, 104, 0},
    {"t1_2", 2, 4, 2, 2, 2},          {"t1_3", 3, 10, 6, 6, 4},
    {"t1_4", 4, 16, 6, 6, 6},         {"t1_5", 5, 26, 14, 14, 8},
    {"t1_6", 6, 32, 14, 14, 10},      {"t1_7", 7, 36, 24, 36, 12},
    {"t1_8", 8, 52, 18, 14, 14},      {"t1_9", 9, 60, 36, 36, 16},
    {"t1_10", 10, 72, 30, 30, 18},    {"t1_12", 12, 88, 30, 30, 22},
    {"t1_15", 15, 128, 56, 56, 28},   {"t1_16", 16, 136, 46, 38, 30},
    {"t1_32", 32, 340, 114, 94, 62},  {"t1_64", 64, 808, 270, 230, 126},
    {"t2_4", 4, 16, 8, 8, 4},         {"t2_8", 8, 56, 26, 18, 6},
    {"t2_16", 16, 156, 68, 40, 8},    {"t2_32", 32, 376, 168, 112, 8},
    {"t2_64", 64, 880, 386, 274, 10},
};

// Each count is the radix times that of the t1 codelet of the same radix: q1_4 has 4 * 16 = 64
// additions and 4 * 6 = 24 multiplications. The twiddle length is that of t1, unmultiplied.
const Golden kQ1Table[] = {
    {"q1_2", 2, 8, 4, 4, 2},    {"q1_4", 4, 64, 24, 24, 6},  {"q1_8", 8, 416, 144, 112, 14},
    {"q1_3", 3, 30, 18, 18, 4}, {"q1_5", 5, 130, 70, 70, 8}, {"q1_6", 6, 192, 84, 84, 10},
};

TEST(CodeletTables, NamesInSearchOrder) {
  std::size_t i = 0;
  for (; dft_codelet_table[i].reg_nam; ++i) {
    // Stops the test before a table longer than the list makes the next line read past the end of
    // the list.
    ASSERT_LT(i, std::size(kDftTable));
    EXPECT_EQ(dft_codelet_table[i].reg_nam, kPrefix + kDftTable[i].name);
    EXPECT_NE(dft_codelet_table[i].reg, nullptr);
  }
  // The loop ends at the null name, so this catches a table that is too short; the entry that ends
  // the table must have a null function too.
  EXPECT_EQ(i, std::size(kDftTable));
  EXPECT_EQ(dft_codelet_table[i].reg, nullptr);
  for (i = 0; dft_q1_codelet_table[i].reg_nam; ++i) {
    ASSERT_LT(i, std::size(kQ1Table));
    EXPECT_EQ(dft_q1_codelet_table[i].reg_nam, kPrefix + kQ1Table[i].name);
  }
  EXPECT_EQ(i, std::size(kQ1Table));
}

void expect_counts(const op_counts &o, const Golden &g) {
  EXPECT_EQ(o.add, g.add) << g.name;
  EXPECT_EQ(o.mul, g.mul) << g.name;
  EXPECT_EQ(o.fma, g.fma) << g.name;
  EXPECT_EQ(o.other, 0) << g.name;
}

TEST(CodeletDescriptors, DirectFields) {
  const dft_direct_desc *descs[] = {&n1_2_desc,  &n1_3_desc,  &n1_4_desc,  &n1_5_desc,  &n1_6_desc,
                                    &n1_7_desc,  &n1_8_desc,  &n1_9_desc,  &n1_10_desc, &n1_11_desc,
                                    &n1_12_desc, &n1_13_desc, &n1_14_desc, &n1_15_desc, &n1_16_desc,
                                    &m1_16_desc, &m1_32_desc, &m1_64_desc};
  // The descriptors stand in the order of the first 18 rows, so descriptor i is checked against
  // row i.
  for (std::size_t i = 0; i < std::size(descs); ++i) {
    const dft_direct_desc *d = descs[i];
    EXPECT_EQ(d->size, kDftTable[i].n);
    EXPECT_STREQ(d->name, kDftTable[i].name);
    expect_counts(d->ops, kDftTable[i]);
    EXPECT_EQ(d->traits, &n1_traits);
    // The bitwise or is 0 only if all four strides are 0.
    EXPECT_EQ(d->is | d->os | d->ivs | d->ovs, 0) << d->name;
  }
  EXPECT_EQ(n1_traits.vl, 1);
}

TEST(CodeletDescriptors, TwiddleFieldsAndPrograms) {
  const dft_twiddle_desc *descs[] = {
      &t1_2_desc, &t1_3_desc,  &t1_4_desc,  &t1_5_desc,  &t1_6_desc,  &t1_7_desc,  &t1_8_desc,
      &t1_9_desc, &t1_10_desc, &t1_12_desc, &t1_15_desc, &t1_16_desc, &t1_32_desc, &t1_64_desc,
      &t2_4_desc, &t2_8_desc,  &t2_16_desc, &t2_32_desc, &t2_64_desc, &q1_2_desc,  &q1_4_desc,
      &q1_8_desc, &q1_3_desc,  &q1_5_desc,  &q1_6_desc};
  // The powers stored by t2 of radix 4, 8, 16, 32 and 64, in that order. Each takes a cosine and a
  // sine, so {1, 3, 7} gives the 6 reals listed for t2_8.
  const std::vector<int> stored[] = {
      {1, 3}, {1, 3, 7}, {1, 3, 9, 15}, {1, 3, 9, 27}, {1, 3, 9, 27, 63}};
  for (std::size_t i = 0; i < std::size(descs); ++i) {
    const dft_twiddle_desc *d = descs[i];
    // The first 19 descriptors are t1 and t2, whose rows follow the 18 direct ones; the rest are
    // q1, with a list of their own. So i = 14 is t2_4 in row 32, and i = 19 is q1_2 in row 0.
    const Golden &g = i < 19 ? kDftTable[18 + i] : kQ1Table[i - 19];
    EXPECT_EQ(d->radix, g.n);
    EXPECT_STREQ(d->name, g.name);
    expect_counts(d->ops, g);
    EXPECT_EQ(d->traits, &twiddle_traits);
    EXPECT_EQ(d->ios | d->vs | d->dist, 0) << d->name;
    EXPECT_EQ(twiddle_length(d->radix, d->program), g.L) << d->name;
    // t1 and q1: all powers (i holds the radix); t2: cos and sin of each stored power
    std::vector<twiddle_step> want;
    // The second character tells t2 from t1 and q1. The t2 descriptors begin at index 14, hence
    // the offset into stored.
    if (g.name[1] == '2') {
      for (int p : stored[i - 14]) {
        want.push_back({twop_cos, 0, std::int16_t(p)});
        want.push_back({twop_sin, 0, std::int16_t(p)});
      }
    } else {
      want.push_back({twop_all_powers, 0, std::int16_t(g.n)});
    }
    // Every program closes with this step, so t2_8 has 3 * 2 + 1 = 7 steps and a t1 program has 2.
    want.push_back({twop_next, 1, 0});
    for (std::size_t s = 0; s < want.size(); ++s) {
      EXPECT_EQ(d->program[s].op, want[s].op) << d->name << " step " << s;
      EXPECT_EQ(d->program[s].v, want[s].v) << d->name << " step " << s;
      EXPECT_EQ(d->program[s].i, want[s].i) << d->name << " step " << s;
    }
  }
  EXPECT_EQ(twiddle_traits.vl, 1);
}

// ----------------------------------------------------------- registration

struct PlannerFixture : ::testing::Test {
  planner *plnr = planner_create();
  ~PlannerFixture() override { planner_destroy(plnr); }
};

// The hook's arguments leave no room for a context pointer, so its calls are collected in a
// global, which the test using it must clear first.
std::vector<std::pair<const void *, const void *>> g_hook_calls;
void record_hook(planner *, dft_twiddle_codelet k, const dft_twiddle_desc *d) {
  g_hook_calls.emplace_back(reinterpret_cast<const void *>(k), d);
}

using CodeletRegistration = PlannerFixture;

// Each table row's solvers, in registry order: (name, id, solver kind).
struct Registered {
  std::string name;
  int id;
  std::string kind;
};

// The first count_direct entries are labelled by position alone. All later ones are cast to
// ct_solver without a check, so the caller must pass the exact number of direct solvers, or the
// cast reads an object of another type.
std::vector<Registered> registered(const planner *plnr, unsigned first, unsigned count_direct) {
  std::vector<Registered> r;
  for (unsigned i = first; i < plnr->nsolvers; ++i) {
    const solver_registration &e = plnr->registry[i];
    std::string kind =
        i - first < count_direct ? "dft-direct" : static_cast<const ct_solver *>(e.slv)->name;
    r.push_back({e.reg_nam, e.reg_id, kind});
  }
  return r;
}

TEST_F(CodeletRegistration, TablesRegisterTheirSolversInOrder) {
  for (bool hook : {false, true}) {
    // A new planner for each round, so that registry positions start at 0 both times.
    planner *p = planner_create();
    dft_twiddle_codelet_hook = hook ? dft_dit_thr_hook : nullptr;
    solver_table_exec(dft_codelet_table, p);
    solver_table_exec(dft_q1_codelet_table, p);
    // Cleared before the assertions, since a failing ASSERT returns at once and would leave the
    // hook set for later tests.
    dft_twiddle_codelet_hook = nullptr;
    std::vector<Registered> want;
    for (const Golden &g : kDftTable) {
      std::string nm = kPrefix + g.name;
      // A twiddle length of 0 marks a direct codelet, which registers one solver. A twiddle
      // codelet registers two, or three with the hook, so the rounds expect 18 + 19 * 2 + 6 = 62
      // and 18 + 19 * 3 + 6 = 81 entries.
      if (g.L == 0) {
        want.push_back({nm, 0, "dft-direct"});
        continue;
      }
      want.push_back({nm, 0, "dft-dit"});
      want.push_back({nm, 1, "dft-ditbuf"});
      if (hook) want.push_back({nm, 2, "dft-dit-thr"});
    }
    for (const Golden &g : kQ1Table) want.push_back({kPrefix + g.name, 0, "dft-ditf"});
    std::vector<Registered> got = registered(p, 0, 18);
    ASSERT_EQ(got.size(), want.size()) << "hook " << hook;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].name, want[i].name) << i;
      EXPECT_EQ(got[i].id, want[i].id) << want[i].name;
      EXPECT_EQ(got[i].kind, want[i].kind) << want[i].name;
    }
    planner_destroy(p);
  }
}

TEST_F(CodeletRegistration, TwiddleHookCalledAfterwardsWithTheSameArguments) {
  g_hook_calls.clear();
  dft_twiddle_codelet_hook = record_hook;
  // The codelets are registered here without solver_table_exec, so the test sets the current name
  // itself.
  plnr->cur_reg_nam = "t";
  dft_twiddle_codelet_register(plnr, t1_4, &t1_4_desc);
  dft_twiddle_codelet_hook = nullptr;
  dft_twiddle_codelet_register(plnr, t1_8, &t1_8_desc);
  plnr->cur_reg_nam = nullptr;
  // Two codelets were registered but the hook was set only for the first, so it has one call; each
  // codelet added two solvers, which makes four.
  ASSERT_EQ(g_hook_calls.size(), 1u);
  ASSERT_EQ(plnr->nsolvers, 4u);
  EXPECT_EQ(plnr->registry[1].reg_id, 1);
  EXPECT_EQ(g_hook_calls[0].first, reinterpret_cast<const void *>(t1_4));
  EXPECT_EQ(g_hook_calls[0].second, &t1_4_desc);
}

// --------------------------------------------------------------- dft-direct

struct DirectSolver : PlannerFixture {
  // Four areas of 1000 reals are used: real input at 0, imaginary input at 1000, real output at
  // 2000 and imaginary output at 3000. A problem must stay within 1000 reals per area. All start
  // at zero, so a test need only set its impulses.
  std::vector<real> buf = std::vector<real>(4096, 0);
  // Borrowed from the planner's registry; the tests do not destroy it.
  solver *slv = nullptr;
  void SetUp() override {
    plnr->cur_reg_nam = "n1_8";
    dft_direct_codelet_register(plnr, n1_8, &n1_8_desc);
    plnr->cur_reg_nam = nullptr;
    ASSERT_EQ(plnr->nsolvers, 1u);
    EXPECT_EQ(plnr->registry[0].reg_id, 0);
    slv = plnr->registry[0].slv;
  }
  // A problem of size n over the loop tensor; null pointers mean out of place
  // at separate places.
  problem *make(int n, tensor_ptr vecsz, bool in_place) {
    real *ri = buf.data(), *ii = buf.data() + 1000;
    real *ro = in_place ? ri : buf.data() + 2000, *io = in_place ? ii : buf.data() + 3000;
    // The caller gets a raw pointer and has to pass it to problem_destroy.
    return dft_problem_create_consuming(tensor_create_1d(n, 1, 1), std::move(vecsz), ri, ii, ro, io)
        .release();
  }
  std::string printed(const plan *p) {
    std::string s;
    printer *prt = printer_create_string(&s);
    p->print(prt);
    printer_destroy(prt);
    return s;
  }
};

TEST_F(DirectSolver, PlansOneTransformAndRunsIt) {
  problem *p = make(8, tensor_create_0d(), false);
  plan *pln = slv->make_plan(p, plnr).release();
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(printed(pln), "(dft-direct-8 \"n1_8\")");
  EXPECT_EQ(pln->ops.add, 52);
  EXPECT_EQ(pln->ops.mul, 4);
  EXPECT_EQ(pln->ops.fma, 0);
  // Making the plan fills in the operation counts but leaves the cost at 0.
  EXPECT_EQ(pln->cost, 0.0);
  buf[0] = 1;  // impulse at 0: ones everywhere
  pln->solve(p);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(buf[2000 + k], 1);
    EXPECT_EQ(buf[3000 + k], 0);
  }
  plan_destroy(pln);
  problem_destroy(p);
}

TEST_F(DirectSolver, LoopMultipliesTheCounts) {
  // Five transforms, 8 reals apart in input and output, so element k of transform v lies at 8v +
  // k.
  problem *p = make(8, tensor_create_1d(5, 8, 8), false);
  plan *pln = slv->make_plan(p, plnr).release();
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(printed(pln), "(dft-direct-8-x5 \"n1_8\")");
  EXPECT_EQ(pln->ops.add, 5 * 52);
  EXPECT_EQ(pln->ops.mul, 5 * 4);
  buf[0] = 1;
  buf[4 * 8 + 1] = 1;  // transform 4: impulse at 1
  pln->solve(p);
  EXPECT_EQ(buf[2000 + 7], 1);
  // An impulse at 1 gives e^(-2 pi i k / 8), which at k = 1 is sqrt(0.5) - i sqrt(0.5). The bound
  // of 1e-6 leaves room for single-precision rounding.
  EXPECT_NEAR(buf[2000 + 4 * 8 + 1], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(buf[3000 + 4 * 8 + 1], -std::sqrt(0.5), 1e-6);
  plan_destroy(pln);
  problem_destroy(p);
}

TEST_F(DirectSolver, Refusals) {
  struct Case {
    const char *what;
    int n;
    tensor_ptr vecsz;
    bool in_place;
    bool accepted;
  };
  // In place with loop strides 8 and 16, the output of transform 1 would start at 16, where the
  // input of transform 2 still waits to be read. Out of place the same strides do no harm, and in
  // place equal strides put each result over its own input.
  Case cases[] = {
      {"other size", 4, tensor_create_0d(), false, false},
      {"two loops", 8, tensor_create_2d(2, 1000, 1000, 3, 16, 16), false, false},
      {"empty loop", 8, tensor_create_1d(0, 8, 8), false, false},
      {"in place, loop strides differ", 8, tensor_create_1d(5, 8, 16), true, false},
      {"out of place, loop strides differ", 8, tensor_create_1d(5, 8, 16), false, true},
      {"in place, equal loop strides", 8, tensor_create_1d(5, 8, 8), true, true},
      {"in place, no loop", 8, tensor_create_0d(), true, true},
  };
  // The cases are taken by non-const reference because each loop tensor is moved into its problem,
  // so a case can be used only once.
  for (Case &c : cases) {
    problem *p = make(c.n, std::move(c.vecsz), c.in_place);
    plan *pln = slv->make_plan(p, plnr).release();
    EXPECT_EQ(pln != nullptr, c.accepted) << c.what;
    // A refused problem leaves pln null here, so plan_destroy has to accept null.
    plan_destroy(pln);
    problem_destroy(p);
  }
}

}  // namespace
}  // namespace VREK_NS
