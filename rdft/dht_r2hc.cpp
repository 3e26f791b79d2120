// dht-r2hc: the Hartley transform through an r2hc of the same size and a
// pass over the pairs (k, n - k): H[k] = Re X[k] - Im X[k], H[n - k] =
// Re X[k] + Im X[k].  The child is planned with the problem flag
// NO_DHT_R2HC, which the whole subtree below it keeps: the r2hc child may
// go through a Hartley transform again (r2hc-dht), but that one is never
// computed through an r2hc of the same size, so the planning ends.
#include <utility>

#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"
#include "rdft/steps.h"

namespace VREK_NS {

namespace {

struct dht_r2hc_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

struct dht_r2hc_plan final : rdft_plan {
  void apply(real *I, real *O) override {
    cld->apply(I, O);
    const std::ptrdiff_t s = os;
    for (int k = 1; k < n - k; ++k) {
      const real a = O[k * s], b = O[(n - k) * s];
      O[k * s] = a - b;
      O[(n - k) * s] = a + b;
    }
  }

  void print(printer *p) const override { p->print("(dht-r2hc-%d%(%p%))", n, cld.get()); }

  plan_handle<rdft_plan> cld;
  int os = 0;
  int n = 0;

 protected:
  void do_awake(int flag) override { plan_awake(cld.get(), flag); }
};

plan_ptr dht_r2hc_solver::make_plan(const problem *p_, planner *plnr) const {
  if (plnr->planner_flags & PRUNE_POOR) return nullptr;
  if (!problem_is_rdft(p_)) return nullptr;
  if (plnr->problem_flags & NO_DHT_R2HC) return nullptr;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  if (p->sz->rnk != 1 || p->vecsz->rnk != 0 || p->kind[0] != DHT) return nullptr;

  // Restored by the planner when this solver returns.
  plnr->problem_flags |= NO_DHT_R2HC;
  plan_ptr cld =
      planner_make_plan_consuming(plnr, rdft_problem_create_1(p->sz, p->vecsz, p->I, p->O, R2HC));
  if (!cld) return nullptr;

  auto pln = plan_create<dht_r2hc_plan>();
  pln->cld = plan_cast<rdft_plan>(std::move(cld));
  const tensor_dim &d = p->sz->dims[0];
  pln->os = d.os;
  pln->n = d.n;
  pln->ops = pln->cld->ops;
  const double e = 2.0 * ((d.n - 1) / 2);
  pln->ops.add += e;
  pln->ops.other += 2 * e;
  return pln;
}

}  // namespace

void VREK_X(dht_r2hc_register)(planner *plnr) { solver_register(plnr, new dht_r2hc_solver); }

}  // namespace VREK_NS
