// The rank-splitting solver of kind K (dft-rank>=2 and its twins): splits
// a multi-dimensional transform after a dimension chosen by preference;
// the first child transforms the inner dimensions over the loops and the
// outer dimensions, the second the outer dimensions over the loops and the
// inner ones, in the order and on the arrays the kind's split_apply says.
// Registered once per entry of its sibling family {0, 1, -2}.  See
// kernel/structural.h for K.
#ifndef VREK_KERNEL_RANK_GEQ2_INL_H
#define VREK_KERNEL_RANK_GEQ2_INL_H

#include "kernel/structural.h"

namespace VREK_NS {

// The second child of the kinds whose split stays in the kind: the outer
// dimensions sz1 of p in place on its output, over the loops and the inner
// dimensions sz2, all with the output strides.
template <class K>
problem_ptr split_second_in_place(const typename K::problem *p, const tensor *sz1,
                                  const tensor *sz2) {
  tensor_ptr vecszi(tensor_copy_same_strides(p->vecsz, 1));
  tensor_ptr sz2i(tensor_copy_same_strides(sz2, 1));
  return K::child(p, tensor_copy_same_strides(sz1, 1), tensor_append(vecszi.get(), sz2i.get()),
                  K::output_in_place(K::arrays_of(p)), 0);
}

template <class K>
struct rank_geq2_plan final : K::template plan_base<rank_geq2_plan<K>> {
  void run(const typename K::arrays &a) { K::split_apply(cld1.get(), cld2.get(), a); }
  void print(printer *p) const override {
    p->print("(%s-rank>=2/%d%(%p%)%(%p%))", K::name, slv->preference,
             static_cast<const plan *>(cld1.get()), static_cast<const plan *>(cld2.get()));
  }
  ~rank_geq2_plan() override { plan_destroy_children2(cld1, cld2); }

  plan_handle<typename K::plan> cld1;
  plan_handle<typename K::second_plan> cld2;
  const sibling_solver *slv = nullptr;

 protected:
  void do_awake(int flag) override { plan_awake_children2(cld1.get(), cld2.get(), flag); }
};

template <class K>
struct rank_geq2_solver final : sibling_solver {
  using sibling_solver::sibling_solver;

  bool applicable(const typename K::problem *p, const planner *plnr, int *split) const {
    if (p->sz->rnk < 2) return 0;
    if (!sz_pick_split(this, p->sz, split)) return 0;
    if (!K::split_allowed(p, plnr)) return 0;
    if ((plnr->planner_flags & FIRST_SPLIT_ONLY) && preference != sibling_dims[0]) return 0;
    if (plnr->planner_flags & PRUNE_POOR) {
      // A loop stepping over the whole transform is the vector loop's job.
      if (FINITE_RNK(p->vecsz->rnk) && p->vecsz->rnk > 0 &&
          tensor_min_stride(p->vecsz) > K::max_index(p))
        return 0;
    }
    return 1;
  }

  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    const typename K::problem *p = problem_of_kind<K>(p_);
    int split;
    if (!p || !applicable(p, plnr, &split)) return nullptr;

    tensor_ptr sz1, sz2;
    tensor_split(p->sz, &sz1, split, &sz2);

    plan_handle<typename K::plan> cld1 = plan_child_of_kind<K>(
        plnr, K::child(p, tensor_copy(sz2.get()), tensor_append(p->vecsz, sz1.get()),
                       K::arrays_of(p), split));
    if (!cld1 && !K::split_plans_both) return nullptr;
    plan_handle<typename K::second_plan> cld2 = plan_cast<typename K::second_plan>(
        planner_make_plan_consuming(plnr, K::split_second(p, sz1.get(), sz2.get())));
    if (!cld1 || !cld2) return nullptr;

    auto pln = plan_create<rank_geq2_plan<K>>();
    op_counts_add(&cld1->ops, &cld2->ops, &pln->ops);
    pln->cld1 = std::move(cld1);
    pln->cld2 = std::move(cld2);
    pln->slv = this;
    return pln;
  }
};

// Registers the family: preference 0 (id 0), 1 (id 1), then -2 (id 2).
template <class K>
void rank_geq2_register(planner *plnr) {
  static const int dims[] = {0, 1, -2};
  sibling_solvers_register<rank_geq2_solver<K>>(plnr, dims);
}

}  // namespace VREK_NS

#endif
