// The vector-loop solver of kind K (dft-vrank>=1 and its twins): an
// explicit loop over one dimension of the loop tensor around a child
// planned once for the rest of the problem.  Registered once per entry of
// its sibling family {1, -1}.  See kernel/structural.h for K.
#ifndef VREK_KERNEL_VRANK_GEQ1_INL_H
#define VREK_KERNEL_VRANK_GEQ1_INL_H

#include "kernel/structural.h"

namespace VREK_NS {

// The loop dimension of p for a vector-loop solver of kind K, with the
// tests every vector loop makes (the threaded loops too): a finite loop
// tensor of rank above 0, a usable dimension for the solver's preference
// (any when out of place, equal strides in place, and the kind's own
// in-place rule), and only the first sibling under FIRST_VECTOR_DIM_ONLY.
// ordered: the turns run one after another in loop order, not at once.
template <class K>
bool vrank_geq1_pick_dim(const sibling_solver *s, const typename K::problem *p, const planner *plnr,
                         int *d, bool ordered = false) {
  if (!FINITE_RNK(p->vecsz->rnk) || p->vecsz->rnk <= 0) return 0;
  const bool ip = K::in_place(p);
  if (!vecsz_pick_dim(s, p->vecsz, !ip, d)) return 0;
  if (ip && !K::loop_dim_in_place(p, *d, ordered)) return 0;
  if ((plnr->planner_flags & FIRST_VECTOR_DIM_ONLY) && s->preference != s->sibling_dims[0])
    return 0;
  return 1;
}

// The pruned pass's refusals of a loop over dimension d.
template <class K>
bool vrank_geq1_is_poor(const typename K::problem *p, int d, const planner *plnr) {
  const tensor_dim &v = p->vecsz->dims[d];
  // The loop must step outside the transform's extent.
  if (p->sz->rnk >= 2 && imin(iabs(v.is), iabs(v.os)) < K::max_index(p)) return true;
  // A plain copy is the rank-0 solvers' job.
  if (p->sz->rnk == 0 && p->vecsz->rnk == 1) return true;
  if ((plnr->planner_flags & PRUNE_UNTHREADED) && plnr->nthr > 1) return true;
  return K::loop_is_poor(p);
}

template <class K>
struct vrank_geq1_plan final : K::template plan_base<vrank_geq1_plan<K>> {
  using arrays = typename K::arrays;

  // The child runs the turns, in an order of its own where that gives the
  // same result.
  void run(const arrays &a) { K::apply_loop(cld.get(), vl, vs, a); }
  void print(printer *p) const override {
    p->print("(%s-vrank>=1-x%d/%d%(%p%))", K::name, vl, slv->preference,
             static_cast<const plan *>(cld.get()));
  }

  plan_handle<typename K::plan> cld;
  int vl = 0;
  typename K::steps vs{};  // one turn of the loop
  const sibling_solver *slv = nullptr;

 protected:
  void do_awake(int flag) override { plan_awake_child(cld.get(), flag); }
};

template <class K>
struct vrank_geq1_solver final : sibling_solver {
  using sibling_solver::sibling_solver;

  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    const typename K::problem *p = problem_of_kind<K>(p_);
    int vdim;
    if (!p || !vrank_geq1_pick_dim<K>(this, p, plnr, &vdim, true)) return nullptr;
    if ((plnr->planner_flags & PRUNE_POOR) && vrank_geq1_is_poor<K>(p, vdim, plnr)) return nullptr;

    const tensor_dim d = p->vecsz->dims[vdim];
    const typename K::steps vs = K::steps_of(p, d);
    // The child runs at multiples of the loop's strides.
    plan_handle<typename K::plan> cld = plan_child_of_kind<K>(
        plnr, K::child(p, tensor_copy(p->sz), tensor_copy_except(p->vecsz, vdim),
                       K::mark(K::arrays_of(p), vs), 0));
    if (!cld) return nullptr;

    auto pln = plan_create<vrank_geq1_plan<K>>();
    pln->vl = d.n;
    pln->vs = vs;
    pln->slv = this;
    op_counts_zero(&pln->ops);
    pln->ops.other = 3.14159;
    op_counts_madd_to(pln->vl, &cld->ops, &pln->ops);
    pln->cost = pln->vl * cld->cost;
    pln->cld = std::move(cld);
    return pln;
  }
};

// Registers the family: preference 1 (id 0), then -1 (id 1).
template <class K>
void vrank_geq1_register(planner *plnr) {
  static const int dims[] = {1, -1};
  sibling_solvers_register<vrank_geq1_solver<K>>(plnr, dims);
}

}  // namespace VREK_NS

#endif
