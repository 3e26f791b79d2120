// dft-generic-dit: one decimation-in-time step of radix r, the smallest
// prime factor of n, for factors no codelet covers.  A child computes the r
// transforms of size n / r; each output column is then combined by a direct
// O(r^2) sum with twiddle factors.
#include <cstdint>
#include <utility>

#include "dft/dft.h"
#include "kernel/scratch.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/primes.h"
#include "kernel/print.h"
#include "kernel/twiddle.h"

namespace VREK_NS {

namespace {

// (cos, -sin)(2 pi t / n) for t = 0 .. n - 1, r values per column.
const twiddle_step generic_program[] = {{twop_block_conj, 0, 0}, {twop_next, 1, 0}};

// Radices above this are left to the Rader solvers under NO_LARGE_GENERIC.
constexpr int max_generic_radix = 70;

struct generic_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

struct generic_plan final : dft_plan {
  void apply(real *ri, real *ii, real *ro, real *io) override {
    cld->apply(ri, ii, ro, io);
    // Sub-transform k sits at rows k m .. k m + m - 1; column i gathers
    // point i of every sub-transform.
    const int r = this->r, m = this->m, n = r * m;
    const std::ptrdiff_t s = static_cast<std::ptrdiff_t>(m) * os;
    const real *W = td->W;
    apply_scratch<small_scratch_reals> scratch(2 * static_cast<std::size_t>(r));
    real *buf = scratch.get();
    for (int i = 0; i < m; ++i) {
      real *cr = ro + static_cast<std::ptrdiff_t>(i) * os;
      real *ci = io + static_cast<std::ptrdiff_t>(i) * os;
      for (int k = 0; k < r; ++k) {
        real re = cr[0], im = ci[0];
        const int t0 = i + k * m;
        int t = t0;
        for (int j = 1; j < r; ++j) {
          const real a = cr[j * s], b = ci[j * s];
          const real c = W[2 * t], sn = W[2 * t + 1];
          re = (re + a * c) - b * sn;
          im = (im + b * c) + a * sn;
          t += t0;
          if (t >= n) t -= n;
        }
        buf[2 * k] = re;
        buf[2 * k + 1] = im;
      }
      for (int k = 0; k < r; ++k) {
        cr[k * s] = buf[2 * k];
        ci[k * s] = buf[2 * k + 1];
      }
    }
  }

  void print(printer *p) const override { p->print("(dft-generic-dit-%d%(%p%))", r, cld.get()); }

  plan_handle<dft_plan> cld;
  twiddle_table *td = nullptr;
  int os = 0;
  int r = 0;
  int m = 0;

 protected:
  void do_awake(int flag) override {
    plan_awake(cld.get(), flag);
    twiddle_awake(flag, &td, generic_program, r * m, r, m);
  }
};

bool applicable(const problem *p_, const planner *plnr) {
  if (plnr->planner_flags & PRUNE_POOR) return 0;
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (p->sz->rnk != 1 || p->vecsz->rnk != 0 || p->sz->dims[0].n <= 1) return 0;
  if ((plnr->planner_flags & NO_LARGE_GENERIC) &&
      first_divisor(p->sz->dims[0].n) > max_generic_radix)
    return 0;
  return 1;
}

}  // namespace

plan_ptr dft_plan_decimated(planner *plnr, const dft_problem *p, int r, int m) {
  const tensor_dim &d = p->sz->dims[0];
  if (!fits_int(std::int64_t{r} * d.is) || !fits_int(std::int64_t{m} * d.os)) return nullptr;
  return planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_create_1d(m, r * d.is, d.os),
                                         tensor_create_1d(r, d.is, m * d.os), p->ri, p->ii, p->ro,
                                         p->io));
}

namespace {

plan_ptr generic_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable(p_, plnr)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim &d = p->sz->dims[0];
  const int r = first_divisor(d.n), m = d.n / r;

  plan_ptr cld = dft_plan_decimated(plnr, p, r, m);
  if (!cld) return nullptr;

  auto pln = plan_create<generic_plan>();
  pln->cld = plan_cast<dft_plan>(std::move(cld));
  pln->os = d.os;
  pln->r = r;
  pln->m = m;

  op_counts column;
  column.add = column.mul = 4.0 * r * (r - 1);
  column.fma = 0;
  column.other = 4.0 * r * r - 2.0 * r + 2;
  op_counts_madd(m, &column, &pln->cld->ops, &pln->ops);
  return pln;
}

}  // namespace

void VREK_X(dft_generic_register)(planner *plnr) { solver_register(plnr, new generic_solver); }

}  // namespace VREK_NS
