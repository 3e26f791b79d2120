// The even and odd real-to-real solvers against the definitions of their
// kinds (unnormalised sums in long double): the smallest sizes, even and
// odd sizes, strides and loops inside the apply, in and out of place; which
// problems each solver takes; prints, counts and shared tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "api/api.h"
#include "check/dft/dft_check.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "kernel/twiddle.h"
#include "rdft/rdft.h"
#include "reodft/reodft.h"

namespace VREK_NS {
namespace {

using ld = long double;
using dft_check::find_solver;
using dft_check::print_plan;
const ld kPi = 3.141592653589793238462643383279502884L;
const real kNaN = std::numeric_limits<real>::quiet_NaN();

// cos and sin of pi num / den, the product reduced exactly first.
ld cos_pi(long long num, long long den) { return std::cos(kPi * ld(num % (2 * den)) / ld(den)); }
ld sin_pi(long long num, long long den) { return std::sin(kPi * ld(num % (2 * den)) / ld(den)); }

// Y[k] of the kind's definition for the input x.
ld definition(rdft_kind kind, const std::vector<ld> &x, int k) {
  const long long n = static_cast<long long>(x.size());
  const ld sign_k = k % 2 ? -1 : 1;
  ld y = 0;
  switch (kind) {
    case REDFT00:
      y = x[0] + sign_k * x[n - 1];
      for (long long j = 1; j < n - 1; ++j) y += 2 * x[j] * cos_pi(j * k, n - 1);
      return y;
    case RODFT00:
      for (long long j = 0; j < n; ++j) y += 2 * x[j] * sin_pi((j + 1) * (k + 1), n + 1);
      return y;
    case REDFT01:
      y = x[0];
      for (long long j = 1; j < n; ++j) y += 2 * x[j] * cos_pi(j * (2 * k + 1), 2 * n);
      return y;
    case REDFT10:
      for (long long j = 0; j < n; ++j) y += 2 * x[j] * cos_pi((2 * j + 1) * k, 2 * n);
      return y;
    case RODFT01:
      y = sign_k * x[n - 1];
      for (long long j = 0; j < n - 1; ++j) y += 2 * x[j] * sin_pi((j + 1) * (2 * k + 1), 2 * n);
      return y;
    case RODFT10:
      for (long long j = 0; j < n; ++j) y += 2 * x[j] * sin_pi((2 * j + 1) * (k + 1), 2 * n);
      return y;
    case REDFT11:
      for (long long j = 0; j < n; ++j) y += 2 * x[j] * cos_pi((2 * j + 1) * (2 * k + 1), 4 * n);
      return y;
    case RODFT11:
      for (long long j = 0; j < n; ++j) y += 2 * x[j] * sin_pi((2 * j + 1) * (2 * k + 1), 4 * n);
      return y;
    default:
      ADD_FAILURE() << "no definition for kind " << kind;
      return 0;
  }
}

// ---------------------------------------------------------------- fixture

// One transform dimension (n, is, os) under a loop (vl, ivs, ovs), out of
// place in two arrays or in place in one.
struct shape {
  int n, is, os;
  int vl, ivs, ovs;
  bool in_place;
};

// A problem's arrays: inputs random, outputs NaN, the base pointers placed
// so that negative strides stay inside.
struct arrays {
  explicit arrays(const shape &s) : s(s) {
    auto span = [&](bool input, std::ptrdiff_t *low) {
      std::ptrdiff_t hi = 0, lo = 0;
      for (std::ptrdiff_t d : {std::ptrdiff_t(input ? s.is : s.os) * (s.n - 1),
                               std::ptrdiff_t(input ? s.ivs : s.ovs) * (s.vl - 1)})
        (d > 0 ? hi : lo) += d;
      *low = -lo;
      return hi - lo + 1;
    };
    std::ptrdiff_t lo_in, lo_out;
    const std::ptrdiff_t len_in = span(true, &lo_in), len_out = span(false, &lo_out);
    if (s.in_place) {
      base_in = base_out = std::max(lo_in, lo_out);
      in.assign(static_cast<std::size_t>(base_in + std::max(len_in - lo_in, len_out - lo_out)),
                kNaN);
    } else {
      base_in = lo_in;
      base_out = lo_out;
      in.assign(static_cast<std::size_t>(len_in), kNaN);
      out.assign(static_cast<std::size_t>(len_out), kNaN);
    }
    std::srand(1);
    for (int v = 0; v < s.vl; ++v)
      for (int j = 0; j < s.n; ++j) at_in(v, j) = real(std::rand() / 32767.0 - 0.5);
    in0 = in;
  }

  real *I() { return in.data() + base_in; }
  real *O() { return (s.in_place ? in.data() : out.data()) + base_out; }
  real &at_in(int v, int j) { return I()[std::ptrdiff_t(v) * s.ivs + std::ptrdiff_t(j) * s.is]; }
  real at_out(int v, int k) { return O()[std::ptrdiff_t(v) * s.ovs + std::ptrdiff_t(k) * s.os]; }
  ld original(int v, int j) const {
    return in0[static_cast<std::size_t>(base_in + std::ptrdiff_t(v) * s.ivs +
                                        std::ptrdiff_t(j) * s.is)];
  }

  shape s;
  std::vector<real> in, out, in0;
  std::ptrdiff_t base_in = 0, base_out = 0;
};

problem *make_problem(arrays &a, rdft_kind kind) {
  const shape &s = a.s;
  tensor_ptr vecsz = s.vl == 1 ? tensor_create_0d() : tensor_create_1d(s.vl, s.ivs, s.ovs);
  return rdft_problem_create_1_consuming(tensor_create_1d(s.n, s.is, s.os), std::move(vecsz), a.I(),
                                         a.O(), kind)
      .release();
}

// The problem exactly as given, past the canonical form that would drop a
// length-1 redft01 or turn a redft00 of 2 into an r2hc: the solvers' own
// edge cases.
problem *make_raw_problem(arrays &a, rdft_kind kind) {
  const shape &s = a.s;
  rdft_problem *p = new (1) rdft_problem;
  p->sz = tensor_create_1d(s.n, s.is, s.os).release();
  p->vecsz = (s.vl == 1 ? tensor_create_0d() : tensor_create_1d(s.vl, s.ivs, s.ovs)).release();
  p->I = a.I();
  p->O = s.in_place ? p->I : a.O();
  p->kind[0] = kind;
  return p;
}

double tolerance(int n) {
  return 8 * static_cast<double>(std::numeric_limits<real>::epsilon()) *
         std::max(1.0, std::log2(double(n)));
}

const char *solver_name_for(rdft_kind kind, int n) {
  switch (kind) {
    case REDFT00:
      return VREK_XSTR(redft00e_r2hc_pad_register);
    case RODFT00:
      return VREK_XSTR(rodft00e_r2hc_pad_register);
    case REDFT11:
    case RODFT11:
      return n % 2 ? VREK_XSTR(reodft11e_r2hc_odd_register)
                   : VREK_XSTR(reodft11e_radix2_r2hc_register);
    default:
      return VREK_XSTR(reodft010e_r2hc_register);
  }
}

class Reodft : public ::testing::Test {
 protected:
  void SetUp() override {
    plnr = planner_create();
    planner_configure(plnr);
    flags(0);
  }
  void TearDown() override { planner_destroy(plnr); }

  void flags(unsigned pflags) {
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = 0;
  }

  const solver *solver_for(rdft_kind kind, int n) {
    return find_solver(plnr, solver_name_for(kind, n), 0);
  }

  // The solver's plan for the problem, or null.
  plan_ptr make(const solver *s, const problem *p) { return plan_ptr(s->make_plan(p, plnr)); }

  // Relative L2 error of the plan's output against the definition, every
  // vector; infinity when an output was left unwritten.
  static double error(arrays &a, rdft_kind kind) {
    const shape &s = a.s;
    ld err2 = 0, mag2 = 1e-60L;
    for (int v = 0; v < s.vl; ++v) {
      std::vector<ld> x(static_cast<std::size_t>(s.n));
      for (int j = 0; j < s.n; ++j) x[j] = a.original(v, j);
      for (int k = 0; k < s.n; ++k) {
        const ld want = definition(kind, x, k), got = a.at_out(v, k);
        if (std::isnan(static_cast<double>(got))) return std::numeric_limits<double>::infinity();
        err2 += (got - want) * (got - want);
        mag2 += want * want;
      }
    }
    return static_cast<double>(std::sqrt(err2 / mag2));
  }

  static void run(plan *pln, const problem *p) {
    plan_awake(pln, 1);
    pln->solve(p);
    plan_awake(pln, 0);
  }

  planner *plnr = nullptr;
};

// ------------------------------------------------------------------ cases

struct kind_sizes {
  rdft_kind kind;
  std::vector<int> sizes;
};

// Sizes whose r2hc children have plans: each solver's smallest sizes, even
// and odd ones, and a few larger ones.
const kind_sizes kKindSizes[] = {
    {REDFT00, {3, 4, 5, 6, 9, 17, 33, 65}},
    {RODFT00, {1, 2, 3, 4, 5, 7, 15, 31}},
    {REDFT01, {2, 3, 4, 5, 8, 15, 16, 32, 64}},
    {REDFT10, {1, 2, 3, 4, 5, 8, 15, 16, 32, 64}},
    {RODFT01, {2, 3, 4, 5, 8, 15, 16, 32, 64}},
    {RODFT10, {1, 2, 3, 4, 5, 8, 15, 16, 32, 64}},
    {REDFT11, {1, 2, 3, 4, 5, 6, 8, 15, 16, 32, 64, 128}},
    {RODFT11, {1, 2, 3, 4, 5, 6, 8, 15, 16, 32, 64, 128}},
};

// Layouts of one transform of size n: contiguous; strided under a loop,
// reversed input; in place under a loop; contiguous outputs under a loop
// forwards, backwards and at an odd distance (the steps that may compute
// in the output itself, and the ones that may not).
std::vector<shape> layouts(int n) {
  return {
      {n, 1, 1, 1, 0, 0, false},        {n, -2, 3, 3, 1, 3 * n + 1, false},
      {n, 1, 1, 3, n + 2, n + 2, true}, {n, 3, 3, 2, 1, 1, true},
      {n, 3, 1, 3, 1, n + 2, false},    {n, 1, 1, 2, n, -(n + 2), false},
      {n, 3, 1, 3, 1, n + 1, false},
  };
}

TEST_F(Reodft, MatchTheDefinitions) {
  for (const kind_sizes &ks : kKindSizes)
    for (int n : ks.sizes)
      for (const shape &s : layouts(n)) {
        SCOPED_TRACE(std::string(rdft_kind_name(ks.kind)) + " n " + std::to_string(n) + " is " +
                     std::to_string(s.is) + " os " + std::to_string(s.os) + " vl " +
                     std::to_string(s.vl) + (s.in_place ? " in place" : ""));
        arrays a(s);
        problem_ptr p(make_problem(a, ks.kind));
        plan_ptr pln = make(solver_for(ks.kind, n), p.get());
        ASSERT_TRUE(pln);
        run(pln.get(), p.get());
        EXPECT_LE(error(a, ks.kind), tolerance(n)) << print_plan(pln.get());
        // out of place, the input is left as it was (NaN gaps included)
        if (!s.in_place) {
          EXPECT_EQ(std::memcmp(a.in.data(), a.in0.data(), a.in.size() * sizeof(real)), 0);
        }
      }
}

// An output that is not aligned like the scratch the child was planned on
// gets the scratch: the same values as at an aligned address.
TEST_F(Reodft, OutputsAtAnyAlignment) {
  for (rdft_kind kind : {REDFT10, RODFT10, REDFT01, RODFT01})
    for (int n : {15, 16, 64}) {
      SCOPED_TRACE(std::string(rdft_kind_name(kind)) + " n " + std::to_string(n));
      std::vector<real> in(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(n) + 2, kNaN);
      for (int j = 0; j < n; ++j) in[j] = real(j % 5) - real(1.5);
      std::vector<ld> x(in.begin(), in.end());
      for (int shift : {0, 1}) {
        std::fill(out.begin(), out.end(), kNaN);
        real *O = out.data() + shift;
        problem_ptr p(rdft_problem_create_1_consuming(tensor_create_1d(n, 1, 1), tensor_create_0d(),
                                                      in.data(), O, kind));
        plan_ptr pln = make(solver_for(kind, n), p.get());
        ASSERT_TRUE(pln);
        run(pln.get(), p.get());
        ld err2 = 0, mag2 = 1e-60L;
        for (int k = 0; k < n; ++k) {
          const ld want = definition(kind, x, k);
          err2 += (O[k] - want) * (O[k] - want);
          mag2 += want * want;
        }
        EXPECT_LE(static_cast<double>(std::sqrt(err2 / mag2)), tolerance(n)) << "shift " << shift;
        EXPECT_TRUE(std::isnan(out[shift ? 0 : n])) << "wrote outside its output";
      }
    }
}

// The smallest transforms, by value: x = (0.25, -0.5) or x = (0.25).
TEST_F(Reodft, SmallestSizesByValue) {
  const ld c4 = cos_pi(1, 4), c8 = cos_pi(1, 8), s8 = sin_pi(1, 8), r2 = std::sqrt(2.0L);
  const ld x0 = 0.25, x1 = -0.5;
  struct {
    rdft_kind kind;
    int n;
    std::vector<ld> want;
  } cases[] = {
      {REDFT00, 2, {x0 + x1, x0 - x1}},
      {RODFT00, 1, {2 * x0}},
      {REDFT01, 1, {x0}},
      {RODFT01, 1, {x0}},
      {REDFT10, 1, {2 * x0}},
      {RODFT10, 1, {2 * x0}},
      // the middle element alone, through cos(pi / 4)
      {REDFT01, 2, {x0 + 2 * x1 * c4, x0 - 2 * x1 * c4}},
      {REDFT10, 2, {2 * (x0 + x1), 2 * c4 * (x0 - x1)}},
      {REDFT11, 1, {r2 * x0}},
      {RODFT11, 1, {r2 * x0}},
      {REDFT11, 2, {c8 * 2 * x0 + s8 * 2 * x1, s8 * 2 * x0 - c8 * 2 * x1}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(std::string(rdft_kind_name(c.kind)) + " n " + std::to_string(c.n));
    arrays a({c.n, 1, 1, 1, 0, 0, false});
    a.in[0] = real(x0);
    if (c.n > 1) a.in[1] = real(x1);
    problem_ptr p(make_raw_problem(a, c.kind));
    plan_ptr pln = make(solver_for(c.kind, c.n), p.get());
    ASSERT_TRUE(pln);
    run(pln.get(), p.get());
    for (int k = 0; k < c.n; ++k)
      EXPECT_NEAR(double(a.out[k]), double(c.want[k]), 4 * std::numeric_limits<real>::epsilon())
          << k;
  }
}

// In place, a transform reads all its input before it writes, so one
// transform may change its stride; under a loop it may not, or a later
// transform would read what an earlier one wrote (here: rows in,
// columns out).
TEST_F(Reodft, InPlaceStridesUnderALoop) {
  const rdft_kind kinds[] = {REDFT00, RODFT00, REDFT10, RODFT01, REDFT11, RODFT11};
  for (rdft_kind kind : kinds) {
    for (int n : {4, 5}) {
      SCOPED_TRACE(std::string(rdft_kind_name(kind)) + " n " + std::to_string(n));
      arrays one({n, 1, 2, 1, 0, 0, true});
      problem_ptr p(make_problem(one, kind));
      plan_ptr pln = make(solver_for(kind, n), p.get());
      ASSERT_TRUE(pln);
      run(pln.get(), p.get());
      EXPECT_LE(error(one, kind), tolerance(n));

      arrays loop({n, 1, 3, 3, n, 1, true});
      problem_ptr q(make_problem(loop, kind));
      EXPECT_FALSE(make(solver_for(kind, n), q.get()));
    }
  }
}

TEST_F(Reodft, WhatEachSolverRefuses) {
  struct {
    rdft_kind kind;
    int n;
    const char *solver;
  } refused[] = {
      {REDFT00, 1, VREK_XSTR(redft00e_r2hc_pad_register)},
      {REDFT10, 8, VREK_XSTR(redft00e_r2hc_pad_register)},
      {REDFT00, 9, VREK_XSTR(rodft00e_r2hc_pad_register)},
      {REDFT00, 8, VREK_XSTR(reodft010e_r2hc_register)},
      {REDFT11, 8, VREK_XSTR(reodft010e_r2hc_register)},
      {R2HC, 8, VREK_XSTR(reodft010e_r2hc_register)},
      {REDFT11, 9, VREK_XSTR(reodft11e_radix2_r2hc_register)},
      {REDFT10, 8, VREK_XSTR(reodft11e_radix2_r2hc_register)},
      {RODFT11, 8, VREK_XSTR(reodft11e_r2hc_odd_register)},
      {RODFT10, 9, VREK_XSTR(reodft11e_r2hc_odd_register)},
  };
  for (auto &c : refused) {
    SCOPED_TRACE(std::string(c.solver) + " " + rdft_kind_name(c.kind) + " n " +
                 std::to_string(c.n));
    arrays a({c.n, 1, 1, 1, 0, 0, false});
    problem_ptr p(make_raw_problem(a, c.kind));
    EXPECT_FALSE(make(find_solver(plnr, c.solver, 0), p.get()));
  }

  // Sizes whose padded length or table key would not fit an int get no
  // plan (nothing is allocated or touched before the refusal).
  struct {
    rdft_kind kind;
    int n;
  } huge[] = {{REDFT00, INT_MAX / 2 + 1}, {RODFT00, INT_MAX / 2},     {RODFT00, INT_MAX},
              {REDFT10, INT_MAX / 4 + 1}, {REDFT11, INT_MAX / 8 + 1}, {RODFT11, INT_MAX / 4 + 2}};
  for (auto &c : huge) {
    SCOPED_TRACE(std::string(rdft_kind_name(c.kind)) + " n " + std::to_string(c.n));
    real x[2] = {0, 0};
    problem_ptr p(rdft_problem_create_1_consuming(tensor_create_1d(c.n, 1, 1), tensor_create_0d(),
                                                  &x[0], &x[1], c.kind));
    EXPECT_FALSE(make(solver_for(c.kind, c.n), p.get()));
  }

  // Two loops, an empty loop and PRUNE_POOR: refused by all five.
  const rdft_kind kinds[] = {REDFT00, RODFT00, REDFT10, REDFT11, RODFT11};
  for (rdft_kind kind : kinds) {
    const int n = 7;
    SCOPED_TRACE(rdft_kind_name(kind));
    const solver *slv = solver_for(kind, n);
    std::vector<real> in(4096), out(4096);
    tensor_dim loops[] = {{3, 100, 100}, {2, 11, 13}};
    problem_ptr two(rdft_problem_create_1_consuming(tensor_create_1d(n, 1, 1),
                                                    dft_check::make_tensor({loops[0], loops[1]}),
                                                    in.data(), out.data(), kind));
    ASSERT_EQ(static_cast<const rdft_problem *>(two.get())->vecsz->rnk, 2);
    EXPECT_FALSE(make(slv, two.get()));
    problem_ptr empty(rdft_problem_create_1_consuming(
        tensor_create_1d(n, 1, 1), tensor_create_1d(0, 1, 1), in.data(), out.data(), kind));
    ASSERT_EQ(static_cast<const rdft_problem *>(empty.get())->vecsz->rnk, RNK_MINFTY);
    EXPECT_FALSE(make(slv, empty.get()));
    problem_ptr one(rdft_problem_create_1_consuming(tensor_create_1d(n, 1, 1), tensor_create_0d(),
                                                    in.data(), out.data(), kind));
    EXPECT_TRUE(make(slv, one.get()));
    flags(PRUNE_POOR);
    EXPECT_FALSE(make(slv, one.get()));
    flags(0);
  }
}

TEST_F(Reodft, PrintsAndCounts) {
  struct {
    rdft_kind kind;
    int n;
    const char *head;
  } cases[] = {
      {REDFT00, 9, "(redft00e-r2hc-pad-9-x3\n"},      {RODFT00, 7, "(rodft00e-r2hc-pad-7-x3\n"},
      {REDFT10, 16, "(redft10e-r2hc-16-x3\n"},        {RODFT01, 15, "(rodft01e-r2hc-15-x3\n"},
      {REDFT11, 16, "(redft11e-radix2-r2hc-16-x3\n"}, {RODFT11, 15, "(rodft11e-r2hc-odd-15-x3\n"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.head);
    arrays a1({c.n, 1, 1, 1, 0, 0, false}), a3({c.n, 1, 1, 3, c.n, c.n, false});
    problem_ptr p1(make_problem(a1, c.kind)), p3(make_problem(a3, c.kind));
    plan_ptr one = make(solver_for(c.kind, c.n), p1.get()),
             three = make(solver_for(c.kind, c.n), p3.get());
    ASSERT_TRUE(one && three);
    const std::string printed = print_plan(three.get());
    EXPECT_EQ(printed.rfind(c.head, 0), 0u) << printed;
    // the pad plans print the transform, then the copy
    const std::size_t r2hc = printed.find("(rdft-r2hc-direct-"),
                      copy = printed.find("(rdft-rank0-");
    EXPECT_NE(r2hc, std::string::npos) << printed;
    if (c.kind == REDFT00 || c.kind == RODFT00) {
      EXPECT_NE(copy, std::string::npos) << printed;
      EXPECT_LT(r2hc, copy) << printed;
    }
    // a loop of three costs three transforms
    EXPECT_EQ(three->ops.add, 3 * one->ops.add);
    EXPECT_EQ(three->ops.mul, 3 * one->ops.mul);
    EXPECT_EQ(three->ops.other, 3 * one->ops.other);
    EXPECT_GT(one->ops.other, 0);
  }
}

// The 010 plans of one size share one table whatever their kinds; the
// type-IV radix-2 plans hold two; every table goes with the last sleeper.
TEST_F(Reodft, TablesAreSharedAndReleased) {
  const twiddle_table *before = twiddle_cache_head();
  arrays a({16, 1, 1, 1, 0, 0, false});
  problem_ptr p10(make_problem(a, REDFT10)), p01(make_problem(a, RODFT01)),
      p11(make_problem(a, REDFT11));
  plan_ptr x = make(solver_for(REDFT10, 16), p10.get()),
           y = make(solver_for(RODFT01, 16), p01.get());
  plan_ptr z = make(solver_for(REDFT11, 16), p11.get());
  ASSERT_TRUE(x && y && z);
  plan_awake(x.get(), 1);
  plan_awake(y.get(), 1);
  const twiddle_table *t = twiddle_cache_head();
  ASSERT_NE(t, before);
  EXPECT_EQ(t->n, 64);
  EXPECT_EQ(t->m, 9);
  EXPECT_EQ(t->refcount, 2);
  plan_awake(z.get(), 1);
  const twiddle_table *post = twiddle_cache_head(), *pre = post->next;
  EXPECT_EQ(post->n, 128);
  EXPECT_EQ(post->m, 16);
  EXPECT_EQ(pre->n, 32);
  EXPECT_EQ(pre->m, 5);
  plan_awake(z.get(), 0);
  plan_awake(x.get(), 0);
  EXPECT_EQ(twiddle_cache_head(), t);
  EXPECT_EQ(t->refcount, 1);
  plan_awake(y.get(), 0);
  EXPECT_EQ(twiddle_cache_head(), before);
}

// The planner reaches the solvers in the standard configuration (the
// codelets e01_8 and e10_8 compete at 8).
TEST_F(Reodft, PlannedThroughTheStandardConfiguration) {
  struct {
    rdft_kind kind;
    int n;
    const char *name;
  } cases[] = {
      {REDFT00, 9, "(redft00e-r2hc-pad-9"},      {RODFT00, 7, "(rodft00e-r2hc-pad-7"},
      {REDFT01, 16, "(redft01e-r2hc-16"},        {RODFT10, 16, "(rodft10e-r2hc-16"},
      {REDFT11, 16, "(redft11e-radix2-r2hc-16"}, {RODFT11, 15, "(rodft11e-r2hc-odd-15"},
      {REDFT10, 8, "(rdft-redft10-direct-8"},
  };
  for (auto &c : cases) {
    arrays a({c.n, 1, 1, 1, 0, 0, false});
    problem_ptr p(make_problem(a, c.kind));
    plan_ptr pln(planner_make_plan(plnr, p.get()));
    ASSERT_TRUE(pln) << c.name;
    EXPECT_EQ(print_plan(pln.get()).rfind(c.name, 0), 0u) << print_plan(pln.get());
    run(pln.get(), p.get());
    EXPECT_LE(error(a, c.kind), tolerance(c.n)) << c.name;
  }
}

}  // namespace
}  // namespace VREK_NS
