// The real-data Rader and generic steps and the transforms through real and
// Hartley children: each solver against the O(n^2) sums over a table of
// sizes and layouts, what each accepts and refuses, the input an hc2r plan
// must leave alone, the far pointer pair of split complex arrays, the end
// of the recursion between r2hc and Hartley transforms, the shared tables
// and the operation counts.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "api/api.h"
#include "check/dft/complex_planner.h"
#include "check/rdft/rdft_check.h"
#include "kernel/primes.h"
#include "kernel/rader.h"
#include "rdft/steps.h"

using namespace rdft_check;

namespace {

const char *const RADER = VREK_XSTR(rdft_rader_hc2hc_register);
const char *const GENERIC = VREK_XSTR(rdft_generic_register);
const char *const DFT_R2HC = VREK_XSTR(dft_r2hc_register);
const char *const RDFT_DHT = VREK_XSTR(rdft_dht_register);
const char *const DHT_R2HC = VREK_XSTR(dht_r2hc_register);
const char *const DHT_RADER = VREK_XSTR(dht_rader_register);

// The standard configuration with the slow leaf after it: every child
// problem of these solvers plans, through real solvers where they exist.
class RealSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    plnr = planner_create();
    planner_configure(plnr);
    naive_register(plnr);
  }
  void TearDown() override { planner_destroy(plnr); }

  // One solver's plan under ESTIMATE and the flags given, its children
  // planned by the whole planner.
  plan_ptr make(const char *name, int id, const problem *p, unsigned pflags = 0, uint32_t pbf = 0) {
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = pbf;
    plan_ptr pln(dft_check::find_solver(plnr, name, id)->make_plan(p, plnr));
    plnr->planner_flags = 0;
    plnr->problem_flags = 0;
    return pln;
  }

  planner *plnr = nullptr;
};

struct Case {
  const char *name;
  int id;
  rdft_kind kind;
  int n, is, os;
  bool in_place;
  uint32_t pbf;      // problem flags
  const char *head;  // the start of the plan's print
  int samples;       // outputs checked; 0: all
};

const uint32_t D = DESTROY_INPUT;

const Case kCases[] = {
    // rdft-rader: r = 2 (g = ginv = 1), r = 3, 17 and m = 3, 5, 73
    {RADER, 0, R2HC, 6, 1, 1, false, 0, "(rdft-rader-r2hc-dit-2\n", 0},
    {RADER, 0, R2HC, 9, 3, -2, false, 0, "(rdft-rader-r2hc-dit-3\n", 0},
    {RADER, 0, R2HC, 15, 1, 1, true, 0, "(rdft-rader-r2hc-dit-3\n", 0},
    {RADER, 0, R2HC, 18, 1, 1, false, 0, "(rdft-rader-r2hc-dit-2\n", 0},
    {RADER, 0, R2HC, 34, 2, 2, true, 0, "(rdft-rader-r2hc-dit-2\n", 0},
    {RADER, 0, R2HC, 51, 1, 3, false, 0, "(rdft-rader-r2hc-dit-3\n", 0},
    {RADER, 0, R2HC, 289, 1, 1, false, 0, "(rdft-rader-r2hc-dit-17\n", 0},
    {RADER, 0, R2HC, 219, 1, 1, false, 0, "(rdft-rader-r2hc-dit-3\n", 0},
    {RADER, 0, R2HC, 1018, 1, 1, false, 0, "(rdft-rader-r2hc-dit-2\n", 0},
    {RADER, 1, HC2R, 6, 1, 1, false, D, "(rdft-rader-hc2r-dif-2\n", 0},
    {RADER, 1, HC2R, 9, -2, 3, false, D, "(rdft-rader-hc2r-dif-3\n", 0},
    {RADER, 1, HC2R, 15, 1, 1, true, 0, "(rdft-rader-hc2r-dif-3\n", 0},
    {RADER, 1, HC2R, 18, 1, 1, false, D, "(rdft-rader-hc2r-dif-2\n", 0},
    {RADER, 1, HC2R, 34, 1, 1, true, 0, "(rdft-rader-hc2r-dif-2\n", 0},
    {RADER, 1, HC2R, 51, 3, 1, false, D, "(rdft-rader-hc2r-dif-3\n", 0},
    {RADER, 1, HC2R, 289, 1, 1, true, 0, "(rdft-rader-hc2r-dif-17\n", 0},
    {RADER, 1, HC2R, 219, 1, 1, false, D, "(rdft-rader-hc2r-dif-3\n", 0},
    // rdft-generic: primes are one column (r = n, m = 1)
    {GENERIC, 0, R2HC, 9, 1, 1, false, 0, "(rdft-generic-r2hc-dit-3\n", 0},
    {GENERIC, 0, R2HC, 15, 2, -3, false, 0, "(rdft-generic-r2hc-dit-3\n", 0},
    {GENERIC, 0, R2HC, 17, 1, 1, true, 0, "(rdft-generic-r2hc-dit-17\n", 0},
    {GENERIC, 0, R2HC, 51, 1, 1, false, 0, "(rdft-generic-r2hc-dit-3\n", 0},
    {GENERIC, 0, R2HC, 219, 1, 1, false, 0, "(rdft-generic-r2hc-dit-3\n", 0},
    {GENERIC, 0, R2HC, 1009, 1, 1, false, 0, "(rdft-generic-r2hc-dit-1009\n", 0},
    {GENERIC, 0, R2HC, 73 * 79, 1, 1, false, 0, "(rdft-generic-r2hc-dit-73\n", 40},
    {GENERIC, 1, HC2R, 9, 1, 1, false, D, "(rdft-generic-hc2r-dif-3\n", 0},
    {GENERIC, 1, HC2R, 15, 1, 1, true, 0, "(rdft-generic-hc2r-dif-3\n", 0},
    {GENERIC, 1, HC2R, 17, 3, -1, false, D, "(rdft-generic-hc2r-dif-17\n", 0},
    {GENERIC, 1, HC2R, 51, 1, 1, false, D, "(rdft-generic-hc2r-dif-3\n", 0},
    {GENERIC, 1, HC2R, 219, 1, 1, true, 0, "(rdft-generic-hc2r-dif-3\n", 0},
    {GENERIC, 1, HC2R, 1009, 1, 1, false, D, "(rdft-generic-hc2r-dif-1009\n", 0},
    // r2hc-dht and hc2r-dht: the input is overwritten only under DESTROY_INPUT
    {RDFT_DHT, 0, R2HC, 3, 1, 1, false, 0, "(r2hc-dht-3\n", 0},
    {RDFT_DHT, 0, R2HC, 16, 2, -1, false, 0, "(r2hc-dht-16\n", 0},
    {RDFT_DHT, 0, R2HC, 17, 1, 1, true, 0, "(r2hc-dht-17\n", 0},
    {RDFT_DHT, 0, R2HC, 101, 1, 1, false, 0, "(r2hc-dht-101\n", 0},
    {RDFT_DHT, 0, HC2R, 3, 1, 1, false, 0, "(hc2r-dht-3\n", 0},
    {RDFT_DHT, 0, HC2R, 16, 1, 3, false, 0, "(hc2r-dht-16\n", 0},
    {RDFT_DHT, 0, HC2R, 16, 1, 1, false, D, "(hc2r-dht-16\n", 0},
    {RDFT_DHT, 0, HC2R, 17, -1, 2, false, 0, "(hc2r-dht-17\n", 0},
    {RDFT_DHT, 0, HC2R, 17, 1, 1, true, 0, "(hc2r-dht-17\n", 0},
    {RDFT_DHT, 0, HC2R, 16, 1, 2, true, 0, "(hc2r-dht-16\n", 0},
    {RDFT_DHT, 0, HC2R, 101, 1, 1, false, D, "(hc2r-dht-101\n", 0},
    // dht-r2hc
    {DHT_R2HC, 0, DHT, 3, 1, 1, false, 0, "(dht-r2hc-3\n", 0},
    {DHT_R2HC, 0, DHT, 5, 2, 3, false, 0, "(dht-r2hc-5\n", 0},
    {DHT_R2HC, 0, DHT, 16, 1, 1, true, 0, "(dht-r2hc-16\n", 0},
    {DHT_R2HC, 0, DHT, 17, 1, 1, false, 0, "(dht-r2hc-17\n", 0},
    {DHT_R2HC, 0, DHT, 64, 1, -1, false, 0, "(dht-r2hc-64\n", 0},
    // dht-rader: N = 2 (the multiply loop does no step), and larger primes
    {DHT_RADER, 0, DHT, 3, 1, 1, false, 0, "(dht-rader-3/is=1/os=1\n", 0},
    {DHT_RADER, 0, DHT, 5, 2, -3, false, 0, "(dht-rader-5/is=2/os=-3\n", 0},
    {DHT_RADER, 0, DHT, 17, 1, 1, true, 0, "(dht-rader-17/is=1/os=1\n", 0},
    {DHT_RADER, 0, DHT, 17, 1, 2, true, 0, "(dht-rader-17/is=1/os=2\n", 0},
    {DHT_RADER, 0, DHT, 101, 1, 1, false, 0, "(dht-rader-101/is=1/os=1\n", 0},
    {DHT_RADER, 0, DHT, 1009, 3, 1, false, 0, "(dht-rader-1009/is=3/os=1\n", 0},
    {DHT_RADER, 0, DHT, 10007, 1, 1, false, 0, "(dht-rader-10007/is=1/os=1\n", 40},
};

// A direct sum of r terms rounds like sqrt(r) steps of a fast transform.
double bound(const Case &c) {
  const double b = accuracy_bound(c.n);
  if (c.name != GENERIC) return b;
  const double r = first_divisor(c.n);
  return std::max(b, 4 * static_cast<double>(std::numeric_limits<real>::epsilon()) * std::sqrt(r));
}

std::string describe(const Case &c) {
  return std::string(c.head).substr(0, std::string(c.head).size() - 1) +
         " n=" + std::to_string(c.n) + " is=" + std::to_string(c.is) +
         " os=" + std::to_string(c.os) + (c.in_place ? " in place" : "") +
         (c.pbf & D ? " destroy" : "");
}

}  // namespace

TEST_F(RealSteps, EachSolverComputesItsTransform) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(describe(c));
    arrays a(c.n, c.is, c.os, c.in_place);
    problem_ptr p(a.make(c.kind));
    plan_ptr pln = make(c.name, c.id, p.get(), 0, c.pbf);
    ASSERT_NE(pln.get(), nullptr);
    const std::string s = printed(pln.get());
    EXPECT_EQ(s.rfind(c.head, 0), 0u) << s;
    run(pln.get(), p.get());
    EXPECT_LE(a.error(c.kind, c.samples), bound(c)) << s;
    // Without leave to destroy it, an input apart from the output stays.
    if (!c.in_place && !(c.pbf & D)) {
      EXPECT_TRUE(a.input_unchanged());
    }
  }
}

TEST_F(RealSteps, HalfcomplexStepsRefuse) {
  struct {
    const char *why;
    const char *name;
    int id;
    rdft_kind kind;
    int n;
    bool in_place, loop;
    unsigned pf;
    uint32_t pbf;
  } cases[] = {
      {"rader: prime", RADER, 0, R2HC, 17, false, false, 0, 0},
      {"rader: multiple of 4", RADER, 0, R2HC, 12, false, false, 0, 0},
      {"rader: multiple of 4, odd cofactor", RADER, 0, R2HC, 36, false, false, 0, 0},
      {"rader: a loop", RADER, 0, R2HC, 15, false, true, 0, 0},
      {"rader: pruned pass", RADER, 0, R2HC, 15, false, false, PRUNE_POOR, 0},
      {"rader: other kind", RADER, 0, HC2R, 15, true, false, 0, 0},
      {"rader: the Hartley kind", RADER, 0, DHT, 15, false, false, 0, 0},
      {"rader-dif: other kind", RADER, 1, R2HC, 15, false, false, 0, 0},
      {"rader-dif: would overwrite its input", RADER, 1, HC2R, 15, false, false, 0, 0},
      {"generic: even", GENERIC, 0, R2HC, 34, false, false, 0, 0},
      {"generic: large radix", GENERIC, 0, R2HC, 73 * 79, false, false, NO_LARGE_GENERIC, 0},
      {"generic: large prime", GENERIC, 0, R2HC, 1009, false, false, NO_LARGE_GENERIC, 0},
      {"generic: a loop", GENERIC, 0, R2HC, 15, false, true, 0, 0},
      {"generic: pruned pass", GENERIC, 0, R2HC, 15, false, false, PRUNE_POOR, 0},
      {"generic: other kind", GENERIC, 0, HC2R, 15, false, false, 0, DESTROY_INPUT},
      {"generic-dif: would overwrite its input", GENERIC, 1, HC2R, 15, false, false, 0, 0},
      {"generic-dif: would overwrite a prime's input", GENERIC, 1, HC2R, 17, false, false, 0, 0},
      {"generic-dif: other kind", GENERIC, 1, R2HC, 15, false, false, 0, 0},
  };
  for (auto &c : cases) {
    arrays a(c.n, 1, 1, c.in_place);
    problem_ptr p(c.loop ? rdft_problem_create_1_consuming(tensor_create_1d(c.n, 1, 1),
                                                           tensor_create_1d(2, c.n, c.n), a.I(),
                                                           a.O(), c.kind)
                         : problem_ptr(a.make(c.kind)));
    plan_ptr pln = make(c.name, c.id, p.get(), c.pf, c.pbf);
    EXPECT_EQ(pln.get(), nullptr) << c.why << ": " << printed(pln.get());
  }
  // The radix limit concerns the smallest factor only; n = 1 is refused by
  // its canonical form, a rank-0 problem.
  for (int n : {3 * 73, 67}) {
    arrays a(n, 1, 1, false);
    problem_ptr p(a.make(R2HC));
    EXPECT_NE(make(GENERIC, 0, p.get(), NO_LARGE_GENERIC).get(), nullptr) << n;
  }
  // A child stride beyond an int: the prime's one column, r is = n is, is
  // refused though (n - 1) is is an int (placeholder arrays, never run).
  {
    const int n = 1009, is = INT_MAX / (n - 1);
    problem_ptr far(rdft_problem_create_1_consuming(tensor_create_1d(n, is, 1), tensor_create_0d(),
                                                    nullptr, ptr_add_reals(nullptr, 1 << 20),
                                                    R2HC));
    EXPECT_EQ(make(GENERIC, 0, far.get()).get(), nullptr);
    problem_ptr near(rdft_problem_create_1_consuming(tensor_create_1d(n, is / 2, 1),
                                                     tensor_create_0d(), nullptr,
                                                     ptr_add_reals(nullptr, 1 << 20), R2HC));
    EXPECT_NE(make(GENERIC, 0, near.get()).get(), nullptr);
  }
  arrays one(1, 1, 1, false);
  problem_ptr p(one.make(R2HC));
  for (int id : {0, 1}) {
    EXPECT_EQ(make(RADER, id, p.get(), 0, DESTROY_INPUT).get(), nullptr);
    EXPECT_EQ(make(GENERIC, id, p.get(), 0, DESTROY_INPUT).get(), nullptr);
  }
}

TEST_F(RealSteps, HartleyStepsRefuse) {
  struct {
    const char *why;
    const char *name;
    rdft_kind kind;
    int n;
    bool loop;
    unsigned pf;
    uint32_t pbf;
  } cases[] = {
      {"rdft-dht: size 2", RDFT_DHT, R2HC, 2, false, 0, 0},
      {"rdft-dht: the Hartley kind", RDFT_DHT, DHT, 16, false, 0, 0},
      {"rdft-dht: a shifted kind", RDFT_DHT, R2HC01, 16, false, 0, 0},
      {"rdft-dht: a loop", RDFT_DHT, R2HC, 16, true, 0, 0},
      {"rdft-dht: pruned pass", RDFT_DHT, HC2R, 16, false, PRUNE_POOR, 0},
      {"dht-r2hc: below another dht-r2hc", DHT_R2HC, DHT, 16, false, 0, NO_DHT_R2HC},
      {"dht-r2hc: other kind", DHT_R2HC, R2HC, 16, false, 0, 0},
      {"dht-r2hc: a loop", DHT_R2HC, DHT, 16, true, 0, 0},
      {"dht-r2hc: pruned pass", DHT_R2HC, DHT, 16, false, PRUNE_POOR, 0},
      {"dht-rader: not prime", DHT_RADER, DHT, 15, false, 0, 0},
      {"dht-rader: size 2 (an r2hc)", DHT_RADER, DHT, 2, false, 0, 0},
      {"dht-rader: other kind", DHT_RADER, R2HC, 17, false, 0, 0},
      {"dht-rader: a loop", DHT_RADER, DHT, 17, true, 0, 0},
      {"dht-rader: pruned pass", DHT_RADER, DHT, 17, false, PRUNE_POOR, 0},
  };
  for (auto &c : cases) {
    arrays a(c.n, 1, 1, false);
    problem_ptr p(c.loop ? rdft_problem_create_1_consuming(tensor_create_1d(c.n, 1, 1),
                                                           tensor_create_1d(2, c.n, c.n), a.I(),
                                                           a.O(), c.kind)
                         : problem_ptr(a.make(c.kind)));
    plan_ptr pln = make(c.name, 0, p.get(), c.pf, c.pbf);
    EXPECT_EQ(pln.get(), nullptr) << c.why << ": " << printed(pln.get());
  }
}

// An out-of-place hc2r plan made without leave to destroy its input leaves
// it alone, whichever solver the planner picks, and the dif steps that
// overwrite their input take such problems only when they may.
TEST_F(RealSteps, Hc2rPlansKeepTheirInputUnlessAllowed) {
  for (int n : {6, 9, 15, 17, 34, 51, 101, 219, 1009}) {
    SCOPED_TRACE(n);
    for (bool destroy : {false, true}) {
      arrays a(n, 1, 1, false);
      problem_ptr p(a.make(HC2R));
      plnr->planner_flags = ESTIMATE;
      plnr->problem_flags = destroy ? DESTROY_INPUT : 0;
      plan_ptr pln(planner_make_plan(plnr, p.get()));
      ASSERT_NE(pln.get(), nullptr);
      run(pln.get(), p.get());
      EXPECT_LE(a.error(HC2R), accuracy_bound(n)) << printed(pln.get());
      if (!destroy) {
        EXPECT_TRUE(a.input_unchanged()) << printed(pln.get());
      }
    }
    arrays a(n, 1, 1, false);
    problem_ptr p(a.make(HC2R));
    const bool odd = n % 2, rader = !is_prime(n) && n % 4;
    EXPECT_EQ(make(GENERIC, 1, p.get(), 0, DESTROY_INPUT) != nullptr, odd);
    EXPECT_EQ(make(RADER, 1, p.get(), 0, DESTROY_INPUT) != nullptr, rader);
    EXPECT_EQ(make(GENERIC, 1, p.get()).get(), nullptr);
    EXPECT_EQ(make(RADER, 1, p.get()).get(), nullptr);
  }
}

// ----------------------------------------------------------------- dft-r2hc

TEST_F(RealSteps, DftThroughR2hcComputesTheComplexTransform) {
  using dft_check::interleaved;
  using dft_check::layout;
  const layout layouts[] = {
      {{{2, 1, 1}}, {}, 0, 5, 0, 7, false},        // split, size 2: the child alone
      {{{17, 1, 1}}, {}, 0, 20, 0, 30, false},     // split
      {{{64, 2, -3}}, {}, 0, 200, 0, 300, false},  // split, strided
      {{{16, 1, 1}}, {}, 40, 0, 40, 0, true},      // split in place, parts exchanged
      {interleaved({{15, 1, 1}}, {}, false)},      // interleaved
      {interleaved({{101, 1, 1}}, {}, true)},      // interleaved in place
      {{{12, 2, 2}}, {}, 1, 0, 1, 0, false},       // sign +1
  };
  for (const layout &l : layouts) {
    dft_check::instance inst(l);
    problem_ptr p(inst.make_problem());
    plan_ptr pln = make(DFT_R2HC, 0, p.get());
    ASSERT_NE(pln.get(), nullptr) << l.sz[0].n;
    const std::string s = printed(pln.get());
    EXPECT_EQ(s.rfind("(dft-r2hc-" + std::to_string(l.sz[0].n) + "\n", 0), 0u) << s;
    run(pln.get(), p.get());
    EXPECT_LE(complex_planner::transform_error(inst), accuracy_bound(l.sz[0].n)) << s;
  }
}

TEST_F(RealSteps, DftThroughR2hcAcceptsSplitArraysInThePrunedPass) {
  using dft_check::layout;
  const layout split = {{{64, 1, 1}}, {}, 0, 64, 0, 64, false};
  const layout close = {{{64, 1, 1}}, {}, 0, 63, 0, 64, false};  // input parts interleave
  const layout inter = dft_check::interleaved({{64, 1, 1}}, {}, false);
  struct {
    const layout *l;
    unsigned pf;
    bool accepted;
  } cases[] = {
      {&split, 0, true},
      {&split, PRUNE_POOR, true},
      {&split, NO_DFT_VIA_R2HC, true},
      {&split, NO_DFT_VIA_R2HC | PRUNE_POOR, false},
      {&close, PRUNE_POOR, false},
      {&close, 0, true},
      {&inter, 0, true},
      {&inter, NO_DFT_VIA_R2HC, true},
      {&inter, PRUNE_POOR, false},
      {&inter, NO_DFT_VIA_R2HC | PRUNE_POOR, false},
  };
  for (auto &c : cases) {
    dft_check::instance inst(*c.l);
    problem_ptr p(inst.make_problem());
    EXPECT_EQ(make(DFT_R2HC, 0, p.get(), c.pf) != nullptr, c.accepted)
        << "ii - ri = " << c.l->ii - c.l->ri << ", flags " << c.pf;
  }
}

// Parts farther apart than an int stride can say get no plan, never a
// truncated stride; parts just within reach plan (never run: the pointers
// are made up).
TEST_F(RealSteps, DftThroughR2hcRefusesPartsTooFarApartForAStride) {
  const std::uintptr_t base = std::uintptr_t(1) << 40;
  auto at = [&](std::int64_t k) {
    return reinterpret_cast<real *>(base +
                                    static_cast<std::uintptr_t>(k * std::int64_t(sizeof(real))));
  };
  const std::int64_t far = std::int64_t(1) << 32, near = (std::int64_t(1) << 31) - 1000;
  struct {
    std::int64_t ii, io;
    bool accepted;
  } cases[] = {
      {far, near, false},         // ii - ri truncates to 0
      {near, -far, false},        // io - ro too
      {far + 7, far + 7, false},  // truncates to 7
      {near, -near, true},
  };
  for (auto &c : cases) {
    const std::int64_t ro = std::int64_t(1) << 24;
    problem_ptr p(dft_problem_create_consuming(tensor_create_1d(16, 1, 1), tensor_create_0d(),
                                               at(0), at(c.ii), at(ro), at(ro + c.io)));
    plan_ptr pln = make(DFT_R2HC, 0, p.get());
    EXPECT_EQ(pln != nullptr, c.accepted) << c.ii << " " << c.io << ": " << printed(pln.get());
  }
}

// -------------------------------------------------------- recursion guard

// Spies on every problem the planner offers its solvers: the deepest
// nesting and the Hartley problems planned under NO_DHT_R2HC.
struct spy_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override {
    if (plnr->depth > max_depth) max_depth = plnr->depth;
    if (problem_is_rdft(p) && (plnr->problem_flags & NO_DHT_R2HC)) ++guarded;
    return nullptr;
  }
  mutable int max_depth = 0;
  mutable int guarded = 0;
};

TEST(RealStepsRecursion, PlanningThroughTheHartleyTransformEnds) {
  // r2hc of a large prime with the generic step disallowed: through
  // r2hc-dht, dht-r2hc (whose child may not use dht-r2hc again) and
  // dht-rader.  The nesting stays shallow: the flag ends the cycle, not the
  // planner's depth limit.
  for (int n : {10007, 65537}) {
    planner *plnr = planner_create();
    spy_solver *spy = new spy_solver;
    plnr->cur_reg_nam = "test-spy";
    solver_register(plnr, spy);
    planner_configure(plnr);
    plnr->planner_flags = ESTIMATE | NO_LARGE_GENERIC;
    plnr->problem_flags = 0;
    problem_ptr p(rdft_problem_create_1_consuming(tensor_create_1d(n, 1, 1), tensor_create_0d(),
                                                  nullptr, ptr_add_reals(nullptr, n), R2HC));
    plan_ptr pln(planner_make_plan(plnr, p.get()));
    // Whether it plans depends on the other solvers; that it ends does not.
    EXPECT_LT(spy->max_depth, 100) << n;
    EXPECT_GT(spy->guarded, 0) << n;
    if (pln) {
      EXPECT_EQ(printed(pln.get()).find("rdft-generic-r2hc-dit-" + std::to_string(n)),
                std::string::npos);
    }
    pln.reset();
    planner_destroy(plnr);
  }
}

TEST_F(RealSteps, DhtThroughR2hcNeverNestsAnother) {
  // Under the whole planner, a Hartley transform through an r2hc whose own
  // plan goes through a Hartley transform again: never a second dht-r2hc.
  for (int n : {16, 17, 101}) {
    arrays a(n, 1, 1, false);
    problem_ptr p(a.make(DHT));
    plan_ptr pln = make(DHT_R2HC, 0, p.get());
    ASSERT_NE(pln.get(), nullptr);
    const std::string s = printed(pln.get());
    EXPECT_EQ(s.find("dht-r2hc", 2), std::string::npos) << s;
    run(pln.get(), p.get());
    EXPECT_LE(a.error(DHT), accuracy_bound(n)) << s;
  }
}

// ----------------------------------------------------------- shared tables

namespace {

int list_length(const rader_table_list &l) {
  int k = 0;
  for (const rader_table_entry *e = l.head(); e; e = e->next) ++k;
  return k;
}

bool transform_called = false;
void must_not_transform(plan *, real *) { transform_called = true; }

}  // namespace

TEST_F(RealSteps, HartleyTablesAreSharedAndReleased) {
  arrays a(17, 1, 1, false), b(17, 2, 3, false);
  problem_ptr pa(a.make(DHT)), pb(b.make(DHT));
  plan_ptr x = make(DHT_RADER, 0, pa.get()), y = make(DHT_RADER, 0, pb.get());
  ASSERT_TRUE(x && y);
  ASSERT_EQ(rader_hartley_omegas.head(), nullptr);
  plan_awake(x.get(), 1);
  plan_awake(y.get(), 1);
  ASSERT_EQ(list_length(rader_hartley_omegas), 1);
  EXPECT_EQ(rader_hartley_omegas.head()->refcount, 2);
  EXPECT_EQ(rader_hartley_omegas.head()->k1, 17);
  // The second plan runs on the table after the first has gone to sleep.
  plan_awake(x.get(), 0);
  EXPECT_EQ(rader_hartley_omegas.head()->refcount, 1);
  y->solve(pb.get());
  EXPECT_LE(b.error(DHT), accuracy_bound(17));
  plan_awake(y.get(), 0);
  EXPECT_EQ(rader_hartley_omegas.head(), nullptr);
  // Woken again, the table is built afresh.
  run(x.get(), pa.get());
  EXPECT_LE(a.error(DHT), accuracy_bound(17));
  EXPECT_EQ(rader_hartley_omegas.head(), nullptr);
}

TEST_F(RealSteps, RaderColumnTablesAreSharedAndReleased) {
  // The dit and the dif step of one size share the column twiddles (m, r,
  // g) and the complex omega table of r, which the complex Rader steps
  // share as well.
  arrays a(15, 1, 1, false), b(15, 1, 1, true);
  problem_ptr pa(a.make(R2HC)), pb(b.make(HC2R));
  plan_ptr x = make(RADER, 0, pa.get()), y = make(RADER, 1, pb.get());
  ASSERT_TRUE(x && y);
  ASSERT_EQ(rader_halfcomplex_twiddles.head(), nullptr);
  plan_awake(x.get(), 1);
  plan_awake(y.get(), 1);
  ASSERT_EQ(list_length(rader_halfcomplex_twiddles), 1);
  const rader_table_entry *e = rader_halfcomplex_twiddles.head();
  EXPECT_EQ(e->refcount, 2);
  EXPECT_EQ(e->k1, 5);
  EXPECT_EQ(e->k2, 3);
  EXPECT_EQ(e->k3, 2);
  // The omega table of 3 (g^-1 = 2) is cached: taking it builds nothing.
  transform_called = false;
  real *omega = rader_omega_acquire(nullptr, must_not_transform, 3, 2);
  EXPECT_FALSE(transform_called);
  rader_omega_release(&omega);
  plan_awake(x.get(), 0);
  y->solve(pb.get());
  EXPECT_LE(b.error(HC2R), accuracy_bound(15));
  plan_awake(y.get(), 0);
  EXPECT_EQ(rader_halfcomplex_twiddles.head(), nullptr);
}

// --------------------------------------------------------------- op counts

TEST_F(RealSteps, OperationCounts) {
  // Each plan's counts from its children's, which the planner plans the
  // same way again (from its memo) for the problems the solver made.
  auto child = [&](auto handed) {
    const problem_ptr cp(std::move(handed));
    plnr->planner_flags = ESTIMATE;
    plan_ptr c(planner_make_plan(plnr, cp.get()));
    EXPECT_NE(c.get(), nullptr);
    return c ? c->ops : op_counts{};
  };
  auto expect = [](const op_counts &got, double add, double mul, double fma, double other) {
    EXPECT_EQ(got.add, add);
    EXPECT_EQ(got.mul, mul);
    EXPECT_EQ(got.fma, fma);
    EXPECT_EQ(got.other, other);
  };
  arrays a(15, 1, 1, false);
  real *I = a.I(), *O = a.O();
  auto rdft1 = [&](int n, int is, int os, int vn, int vis, int vos, real *i, real *o, rdft_kind k) {
    return rdft_problem_create_1_consuming(tensor_create_1d(n, is, os),
                                           vn ? tensor_create_1d(vn, vis, vos) : tensor_create_0d(),
                                           i, o, k)
        .release();
  };

  {  // rdft-rader, n = 15: r = 3, m = 5, two column pairs
    problem_ptr p(a.make(R2HC));
    plan_ptr pln = make(RADER, 0, p.get());
    ASSERT_NE(pln.get(), nullptr);
    const op_counts main = child(rdft1(5, 3, 1, 3, 1, 5, I, O, R2HC));
    std::vector<real> buf(4);
    const op_counts dft =
        child(dft_problem_create_consuming(tensor_create_1d(2, 2, 2), tensor_create_0d(),
                                           buf.data(), buf.data() + 1, buf.data(), buf.data() + 1));
    expect(pln->ops, 2 * (2 * dft.add + 12) + main.add, 2 * (2 * dft.mul + 16) + main.mul,
           2 * 2 * dft.fma + main.fma, 2 * (2 * dft.other + 34) + main.other);
  }
  {  // rdft-generic, n = 15
    problem_ptr p(a.make(R2HC));
    plan_ptr pln = make(GENERIC, 0, p.get());
    ASSERT_NE(pln.get(), nullptr);
    const op_counts main = child(rdft1(5, 3, 1, 3, 1, 5, I, O, R2HC));
    expect(pln->ops, 2 * 36 + main.add + 18, 2 * 36 + main.mul + 18, main.fma,
           2 * 32 + main.other + 30);
  }
  {  // r2hc-dht, hc2r-dht (copying pass, odd n), dht-r2hc: e = 14
    problem_ptr p(a.make(R2HC));
    plan_ptr pln = make(RDFT_DHT, 0, p.get());
    ASSERT_NE(pln.get(), nullptr);
    const op_counts c = child(rdft1(15, 1, 1, 0, 0, 0, I, O, DHT));
    expect(pln->ops, c.add + 14, c.mul + 14, c.fma, c.other + 28);
    problem_ptr q(a.make(HC2R));
    pln = make(RDFT_DHT, 0, q.get());
    ASSERT_NE(pln.get(), nullptr);
    const op_counts d = child(rdft1(15, 1, 1, 0, 0, 0, O, O, DHT));
    expect(pln->ops, d.add + 14, d.mul, d.fma, d.other + 28 + 2);
    problem_ptr h(a.make(DHT));
    pln = make(DHT_R2HC, 0, h.get());
    ASSERT_NE(pln.get(), nullptr);
    plnr->problem_flags = NO_DHT_R2HC;
    const op_counts r = child(rdft1(15, 1, 1, 0, 0, 0, I, O, R2HC));
    plnr->problem_flags = 0;
    expect(pln->ops, r.add + 14, r.mul, r.fma, r.other + 28);
  }
  {  // hc2r-dht under DESTROY_INPUT (pass on the input), even n: no extra
    arrays b(16, 1, 1, false);
    problem_ptr p(b.make(HC2R));
    plan_ptr pln = make(RDFT_DHT, 0, p.get(), 0, DESTROY_INPUT);
    ASSERT_NE(pln.get(), nullptr);
    plnr->problem_flags = DESTROY_INPUT;
    const op_counts c = child(rdft1(16, 1, 1, 0, 0, 0, b.I(), b.O(), DHT));
    plnr->problem_flags = 0;
    expect(pln->ops, c.add + 14, c.mul, c.fma, c.other + 28);
  }
  {  // dht-rader, n = 17: the two convolution children, not the table's
    arrays b(17, 1, 1, false);
    problem_ptr p(b.make(DHT));
    plan_ptr pln = make(DHT_RADER, 0, p.get());
    ASSERT_NE(pln.get(), nullptr);
    std::vector<real> buf(16);
    const op_counts c1 = child(rdft1(16, 1, 1, 0, 0, 0, buf.data(), b.O() + 1, R2HC));
    const op_counts c2 = child(rdft1(16, 1, 1, 0, 0, 0, b.O() + 1, buf.data(), R2HC));
    expect(pln->ops, c1.add + c2.add + 43, c1.mul + c2.mul + 30, c1.fma + c2.fma,
           c1.other + c2.other + 96);
  }
  {  // dft-r2hc, n = 17: e = 16
    const dft_check::layout l = {{{17, 1, 1}}, {}, 0, 20, 0, 30, false};
    dft_check::instance inst(l);
    problem_ptr p(inst.make_problem());
    plan_ptr pln = make(DFT_R2HC, 0, p.get());
    ASSERT_NE(pln.get(), nullptr);
    const op_counts c = child(rdft1(17, 1, 1, 2, 20, 30, inst.ri(), inst.ro(), R2HC));
    expect(pln->ops, c.add + 32, c.mul, c.fma, c.other + 64);
  }
}
