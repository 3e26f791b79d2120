// dft-vrank>=1: an explicit loop over one dimension of the loop tensor
// around a child planned once for the rest of the problem.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/solvers_common.h"

namespace VREK_NS {

namespace {

const int vrank_geq1_dims[] = {1, -1};

struct vrank_geq1_solver final : sibling_solver {
  using sibling_solver::sibling_solver;
  plan *make_plan(const problem *p, planner *plnr) const override;
};

struct vrank_geq1_plan final : dft_plan {
  ~vrank_geq1_plan() override { plan_destroy_child(cld); }
  void do_awake(int flag) override { plan_awake_child(cld, flag); }
  void apply(real *ri, real *ii, real *ro, real *io) override {
    const std::ptrdiff_t ivs = this->ivs, ovs = this->ovs;
    dft_plan *c = cld;
    for (int i = 0, n = vl; i < n; ++i)
      c->apply(ri + i * ivs, ii + i * ivs, ro + i * ovs, io + i * ovs);
  }
  void print(printer *p) const override {
    p->print("(dft-vrank>=1-x%d/%d%(%p%))", vl, slv->preference, cld);
  }

  dft_plan *cld = nullptr;
  int vl = 0, ivs = 0, ovs = 0;
  const vrank_geq1_solver *slv = nullptr;
};

int applicable(const vrank_geq1_solver *s, const problem *p_, const planner *plnr, int *dp) {
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (!FINITE_RNK(p->vecsz->rnk) || p->vecsz->rnk <= 0) return 0;
  if (!vecsz_pick_dim(s, p->vecsz, p->ri != p->ro, dp)) return 0;
  if ((plnr->planner_flags & FIRST_VECTOR_DIM_ONLY) && s->preference != s->sibling_dims[0])
    return 0;
  if (plnr->planner_flags & PRUNE_POOR) {
    const tensor_dim &d = p->vecsz->dims[*dp];
    // The loop must step outside the transform's extent.
    if (p->sz->rnk >= 2 && imin(iabs(d.is), iabs(d.os)) < tensor_max_index(p->sz)) return 0;
    // A plain copy is the rank-0 solvers' job.
    if (p->sz->rnk == 0 && p->vecsz->rnk == 1) return 0;
    if ((plnr->planner_flags & PRUNE_UNTHREADED) && plnr->nthr > 1) return 0;
  }
  return 1;
}

plan *vrank_geq1_solver::make_plan(const problem *p_, planner *plnr) const {
  int vdim;
  if (!applicable(this, p_, plnr, &vdim)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim d = p->vecsz->dims[vdim];

  plan *cld = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(
                tensor_copy(p->sz), tensor_copy_except(p->vecsz, vdim),
                misalign_mark(p->ri, d.is), misalign_mark(p->ii, d.is),
                misalign_mark(p->ro, d.os), misalign_mark(p->io, d.os)));
  if (!cld) return nullptr;

  vrank_geq1_plan *pln = new vrank_geq1_plan;
  pln->cld = static_cast<dft_plan *>(cld);
  pln->vl = d.n;
  pln->ivs = d.is;
  pln->ovs = d.os;
  pln->slv = this;

  op_counts_zero(&pln->ops);
  pln->ops.other = 3.14159;
  op_counts_madd_to(pln->vl, &cld->ops, &pln->ops);
  pln->cost = pln->vl * cld->cost;
  return pln;
}

}  // namespace

void VREK_X(dft_vrank_geq1_register)(planner *plnr) {
  const int n = static_cast<int>(sizeof(vrank_geq1_dims) / sizeof(vrank_geq1_dims[0]));
  for (int i = 0; i < n; ++i)
    solver_register(plnr, new vrank_geq1_solver(vrank_geq1_dims[i], vrank_geq1_dims, n));
}

}  // namespace VREK_NS
