// rdft-generic: one halfcomplex Cooley-Tukey step of odd size n and radix
// r = first_divisor(n), for factors no codelet covers (a prime n is the
// whole transform: r = n, m = 1).  A child does the r transforms of size
// m = n / r; the r-point butterfly of each column pair is a direct O(r^2)
// sum over the roots of unity of size n.  The r2hc step runs the child
// first, the hc2r step its sums first, overwriting its input.
#include <utility>

#include "kernel/scratch.h"
#include "kernel/planner.h"
#include "kernel/primes.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "kernel/twiddle.h"
#include "rdft/rdft.h"
#include "rdft/steps.h"

namespace VREK_NS {

namespace {

// (cos, -sin)(2 pi k / n) for k = 0 .. n - 1, r values per column.
const twiddle_step generic_program[] = {{twop_block_conj, 0, 0}, {twop_next, 1, 0}};

// Radices above this are left to the other solvers under NO_LARGE_GENERIC.
constexpr int max_generic_radix = 70;

struct generic_solver final : solver {
  explicit generic_solver(rdft_kind k) : kind(k) {}
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
  const rdft_kind kind;  // R2HC: the dit step; HC2R: the dif step
};

struct generic_plan : rdft_plan {
  void print(printer *p) const override {
    p->print("(rdft-generic-%s-%d%(%p%))", kind != R2HC ? "hc2r-dif" : "r2hc-dit", r, cld.get());
  }

  plan_handle<rdft_plan> cld;
  twiddle_table *td = nullptr;
  int s = 0;  // element stride: os (r2hc), is (hc2r)
  int r = 0;
  int m = 0;
  rdft_kind kind = R2HC;

 protected:
  void do_awake(int flag) override {
    plan_awake(cld.get(), flag);
    twiddle_awake(flag, &td, generic_program, r * m, r, m);
  }
};

// Sums of W[t] = w^t, w = exp(-2 pi i / n), with t advancing by a step below
// n and wrapping by one subtraction.
struct generic_dit_plan final : generic_plan {
  void apply(real *I, real *O) override {
    cld->apply(I, O);
    const int n = r * m;
    const std::ptrdiff_t st = s;
    auto X = [=](int k) -> real & { return O[k * st]; };
    const real *W = td->W;
    apply_scratch<small_scratch_reals> scratch(2 * static_cast<std::size_t>(r));
    real *b = scratch.get();

    // Column 0 holds real values: frequencies h m for h <= (r - 1) / 2.
    for (int h = 0; 2 * h < r; ++h) {
      real re = 0, im = 0;
      for (int k = 0, t = 0; k < r; ++k) {
        const real x = X(k * m);
        re += x * W[2 * t];
        im += x * W[2 * t + 1];
        t += h * m;
        if (t >= n) t -= n;
      }
      b[2 * h] = re;
      b[2 * h + 1] = im;
    }
    X(0) = b[0];
    for (int h = 1; 2 * h < r; ++h) {
      X(h * m) = b[2 * h];
      X(n - h * m) = b[2 * h + 1];
    }

    for (int j = 1; 2 * j < m; ++j) {
      for (int h = 0; h < r; ++h) {
        const int step = j + h * m;
        real re = 0, im = 0;
        for (int k = 0, t = 0; k < r; ++k) {
          const real u = X(k * m + j), v = X(k * m + m - j), wr = W[2 * t], wi = W[2 * t + 1];
          re += u * wr - v * wi;
          im += u * wi + v * wr;
          t += step;
          if (t >= n) t -= n;
        }
        b[2 * h] = re;
        b[2 * h + 1] = im;
      }
      for (int h = 0; 2 * h < r; ++h) {
        X(h * m + j) = b[2 * h];
        X(n - h * m - j) = b[2 * h + 1];
      }
      // Frequencies above n / 2 are stored as the conjugates of their mirrors.
      for (int h = (r + 1) / 2; h < r; ++h) {
        X(h * m + j) = -b[2 * h + 1];
        X(n - h * m - j) = b[2 * h];
      }
    }
  }
};

struct generic_dif_plan final : generic_plan {
  void apply(real *I, real *O) override {
    const int n = r * m;
    const std::ptrdiff_t st = s;
    auto X = [=](int k) -> real & { return I[k * st]; };
    const real *W = td->W;
    apply_scratch<small_scratch_reals> scratch(2 * static_cast<std::size_t>(r));
    real *b = scratch.get();

    // Column 0: the real r-point inverse of X[f m], f <= (r - 1) / 2.
    const real x0 = X(0);
    for (int f = 1; 2 * f < r; ++f) {
      b[2 * f] = X(f * m);
      b[2 * f + 1] = X(n - f * m);
    }
    for (int k = 0; k < r; ++k) {
      real sum = 0;
      const int step = k * m;
      for (int f = 1, t = step; 2 * f < r; ++f) {
        sum += b[2 * f] * W[2 * t] + b[2 * f + 1] * W[2 * t + 1];
        t += step;
        if (t >= n) t -= n;
      }
      X(k * m) = x0 + 2 * sum;
    }

    for (int j = 1; 2 * j < m; ++j) {
      // b[l] = X[j + l m], read through the mirrors above n / 2.
      for (int l = 0; 2 * l < r; ++l) {
        b[2 * l] = X(l * m + j);
        b[2 * l + 1] = X(n - l * m - j);
      }
      for (int l = (r + 1) / 2; l < r; ++l) {
        b[2 * l] = X(n - l * m - j);
        b[2 * l + 1] = -X(l * m + j);
      }
      for (int k = 0; k < r; ++k) {
        const int step = k * m;
        real re = 0, im = 0;
        for (int l = 0, t = k * j; l < r; ++l) {
          const real br = b[2 * l], bi = b[2 * l + 1], wr = W[2 * t], wi = W[2 * t + 1];
          re += br * wr + bi * wi;
          im += bi * wr - br * wi;
          t += step;
          if (t >= n) t -= n;
        }
        X(k * m + j) = re;
        X(k * m + m - j) = im;
      }
    }
    cld->apply(I, O);
  }
};

// The applicability test; the dif step also needs leave to overwrite an
// input that is not its output.
bool applicable(const generic_solver *slv, const problem *p_, const planner *plnr) {
  if (plnr->planner_flags & PRUNE_POOR) return false;
  if (!problem_is_rdft(p_)) return false;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  if (p->sz->rnk != 1 || p->vecsz->rnk != 0) return false;
  const int n = p->sz->dims[0].n;
  if (n <= 1 || n % 2 == 0 || p->kind[0] != slv->kind) return false;
  if ((plnr->planner_flags & NO_LARGE_GENERIC) && first_divisor(n) > max_generic_radix)
    return false;
  if (slv->kind == HC2R && p->I != p->O && !(plnr->problem_flags & DESTROY_INPUT)) return false;
  return true;
}

plan_ptr generic_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable(this, p_, plnr)) return nullptr;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  const tensor_dim &d = p->sz->dims[0];
  const int r = first_divisor(d.n), m = d.n / r;
  const bool dit = kind < HC2R;
  plan_ptr cld = rdft_hc2hc_child(plnr, p, r, dit);
  if (!cld) return nullptr;

  plan_handle<generic_plan> pln;
  if (dit)
    pln = plan_create<generic_dit_plan>();
  else
    pln = plan_create<generic_dif_plan>();
  pln->cld = plan_cast<rdft_plan>(std::move(cld));
  pln->s = dit ? d.os : d.is;
  pln->r = r;
  pln->m = m;
  pln->kind = kind;

  const double rr = static_cast<double>(r) * r;
  op_counts column;
  column.add = column.mul = 4 * rr;
  column.fma = 0;
  column.other = 4 * rr - 2.0 * r + 2;
  op_counts_madd((m - 1) / 2, &column, &pln->cld->ops, &pln->ops);
  pln->ops.add += 2 * rr;
  pln->ops.mul += 2 * rr;
  pln->ops.other += 3 * rr + r;
  return pln;
}

}  // namespace

void VREK_X(rdft_generic_register)(planner *plnr) {
  solver_register(plnr, new generic_solver(R2HC));
  solver_register(plnr, new generic_solver(HC2R));
}

}  // namespace VREK_NS
