// The halfcomplex Cooley-Tukey steps: their children and twiddle columns,
// what they refuse, the buffered batches, counts, prints and registration,
// and real transforms of composite sizes planned with them, checked against
// long-double sums.  Three stand-ins for the real-data structural solvers
// (nothing to compute, a loop, a copy of the input) let the planner solve
// the steps' children at any depth and in place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "api/api.h"
#include "check/dft/dft_check.h"
#include "codelet_tables.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "kernel/twiddle.h"
#include "rdft/codelet.h"
#include "rdft/hc2hc.h"
#include "rdft/rdft.h"
#include "rdft_codelets.h"

namespace VREK_NS {
namespace {

using dft_check::find_solver;
using dft_check::print_plan;

const real kNaN = std::numeric_limits<real>::quiet_NaN();

// ------------------------------------------------------------- stand-ins

struct nop_plan final : rdft_plan {
  void apply(real *, real *) override {}
  void print(printer *p) const override { p->print("(test-nop)"); }
};

// A loop of no elements, or a rank-0 transform in place.
struct nop_solver final : solver {
  plan_ptr make_plan(const problem *p_, planner *) const override {
    if (!problem_is_rdft(p_)) return nullptr;
    const rdft_problem *p = static_cast<const rdft_problem *>(p_);
    if (p->vecsz->rnk != RNK_MINFTY && !(p->sz->rnk == 0 && p->vecsz->rnk == 0 && p->I == p->O))
      return nullptr;
    return plan_ptr(new nop_plan);
  }
};

struct loop_plan final : rdft_plan {
  void apply(real *I, real *O) override {
    for (int i = 0; i < n; ++i) cld->apply(I + i * is, O + i * os);
  }
  void print(printer *p) const override { p->print("(test-loop-%d%(%p%))", n, cld.get()); }

  plan_handle<rdft_plan> cld;
  int n = 0;
  std::ptrdiff_t is = 0, os = 0;

 protected:
  void do_awake(int flag) override { plan_awake(cld.get(), flag); }
};

// The outer loop around a child; in place only where the loop's
// transforms stay apart.
struct loop_solver final : solver {
  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    if (!problem_is_rdft(p_)) return nullptr;
    const rdft_problem *p = static_cast<const rdft_problem *>(p_);
    if (!FINITE_RNK(p->vecsz->rnk) || p->vecsz->rnk < 1) return nullptr;
    if (p->I == p->O && !tensor_inplace_strides2(p->sz, p->vecsz)) return nullptr;
    const tensor_dim d = p->vecsz->dims[0];
    plan_ptr c = planner_make_plan_consuming(
        plnr, rdft_problem_create_consuming(tensor_copy(p->sz), tensor_copy_except(p->vecsz, 0),
                                            p->I, p->O, p->kind));
    if (!c) return nullptr;
    loop_plan *pln = new loop_plan;
    pln->cld = plan_cast<rdft_plan>(std::move(c));
    pln->n = d.n;
    pln->is = d.is;
    pln->os = d.os;
    op_counts_zero(&pln->ops);
    op_counts_madd_to(d.n, &pln->cld->ops, &pln->ops);
    pln->ops.other += 3.14159;  // dearer than a codelet running the same loop
    return plan_ptr(pln);
  }
};

// Offsets of every input element of an rdft problem.
std::vector<std::ptrdiff_t> input_offsets(const rdft_problem *p) {
  std::vector<tensor_dim> dims(p->vecsz->dims, p->vecsz->dims + p->vecsz->rnk);
  dims.insert(dims.end(), p->sz->dims, p->sz->dims + p->sz->rnk);
  std::vector<std::ptrdiff_t> offs = {0};
  for (const tensor_dim &d : dims) {
    std::vector<std::ptrdiff_t> next;
    for (std::ptrdiff_t o : offs)
      for (int i = 0; i < d.n; ++i) next.push_back(o + std::ptrdiff_t(i) * d.is);
    offs.swap(next);
  }
  return offs;
}

struct copy_plan final : rdft_plan {
  void apply(real *I, real *O) override {
    real *tmp = kernel_new_array<real>(size);
    real *T = tmp - lo;
    for (std::ptrdiff_t o : offs) T[o] = I[o];
    cld->apply(T, O);
    kernel_free(tmp);
  }
  void print(printer *p) const override { p->print("(test-copy%(%p%))", cld.get()); }

  plan_handle<rdft_plan> cld;
  std::vector<std::ptrdiff_t> offs;
  std::ptrdiff_t lo = 0;
  std::size_t size = 0;

 protected:
  void do_awake(int flag) override { plan_awake(cld.get(), flag); }
};

// The input copied to scratch and transformed from there, the copy being
// destroyed: a problem in place, or a backward one whose input must stay.
struct copy_solver final : solver {
  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    if (!problem_is_rdft(p_)) return nullptr;
    const rdft_problem *p = static_cast<const rdft_problem *>(p_);
    if (!FINITE_RNK(p->vecsz->rnk) || p->sz->rnk != 1) return nullptr;
    const bool backward = p->kind[0] >= HC2R && p->kind[0] <= HC2R11;
    if (p->I != p->O && !(backward && !(plnr->problem_flags & DESTROY_INPUT))) return nullptr;
    std::vector<std::ptrdiff_t> offs = input_offsets(p);
    std::ptrdiff_t lo = 0, hi = 0;
    for (std::ptrdiff_t o : offs) lo = std::min(lo, o), hi = std::max(hi, o);
    if (hi - lo >= std::ptrdiff_t(1) << 22)
      return nullptr;  // scratch for the arrays of these tests only
    copy_plan *pln = new copy_plan;
    pln->offs = std::move(offs);
    pln->lo = lo;
    pln->size = std::size_t(hi - lo + 1);
    real *scratch = kernel_new_array<real>(pln->size);
    plnr->problem_flags |= DESTROY_INPUT;
    plan_ptr c = planner_make_plan_consuming(
        plnr, rdft_problem_create(p->sz, p->vecsz, scratch - lo, p->O, p->kind));
    kernel_free(scratch);
    if (!c) {
      plan_destroy(pln);
      return nullptr;
    }
    pln->cld = plan_cast<rdft_plan>(std::move(c));
    op_counts_zero(&pln->ops);
    pln->ops.other = double(pln->offs.size());
    op_counts_add_to(&pln->cld->ops, &pln->ops);
    return plan_ptr(pln);
  }
};

// ------------------------------------------------------------ problems

// A one-dimensional real problem: length, strides, loops, placement.
struct Shape {
  int n, is, os;
  std::vector<tensor_dim> loops;
  bool in_place;
};

// The arrays of one problem: NaN wherever the problem reads nothing, the
// input random; one buffer in place.
struct Data {
  Shape s;
  rdft_kind kind;
  std::vector<real> a, b;  // input (and output in place), output
  std::vector<real> a0;    // a as filled
  std::ptrdiff_t base = 0;

  Data(const Shape &shape, rdft_kind k) : s(shape), kind(k) {
    std::ptrdiff_t lo = 0, hi = 0;
    for (bool input : {true, false}) {
      std::ptrdiff_t l = 0, h = 0;
      auto reach = [&](int n, int st) {
        const std::ptrdiff_t e = std::ptrdiff_t(n - 1) * st;
        (e < 0 ? l : h) += e;
      };
      reach(s.n, input ? s.is : s.os);
      for (const tensor_dim &d : s.loops) reach(d.n, input ? d.is : d.os);
      lo = std::min(lo, l), hi = std::max(hi, h);
    }
    const std::ptrdiff_t pad = 5;
    base = pad - lo;
    a.assign(std::size_t(hi - lo + 1 + 2 * pad), kNaN);
    if (!s.in_place) b = a;
    std::mt19937 gen(unsigned(s.n) * 7919u + unsigned(k));
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    for (std::ptrdiff_t o : offsets(true)) a[std::size_t(base + o)] = real(u(gen));
    a0 = a;
  }

  real *I() { return a.data() + base; }
  real *O() { return (s.in_place ? a.data() : b.data()) + base; }

  // Offsets of the loop starts, then of every element, on one side.
  std::vector<std::ptrdiff_t> starts(bool input) const {
    std::vector<std::ptrdiff_t> offs = {0};
    for (const tensor_dim &d : s.loops) {
      std::vector<std::ptrdiff_t> next;
      for (std::ptrdiff_t o : offs)
        for (int i = 0; i < d.n; ++i) next.push_back(o + std::ptrdiff_t(i) * (input ? d.is : d.os));
      offs.swap(next);
    }
    return offs;
  }
  std::vector<std::ptrdiff_t> offsets(bool input) const {
    std::vector<std::ptrdiff_t> offs;
    for (std::ptrdiff_t o : starts(input))
      for (int j = 0; j < s.n; ++j) offs.push_back(o + std::ptrdiff_t(j) * (input ? s.is : s.os));
    return offs;
  }

  problem *make_problem() {
    tensor_ptr loops = tensor_create(int(s.loops.size()));
    for (std::size_t i = 0; i < s.loops.size(); ++i) loops->dims[i] = s.loops[i];
    return rdft_problem_create_1_consuming(tensor_create_1d(s.n, s.is, s.os), std::move(loops), I(),
                                           O(), kind)
        .release();
  }

  // Back to the state as filled (planning by measurement runs plans here).
  void refill() {
    a = a0;
    if (!s.in_place) std::fill(b.begin(), b.end(), kNaN);
  }

  // Relative L2 error of the outputs against the sums of the definition:
  // every output for n up to 4096, else the first, middle and last and 61
  // more per transform.  Infinite when an output was not written.
  double error() const {
    const int n = s.n;
    std::vector<long double> c(static_cast<std::size_t>(n)), sn(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
      const long double x = 2 * 3.141592653589793238462643383279502884L * t / n;
      c[std::size_t(t)] = std::cos(x), sn[std::size_t(t)] = std::sin(x);
    }
    std::vector<int> ks;
    if (n <= 4096) {
      for (int k = 0; k < n; ++k) ks.push_back(k);
    } else {
      ks = {0, n / 2, n - 1};
      for (int i = 1; i <= 61; ++i) ks.push_back(int(std::int64_t(n) * i * 7919 / 62 % n));
    }
    const std::vector<std::ptrdiff_t> in = starts(true), out = starts(false);
    const std::vector<real> &ob = s.in_place ? a : b;
    long double err2 = 0, mag2 = 1e-60L;
    bool unwritten = false;
    for (std::size_t v = 0; v < in.size(); ++v) {
      auto x = [&](int j) -> long double {
        return a0[std::size_t(base + in[v] + std::ptrdiff_t(j) * s.is)];
      };
      for (int k : ks) {
        long double want = 0;
        if (kind == R2HC) {
          const int q = 2 * k <= n ? k : n - k;
          for (int j = 0; j < n; ++j) {
            const std::size_t t = std::size_t(std::int64_t(j) * q % n);
            want += x(j) * (q == k ? c[t] : -sn[t]);
          }
        } else {
          want = x(0);
          if (n % 2 == 0) want += (k % 2 ? -1 : 1) * x(n / 2);
          for (int q = 1; 2 * q < n; ++q) {
            const std::size_t t = std::size_t(std::int64_t(k) * q % n);
            want += 2 * (x(q) * c[t] - x(n - q) * sn[t]);
          }
        }
        const real got = ob[std::size_t(base + out[v] + std::ptrdiff_t(k) * s.os)];
        if (std::isnan(got)) unwritten = true;
        err2 += (got - want) * (got - want);
        mag2 += want * want;
      }
    }
    if (unwritten) return std::numeric_limits<double>::infinity();
    return double(std::sqrt(err2 / mag2));
  }

  // Whether everything the problem does not write kept its value, the input
  // included unless it may be destroyed.
  bool untouched(bool may_destroy) const {
    std::vector<bool> written(a.size(), false);
    for (std::ptrdiff_t o : offsets(false)) written[std::size_t(base + o)] = true;
    auto same = [](real x, real y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (s.in_place) {
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!written[i] && !same(a[i], a0[i])) return false;
      return true;
    }
    for (std::size_t i = 0; i < b.size(); ++i)
      if (!written[i] && !std::isnan(b[i])) return false;
    if (may_destroy) return true;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], a0[i])) return false;
    return true;
  }
};

double log2n(int n) { return std::log2(double(n)); }

// A few units of roundoff per level of the transform.
double bound(int n) { return 4 * double(std::numeric_limits<real>::epsilon()) * log2n(n); }

void run(plan *pln, Data &d) {
  problem_ptr p(d.make_problem());
  plan_awake(pln, 1);
  pln->solve(p.get());
  plan_awake(pln, 0);
}

// ------------------------------------------------------------- fixture

// A planner with the stand-ins and every real-data codelet (with the
// halfcomplex steps of the twiddle codelets).
class Hc2hc : public ::testing::Test {
 protected:
  void SetUp() override {
    plnr = planner_create();
    plnr->cur_reg_nam = "test-structural";
    plnr->cur_reg_id = 0;
    solver_register(plnr, new nop_solver);
    solver_register(plnr, new loop_solver);
    solver_register(plnr, new copy_solver);
    solver_table_exec(rdft_r2hc_codelet_table, plnr);
    solver_table_exec(rdft_hc2r_codelet_table, plnr);
  }
  void TearDown() override {
    planner_destroy(plnr);
    EXPECT_EQ(twiddle_cache_head(), nullptr);  // every table released
  }

  void flags(uint32_t problem_flags, unsigned planner_flags = 0, int nthr = 1) {
    plnr->planner_flags = uint16_t(ESTIMATE | planner_flags);
    plnr->problem_flags = problem_flags;
    plnr->nthr = nthr;
  }

  // The solver's plan for the problem of d, under the flags.
  plan_ptr make(const solver *s, Data &d, uint32_t problem_flags = 0, unsigned planner_flags = 0,
                int nthr = 1) {
    flags(problem_flags, planner_flags, nthr);
    problem_ptr p(d.make_problem());
    return plan_ptr(s->make_plan(p.get(), plnr));
  }

  // A codelet's halfcomplex steps: id 0 plain, 1 buffered.
  const rdft_hc2hc_solver *step(const char *codelet, int id) {
    return static_cast<const rdft_hc2hc_solver *>(
        find_solver(plnr, (std::string(VREK_XSTR(codelet_)) + codelet).c_str(), id));
  }

  planner *plnr = nullptr;
};

const rdft_problem *as_rdft(const problem_ptr &p) {
  return static_cast<const rdft_problem *>(p.get());
}

void expect_dims(const tensor *t, std::vector<tensor_dim> want, const char *what) {
  ASSERT_EQ(t->rnk, int(want.size())) << what;
  for (int i = 0; i < t->rnk; ++i) {
    EXPECT_EQ(t->dims[i].n, want[std::size_t(i)].n) << what << " " << i;
    EXPECT_EQ(t->dims[i].is, want[std::size_t(i)].is) << what << " " << i;
    EXPECT_EQ(t->dims[i].os, want[std::size_t(i)].os) << what << " " << i;
  }
}

// ---------------------------------------------------------------- tests

TEST_F(Hc2hc, SixteenWithRadixFour) {
  // Forward: blocks of 4 in the output, the first column at O and the
  // middle column at O + 2 os, both of stride 4 os.
  Data d(Shape{16, 3, 2, {}, false}, R2HC);
  problem_ptr p(d.make_problem());
  problem_ptr main, first, middle;
  hc2hc_dit_child_problems(step("hf_4", 0), as_rdft(p), &main, &first, &middle);
  expect_dims(as_rdft(main)->sz, {{4, 12, 2}}, "main sz");
  expect_dims(as_rdft(main)->vecsz, {{4, 3, 8}}, "main vecsz");
  EXPECT_EQ(as_rdft(main)->I, d.I());
  EXPECT_EQ(as_rdft(main)->O, d.O());
  EXPECT_EQ(as_rdft(main)->kind[0], R2HC);
  expect_dims(as_rdft(first)->sz, {{4, 8, 8}}, "first sz");
  expect_dims(as_rdft(first)->vecsz, {}, "first vecsz");
  EXPECT_EQ(as_rdft(first)->I, d.O());
  EXPECT_EQ(as_rdft(first)->O, d.O());
  EXPECT_EQ(as_rdft(first)->kind[0], R2HC);
  expect_dims(as_rdft(middle)->sz, {{4, 8, 8}}, "middle sz");
  EXPECT_EQ(as_rdft(middle)->I, d.O() + 4);
  EXPECT_EQ(as_rdft(middle)->O, d.O() + 4);
  EXPECT_EQ(as_rdft(middle)->kind[0], R2HC01);

  plan_ptr pln = make(step("hf_4", 0), d);
  ASSERT_TRUE(pln);
  // Children in the order first column, middle column, main.
  const std::string s = print_plan(pln.get());
  EXPECT_EQ(s.rfind("(rdft-dit-4/6 \"hf_4\"\n", 0), 0u) << s;
  const std::size_t f = s.find("(rdft-r2hc-direct-4 \"r2hc_4\")"),
                    m = s.find("(rdft-r2hc01-direct-4 \"r2hcII_4\")"),
                    c = s.find("(rdft-r2hc-direct-4-x4 \"r2hc_4\")");
  EXPECT_TRUE(f < m && m < c && c != std::string::npos) << s;

  // Two twiddle columns (0 and 1); W starts at column 1.
  hc2hc_plan *h = static_cast<hc2hc_plan *>(pln.get());
  EXPECT_EQ(h->W, nullptr);
  plan_awake(h, 1);
  ASSERT_NE(h->td, nullptr);
  EXPECT_EQ(h->td->m, 2);
  EXPECT_EQ(h->W, h->td->W + 6);
  plan_awake(h, 0);
  EXPECT_EQ(h->W, nullptr);
  EXPECT_EQ(h->td, nullptr);

  run(pln.get(), d);
  EXPECT_LE(d.error(), bound(16));
  EXPECT_TRUE(d.untouched(false));

  // Backward: the mirror on the input.
  Data b(Shape{16, 2, 3, {}, true}, HC2R);
  problem_ptr q(b.make_problem());
  hc2hc_dif_child_problems(step("hb_4", 0), as_rdft(q), &main, &first, &middle);
  expect_dims(as_rdft(main)->sz, {{4, 2, 12}}, "dif main sz");
  expect_dims(as_rdft(main)->vecsz, {{4, 8, 3}}, "dif main vecsz");
  EXPECT_EQ(as_rdft(main)->kind[0], HC2R);
  expect_dims(as_rdft(first)->sz, {{4, 8, 8}}, "dif first sz");
  EXPECT_EQ(as_rdft(first)->I, b.I());
  EXPECT_EQ(as_rdft(first)->kind[0], HC2R);
  EXPECT_EQ(as_rdft(middle)->I, b.I() + 4);
  EXPECT_EQ(as_rdft(middle)->kind[0], HC2R10);
}

TEST_F(Hc2hc, OddColumnCountHasNothingInTheMiddle) {
  // n = 12, r = 4: m = 3, one pair, the middle column of rank 0.
  Data d(Shape{12, 1, 1, {}, false}, R2HC);
  problem_ptr p(d.make_problem());
  problem_ptr main, first, middle;
  hc2hc_dit_child_problems(step("hf_4", 0), as_rdft(p), &main, &first, &middle);
  EXPECT_EQ(as_rdft(middle)->sz->rnk, 0);
  EXPECT_EQ(as_rdft(middle)->vecsz->rnk, 0);
  for (int id : {0, 1}) {
    plan_ptr pln = make(step("hf_4", id), d);
    ASSERT_TRUE(pln);
    hc2hc_plan *h = static_cast<hc2hc_plan *>(pln.get());
    EXPECT_EQ(print_plan(h->cldm.get()), "(test-nop)");
    EXPECT_EQ(op_counts_estimate(&h->cldm->ops), 0.0);
    plan_awake(h, 1);
    EXPECT_EQ(h->td->m, 2);
    plan_awake(h, 0);
    d.refill();
    run(pln.get(), d);
    EXPECT_LE(d.error(), bound(12)) << id;
    EXPECT_TRUE(d.untouched(false));
  }
}

TEST_F(Hc2hc, StepsComputeTheTransform) {
  struct {
    const char *codelet;
    int id;
    rdft_kind kind;
    Shape shape;
    bool destroy;
    const char *head;
  } cases[] = {
      {"hf_4", 0, R2HC, {64, 1, 1, {}, false}, false, "(rdft-dit-4/6 \"hf_4\"\n"},
      {"hf_4", 0, R2HC, {8, 1, 1, {}, false}, false, "(rdft-dit-4/6 \"hf_4\"\n"},  // m = 2: no pair
      {"hf_8", 0, R2HC, {40, 3, 2, {{3, 1, 200}}, false}, false, "(rdft-dit-8/14-x3 \"hf_8\"\n"},
      {"hf_5", 0, R2HC, {60, 1, 1, {{2, 60, 60}}, false}, false, "(rdft-dit-5/8-x2 \"hf_5\"\n"},
      {"hf_3", 0, R2HC, {27, -1, 2, {}, false}, false, "(rdft-dit-3/4 \"hf_3\"\n"},
      {"hf2_8", 0, R2HC, {64, 1, 1, {}, false}, false, "(rdft-dit-8/6 \"hf2_8\"\n"},
      {"hf_16", 0, R2HC, {256, 1, 1, {}, true}, false, "(rdft-dit-16/30 \"hf_16\"\n"},
      {"hf_4", 1, R2HC, {24, 1, 1, {}, false}, false, "(rdft-ditbuf-4/6 \"hf_4\"\n"},
      {"hf_2", 1, R2HC, {26, 1, 1, {{2, 26, 26}}, false}, false, "(rdft-ditbuf-2/2-x2 \"hf_2\"\n"},
      {"hf_16", 1, R2HC, {48, 2, 5, {}, false}, false, "(rdft-ditbuf-16/30 \"hf_16\"\n"},
      {"hf_4", 1, R2HC, {80, 1, -1, {}, false}, false, "(rdft-ditbuf-4/6 \"hf_4\"\n"},
      {"hf2_16", 1, R2HC, {256, 1, 1, {}, true}, false, "(rdft-ditbuf-16/8 \"hf2_16\"\n"},
      {"hb_4", 0, HC2R, {64, 1, 1, {}, true}, false, "(rdft-dif-4/6 \"hb_4\"\n"},
      {"hb_4", 0, HC2R, {8, 1, 1, {}, true}, false, "(rdft-dif-4/6 \"hb_4\"\n"},
      {"hb_8", 0, HC2R, {40, 2, 3, {{3, 200, 1}}, false}, true, "(rdft-dif-8/14-x3 \"hb_8\"\n"},
      {"hb_5", 0, HC2R, {60, 1, 1, {{2, 60, 60}}, false}, true, "(rdft-dif-5/8-x2 \"hb_5\"\n"},
      {"hb_3", 0, HC2R, {27, -1, -1, {}, true}, false, "(rdft-dif-3/4 \"hb_3\"\n"},
      {"hb_4", 1, HC2R, {24, 1, 1, {}, false}, true, "(rdft-difbuf-4/6 \"hb_4\"\n"},
      {"hb_2", 1, HC2R, {26, 1, 1, {{2, 26, 26}}, true}, false, "(rdft-difbuf-2/2-x2 \"hb_2\"\n"},
      {"hb_16", 1, HC2R, {48, 5, 2, {}, false}, true, "(rdft-difbuf-16/30 \"hb_16\"\n"},
      {"hb_4", 1, HC2R, {80, -1, 1, {}, false}, true, "(rdft-difbuf-4/6 \"hb_4\"\n"},
  };
  for (auto &c : cases) {
    Data d(c.shape, c.kind);
    plan_ptr pln = make(step(c.codelet, c.id), d, c.destroy ? DESTROY_INPUT : 0);
    ASSERT_TRUE(pln) << c.head;
    EXPECT_EQ(print_plan(pln.get()).rfind(c.head, 0), 0u) << print_plan(pln.get());
    run(pln.get(), d);
    EXPECT_LE(d.error(), bound(c.shape.n)) << print_plan(pln.get());
    EXPECT_TRUE(d.untouched(c.destroy)) << print_plan(pln.get());
  }
}

// The codelet sees exactly the values the unbuffered step gives it, so both
// compute the same bits.
TEST_F(Hc2hc, BufferedStepsMatchTheUnbuffered) {
  struct {
    const char *codelet;
    rdft_kind kind;
    Shape shape;
  } cases[] = {
      {"hf_4", R2HC, {52, 1, 1, {{2, 52, 60}}, false}},  // m = 13: 4 + 2 pairs
      {"hf_8", R2HC, {160, 2, 3, {}, false}},            // m = 20: 4 + 4 + 1
      {"hf2_4", R2HC, {36, 1, 1, {}, true}},             // m = 9: 4 + 0
      {"hb_4", HC2R, {52, 1, 1, {{2, 52, 52}}, true}},
      {"hb_8", HC2R, {160, 3, 3, {}, true}},
  };
  for (auto &c : cases) {
    Data plain(c.shape, c.kind), buffered(c.shape, c.kind);
    plan_ptr p0 = make(step(c.codelet, 0), plain), p1 = make(step(c.codelet, 1), buffered);
    ASSERT_TRUE(p0 && p1) << c.codelet;
    run(p0.get(), plain);
    run(p1.get(), buffered);
    for (auto arrays :
         {std::make_pair(&plain.a, &buffered.a), std::make_pair(&plain.b, &buffered.b)}) {
      ASSERT_EQ(arrays.first->size(), arrays.second->size());
      if (arrays.first->empty()) continue;  // the output buffer of an in-place problem
      EXPECT_EQ(std::memcmp(arrays.first->data(), arrays.second->data(),
                            arrays.first->size() * sizeof(real)),
                0)
          << c.codelet;
    }
    EXPECT_LE(plain.error(), bound(c.shape.n)) << c.codelet;
  }
}

TEST_F(Hc2hc, Refusals) {
  const Shape loop = {64, 1, 1, {{2, 64, 64}}, false};
  struct {
    const char *why;
    const char *codelet;
    int id;
    rdft_kind kind;
    Shape shape;
    uint32_t problem_flags;
    unsigned planner_flags;
    int nthr;
  } cases[] = {
      {"n = r", "hf_4", 0, R2HC, {4, 1, 1, {}, false}, 0, 0, 1},
      {"n = r", "hf_4", 1, R2HC, {4, 1, 1, {}, false}, 0, 0, 1},
      {"n = r", "hb_4", 0, HC2R, {4, 1, 1, {}, true}, 0, 0, 1},
      {"hb on r2hc", "hb_4", 0, R2HC, {16, 1, 1, {}, true}, 0, 0, 1},
      {"hb on r2hc", "hb_4", 1, R2HC, {16, 1, 1, {}, true}, 0, 0, 1},
      {"hf on hc2r", "hf_4", 0, HC2R, {16, 1, 1, {}, true}, 0, 0, 1},
      {"hf on hc2r", "hf_4", 1, HC2R, {16, 1, 1, {}, true}, 0, 0, 1},
      {"shifted kind", "hf_4", 0, R2HC01, {16, 1, 1, {}, false}, 0, 0, 1},
      {"not a multiple of the radix", "hf_4", 0, R2HC, {18, 1, 1, {}, false}, 0, 0, 1},
      {"two loops", "hf_4", 0, R2HC, {16, 1, 1, {{2, 500, 500}, {3, 16, 16}}, false}, 0, 0, 1},
      {"backward out of place keeps its input", "hb_4", 0, HC2R, {16, 1, 1, {}, false}, 0, 0, 1},
      {"backward out of place keeps its input", "hb_4", 1, HC2R, {16, 1, 1, {}, false}, 0, 0, 1},
      {"no vector loop", "hf_4", 0, R2HC, loop, 0, CT_NO_VECTOR_LOOP, 1},
      {"no vector loop", "hf_4", 1, R2HC, loop, 0, CT_NO_VECTOR_LOOP, 1},
      {"no vector loop", "hb_4", 0, HC2R, loop, DESTROY_INPUT, CT_NO_VECTOR_LOOP, 1},
      {"poor split", "hf_4", 0, R2HC, {16, 1, 1, {}, false}, 0, PRUNE_POOR, 1},
      {"poor split", "hf_8", 0, R2HC, {32, 1, 1, {}, false}, 0, PRUNE_POOR, 1},
      {"unthreaded", "hf_4", 0, R2HC, {128, 1, 1, {}, false}, 0, PRUNE_POOR | PRUNE_UNTHREADED, 2},
      {"unthreaded", "hb_4", 0, HC2R, {128, 1, 1, {}, true}, 0, PRUNE_POOR | PRUNE_UNTHREADED, 2},
      {"buffered poor below 512", "hf_4", 1, R2HC, {256, 1, 1, {}, false}, 0, PRUNE_POOR, 1},
      {"buffered poor below 512", "hb_4", 1, HC2R, {256, 1, 1, {}, true}, 0, PRUNE_POOR, 1},
  };
  for (auto &c : cases) {
    Data d(c.shape, c.kind);
    plan_ptr pln = make(step(c.codelet, c.id), d, c.problem_flags, c.planner_flags, c.nthr);
    EXPECT_FALSE(pln) << c.why << " " << c.codelet << " " << c.id << ": " << print_plan(pln.get());
  }

  // What the rules leave alone.
  struct {
    const char *codelet;
    int id;
    rdft_kind kind;
    Shape shape;
    uint32_t problem_flags;
    unsigned planner_flags;
    int nthr;
  } accepted[] = {
      {"hb_4", 0, HC2R, {16, 1, 1, {}, true}, 0, 0, 1},  // in place
      {"hb_4", 1, HC2R, {16, 1, 1, {}, true}, 0, 0, 1},
      {"hb_4", 0, HC2R, {16, 1, 1, {}, false}, DESTROY_INPUT, 0, 1},
      {"hb_4", 1, HC2R, {16, 1, 1, {}, false}, DESTROY_INPUT, 0, 1},
      {"hf_4",
       1,
       R2HC,
       {1024, 1, 1, {}, false},
       0,
       PRUNE_POOR | PRUNE_UNTHREADED,
       2},  // no thread rule
      {"hf_4", 0, R2HC, {1024, 1, 1, {}, false}, 0, PRUNE_POOR, 2},
  };
  for (auto &c : accepted) {
    Data d(c.shape, c.kind);
    EXPECT_TRUE(make(step(c.codelet, c.id), d, c.problem_flags, c.planner_flags, c.nthr))
        << c.codelet << " " << c.id;
  }
}

// Strides whose multiples up to the transform's reach leave int are refused
// before any child is made; the largest that fit are planned.
TEST_F(Hc2hc, StridesBeyondIntAreRefused) {
  const int fits = std::numeric_limits<int>::max() / 63, beyond = fits + 1;
  std::vector<real> x(1);
  struct {
    const char *codelet;
    int id;
    rdft_kind kind;
    int is, os;
    bool planned;
  } cases[] = {
      {"hf_4", 0, R2HC, 1, beyond, false}, {"hf_4", 1, R2HC, beyond, 1, false},
      {"hb_4", 0, HC2R, beyond, 1, false}, {"hb_4", 1, HC2R, 1, -beyond, false},
      {"hf_4", 0, R2HC, 1, fits, true},    {"hb_4", 1, HC2R, -fits, 1, true},
  };
  for (auto &c : cases) {
    flags(DESTROY_INPUT);
    // Planned only, never run: the arrays are placeholders.
    real *I = x.data(),
         *O = reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(x.data()) + 64);
    problem_ptr p(rdft_problem_create_1_consuming(tensor_create_1d(64, c.is, c.os),
                                                  tensor_create_0d(), I, O, c.kind));
    plan_ptr pln(step(c.codelet, c.id)->make_plan(p.get(), plnr));
    EXPECT_EQ(bool(pln), c.planned) << c.codelet << " " << c.id << " " << c.is << " " << c.os;
  }
}

// A radix-2 forward twiddle codelet that records its calls and leaves the
// data alone.
struct call {
  const real *W;
  int m, dist;
  std::ptrdiff_t span;  // B - A
};
std::vector<call> calls;
std::vector<int> tested_m;

const real *mock_codelet(real *A, real *B, const real *W, const int *, int m, int dist) {
  calls.push_back({W, m, dist, B - A});
  return W + 2 * ((m - 1) / 2);
}

bool mock_test(const rdft_twiddle_desc *, const real *, const real *, int, int, int m, int,
               const planner *) {
  tested_m.push_back(m);
  return 1;
}

const rdft_twiddle_traits mock_traits = {mock_test, R2HC, 1};
const twiddle_step mock_program[] = {{twop_all_powers, 0, 2}, {twop_next, 1, 0}};
const rdft_twiddle_desc mock_desc = {2, "mock_2", mock_program, {4, 2, 2, 0}, &mock_traits, 0,
                                     0, 0};

TEST_F(Hc2hc, BufferedBatchesCarryTheTwiddlePointer) {
  plnr->cur_reg_nam = "mock";
  plnr->cur_reg_id = 0;
  hc2hc_dit_codelet_register(plnr, mock_codelet, &mock_desc);
  const solver *dit = find_solver(plnr, "mock", 0), *buf = find_solver(plnr, "mock", 1);

  // m = 13: 6 pairs in batches of 4 and 2, per vector.
  Data d(Shape{26, 1, 1, {{2, 26, 26}}, false}, R2HC);
  tested_m.clear();
  plan_ptr pln = make(buf, d);
  ASSERT_TRUE(pln);
  EXPECT_EQ(tested_m, (std::vector<int>{9, 5}));
  calls.clear();
  problem_ptr p(d.make_problem());
  plan_awake(pln.get(), 1);
  const real *W0 = static_cast<hc2hc_plan *>(pln.get())->W;
  EXPECT_EQ(W0, static_cast<hc2hc_plan *>(pln.get())->td->W + 2);
  pln->solve(p.get());
  plan_awake(pln.get(), 0);
  ASSERT_EQ(calls.size(), 4u);
  for (int v = 0; v < 2; ++v) {
    EXPECT_EQ(calls[2 * v].W, W0) << "every vector starts at column 1";
    EXPECT_EQ(calls[2 * v].m, 9);
    EXPECT_EQ(calls[2 * v].span, 15);  // 8 r - 1
    EXPECT_EQ(calls[2 * v + 1].W, W0 + 8) << "the second batch continues";
    EXPECT_EQ(calls[2 * v + 1].m, 5);
    EXPECT_EQ(calls[2 * v + 1].span, 7);  // 2 q r - 1
    EXPECT_EQ(calls[2 * v].dist, 2);
    EXPECT_EQ(calls[2 * v + 1].dist, 2);
  }

  // The unbuffered step: one call per vector over every pair, in place on
  // the output.
  tested_m.clear();
  calls.clear();
  plan_ptr plain = make(dit, d);
  ASSERT_TRUE(plain);
  EXPECT_EQ(tested_m, (std::vector<int>{13, 13}));
  plan_awake(plain.get(), 1);
  plain->solve(p.get());
  plan_awake(plain.get(), 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].m, 13);
  EXPECT_EQ(calls[0].dist, 1);
  EXPECT_EQ(calls[0].span, 24);  // (n - 1) os - os

  // m = 3: the buffered step applies without asking the codelet; m = 9
  // and 11: a full batch and the rest of 0 or 1 pairs.  (Odd m keep the
  // mock away from the children.)
  for (auto c : {std::pair<int, std::vector<int>>{6, {}}, {18, {9, 1}}, {22, {9, 3}}}) {
    Data e(Shape{c.first, 1, 1, {}, false}, R2HC);
    tested_m.clear();
    EXPECT_TRUE(make(buf, e));
    EXPECT_EQ(tested_m, c.second) << c.first;
  }
}

TEST_F(Hc2hc, Counts) {
  // n = 24, r = 4: m = 6, two pairs, under a loop of 3.
  Data d(Shape{24, 1, 1, {{3, 24, 24}}, false}, R2HC);
  plan_ptr dit = make(step("hf_4", 0), d), buf = make(step("hf_4", 1), d);
  ASSERT_TRUE(dit && buf);
  const hc2hc_plan *h = static_cast<const hc2hc_plan *>(dit.get());
  // hf_4 is (16, 6, 6) per pair.
  const op_counts &f = h->cld0->ops, &m = h->cldm->ops, &c = h->cld->ops;
  EXPECT_EQ(dit->ops.add, 3 * (f.add + m.add) + c.add + 6 * 16);
  EXPECT_EQ(dit->ops.mul, 3 * (f.mul + m.mul) + c.mul + 6 * 6);
  EXPECT_EQ(dit->ops.fma, 3 * (f.fma + m.fma) + c.fma + 6 * 6);
  EXPECT_EQ(buf->ops.add, dit->ops.add);
  EXPECT_EQ(buf->ops.other - dit->ops.other, 4.0 * 4 * 2 * 3);
}

// rdft-dit and rdft-ditbuf (hf, hf2), rdft-dif and rdft-difbuf (hb), then
// the threads hook with the same arguments when it is set.
TEST(Hc2hcRegistration, PlainBufferedThenTheHook) {
  static std::vector<const void *> hooked;
  auto hook = [](planner *p, rdft_twiddle_codelet k, const rdft_twiddle_desc *d) {
    hooked.push_back(reinterpret_cast<const void *>(k));
    hooked.push_back(d);
    solver_register(p, new nop_solver);
  };
  struct {
    void (*reg)(planner *, rdft_twiddle_codelet, const rdft_twiddle_desc *);
    rdft_twiddle_hook *hook;
    rdft_twiddle_codelet k;
    const rdft_twiddle_desc *d;
    const char *plain, *buffered;
  } cases[] = {
      {hc2hc_dit_codelet_register, &hc2hc_dit_codelet_hook, hf_4, &hf_4_desc, "rdft-dit",
       "rdft-ditbuf"},
      {hc2hc_dit_codelet_register, &hc2hc_dit_codelet_hook, hf2_8, &hf2_8_desc, "rdft-dit",
       "rdft-ditbuf"},
      {hc2hc_dif_codelet_register, &hc2hc_dif_codelet_hook, hb_4, &hb_4_desc, "rdft-dif",
       "rdft-difbuf"},
  };
  for (auto &c : cases) {
    for (bool set : {false, true}) {
      const rdft_twiddle_hook saved = *c.hook;
      *c.hook = set ? +hook : nullptr;
      hooked.clear();
      planner *plnr = planner_create();
      plnr->cur_reg_nam = "entry";
      plnr->cur_reg_id = 0;
      c.reg(plnr, c.k, c.d);
      *c.hook = saved;
      ASSERT_EQ(plnr->nsolvers, set ? 3u : 2u);
      for (unsigned i = 0; i < plnr->nsolvers; ++i) EXPECT_EQ(plnr->registry[i].reg_id, int(i));
      const ct_solver *s0 = dynamic_cast<const ct_solver *>(plnr->registry[0].slv);
      const ct_solver *s1 = dynamic_cast<const ct_solver *>(plnr->registry[1].slv);
      ASSERT_TRUE(s0 && s1);
      EXPECT_STREQ(s0->name, c.plain);
      EXPECT_STREQ(s1->name, c.buffered);
      EXPECT_EQ(static_cast<const rdft_hc2hc_solver *>(s0)->desc, c.d);
      EXPECT_EQ(static_cast<const rdft_hc2hc_solver *>(s1)->codelet, c.k);
      if (set) {
        EXPECT_EQ(hooked, (std::vector<const void *>{reinterpret_cast<const void *>(c.k), c.d}));
      }
      planner_destroy(plnr);
    }
  }
}

// ----------------------------------------------------- planned transforms

struct Sized {
  int n;
  rdft_kind kind;
  bool in_place, destroy, estimate;
};

std::string sized_name(const ::testing::TestParamInfo<Sized> &i) {
  const Sized &s = i.param;
  return std::string(s.kind == R2HC ? "r2hc" : "hc2r") + "_" + std::to_string(s.n) +
         (s.in_place  ? "_in_place"
          : s.destroy ? "_destroy"
                      : "_out_of_place") +
         (s.estimate ? "_estimate" : "_measure");
}

std::vector<Sized> sized_cases() {
  std::vector<Sized> v;
  for (int n : {24, 48, 96, 256, 1000, 1024, 4096, 65536})
    for (bool estimate : {true, false}) {
      v.push_back({n, R2HC, false, false, estimate});
      v.push_back({n, R2HC, true, false, estimate});
      v.push_back({n, HC2R, false, true, estimate});
      v.push_back({n, HC2R, false, false, estimate});
      v.push_back({n, HC2R, true, false, estimate});
    }
  return v;
}

class Hc2hcPlanned : public Hc2hc, public ::testing::WithParamInterface<Sized> {};

TEST_P(Hc2hcPlanned, MatchesTheSums) {
  const Sized &c = GetParam();
  Data d(Shape{c.n, 1, 1, {}, c.in_place}, c.kind);
  planner_map_flags(
      plnr, (c.estimate ? VREK_ESTIMATE : VREK_MEASURE) | (c.destroy ? VREK_DESTROY_INPUT : 0));
  problem_ptr p(d.make_problem());
  plan_ptr pln(planner_make_plan(plnr, p.get()));
  ASSERT_TRUE(pln);
  const std::string s = print_plan(pln.get());
  EXPECT_NE(s.find(c.kind == R2HC ? "(rdft-dit" : "(rdft-dif"), std::string::npos) << s;
  d.refill();
  run(pln.get(), d);
  EXPECT_LE(d.error(), bound(c.n)) << s;
  EXPECT_TRUE(d.untouched(c.destroy)) << s;
}

INSTANTIATE_TEST_SUITE_P(Sizes, Hc2hcPlanned, ::testing::ValuesIn(sized_cases()), sized_name);

}  // namespace
}  // namespace VREK_NS
