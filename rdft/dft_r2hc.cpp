// dft-r2hc: a complex transform of rank 1 as one r2hc child over a vector
// of two, the real and the imaginary input arrays, and a pass of additions
// that combines the two halfcomplex spectra into the complex one.
#include <cstdint>
#include <utility>

#include "dft/dft.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"
#include "rdft/steps.h"

namespace VREK_NS {

namespace {

struct dft_r2hc_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

struct dft_r2hc_plan final : dft_plan {
  void apply(real *ri, real *ii, real *ro, real *io) override {
    (void)ii;
    cld->apply(ri, ro);
    // With R and J the spectra of the real and the imaginary part, X[k] =
    // R[k] + i J[k] and X[n - k] = conj(R[k]) + i conj(J[k]).
    const std::ptrdiff_t s = os;
    for (int k = 1; k < (n + 1) / 2; ++k) {
      real *a = ro + k * s, *ai = io + k * s, *b = ro + (n - k) * s, *bi = io + (n - k) * s;
      const real rr = *a, ri_ = *ai, br = *b, bi_ = *bi;
      *a = rr - bi_;
      *ai = ri_ + br;
      *b = rr + bi_;
      *bi = ri_ - br;
    }
  }

  void print(printer *p) const override { p->print("(dft-r2hc-%d%(%p%))", n, cld.get()); }

  plan_handle<rdft_plan> cld;
  int os = 0;
  int n = 0;

 protected:
  void do_awake(int flag) override { plan_awake(cld.get(), flag); }
};

// The distance q - p in reals, marks cleared, taken on integers: the
// parts may lie in different blocks.
std::int64_t distance(const real *p, const real *q) {
  const std::intptr_t mask = ~static_cast<std::intptr_t>(MISALIGN_BITS);
  const std::intptr_t a = reinterpret_cast<std::intptr_t>(p) & mask,
                      b = reinterpret_cast<std::intptr_t>(q) & mask;
  return (static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a)) /
         static_cast<std::int64_t>(sizeof(real));
}

// Whether the real and the imaginary array of one side lie far enough
// apart that the two r2hc transforms do not interleave.
bool arrays_apart(const real *p, const real *q, int n, int s) {
  std::int64_t d = distance(p, q);
  if (d < 0) d = -d;
  return d >= static_cast<std::int64_t>(n) * (s < 0 ? -static_cast<std::int64_t>(s) : s);
}

plan_ptr dft_r2hc_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!problem_is_dft(p_)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (p->sz->rnk != 1 || p->vecsz->rnk != 0) return nullptr;
  const unsigned flags = plnr->planner_flags;
  if ((flags & NO_DFT_VIA_R2HC) && (flags & PRUNE_POOR)) return nullptr;
  const tensor_dim &d = p->sz->dims[0];
  if (!(arrays_apart(p->ri, p->ii, d.n, d.is) && arrays_apart(p->ro, p->io, d.n, d.os)) &&
      (flags & PRUNE_POOR))
    return nullptr;
  // The distances between the parts become the child's loop strides.
  const std::int64_t ivs = distance(p->ri, p->ii), ovs = distance(p->ro, p->io);
  if (!fits_int(ivs) || !fits_int(ovs)) return nullptr;

  const tensor_ptr parts(tensor_create_1d(2, static_cast<int>(ivs), static_cast<int>(ovs)));
  plan_ptr cld = planner_make_plan_consuming(
      plnr, rdft_problem_create_1_consuming(
                tensor_copy(p->sz), tensor_append(parts.get(), p->vecsz), p->ri, p->ro, R2HC));
  if (!cld) return nullptr;

  auto pln = plan_create<dft_r2hc_plan>();
  pln->cld = plan_cast<rdft_plan>(std::move(cld));
  pln->os = d.os;
  pln->n = d.n;
  pln->ops = pln->cld->ops;
  const double e = 2.0 * ((d.n - 1) / 2);
  pln->ops.add += 2 * e;
  pln->ops.other += 4 * e;
  return pln;
}

}  // namespace

void VREK_X(dft_r2hc_register)(planner *plnr) { solver_register(plnr, new dft_r2hc_solver); }

}  // namespace VREK_NS
