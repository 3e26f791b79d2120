// The no-op solver of kind K (dft-nop and its twins): problems with
// nothing to compute, either no element at all or an in-place copy of
// every element onto itself.  See kernel/structural.h for K.
#ifndef VREK_KERNEL_NOP_INL_H
#define VREK_KERNEL_NOP_INL_H

#include "kernel/structural.h"

namespace VREK_NS {

template <class K>
struct nop_plan final : K::template plan_base<nop_plan<K>> {
  void run(const typename K::arrays &) {}
  void print(printer *p) const override { p->print("(%s-nop)", K::name); }
};

template <class K>
struct nop_solver final : solver {
  plan_ptr make_plan(const problem *p_, planner *) const override {
    const typename K::problem *p = problem_of_kind<K>(p_);
    if (!p) return nullptr;
    if (FINITE_RNK(p->vecsz->rnk) && !(p->sz->rnk == 0 && K::copies_onto_itself(p))) return nullptr;
    auto pln = plan_create<nop_plan<K>>();
    op_counts_zero(&pln->ops);
    return pln;
  }
};

template <class K>
void nop_register(planner *plnr) {
  solver_register(plnr, new nop_solver<K>);
}

}  // namespace VREK_NS

#endif
