// The rank-0 copies of kind K (dft-rank0-* and their twins): problems with
// nothing to transform (sz of rank 0), that is copies of one element or of
// a vector of them, never in place.  A kind registers its table of copy
// variants, each an applicability test and an apply.  See
// kernel/structural.h for K.
#ifndef VREK_KERNEL_RANK0_INL_H
#define VREK_KERNEL_RANK0_INL_H

#include "kernel/structural.h"

namespace VREK_NS {

template <class K>
struct rank0_plan;

template <class K>
struct rank0_variant {
  void (*apply)(const rank0_plan<K> *pln, const typename K::arrays &a);
  bool (*applicable)(const typename K::problem *p);
  const char *name;
  // The copy run n times along a vector loop around it (turn i on the
  // arrays shifted by i steps), in an order of the variant's choosing; null
  // runs the turns one after another.
  void (*loop)(const rank0_plan<K> *pln, int n, const typename K::steps &s,
               const typename K::arrays &a);
};

template <class K>
struct rank0_solver final : solver {
  explicit rank0_solver(const rank0_variant<K> *v) : adt(v) {}

  plan_ptr make_plan(const problem *p_, planner *) const override {
    const typename K::problem *p = problem_of_kind<K>(p_);
    if (!p || K::in_place(p) || p->sz->rnk != 0 || !adt->applicable(p)) return nullptr;
    auto pln = plan_create<rank0_plan<K>>();
    tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
    pln->slv = this;
    pln->copy = adt->apply;
    pln->loop = adt->loop;
    op_counts_zero(&pln->ops);
    // Each element is read and written once.
    pln->ops.other = 2.0 * K::units * pln->vl;
    return pln;
  }

  const rank0_variant<K> *adt;
};

template <class K>
struct rank0_plan final : K::template plan_base<rank0_plan<K>> {
  void run(const typename K::arrays &a) { copy(this, a); }
  void run_loop(int n, const typename K::steps &s, const typename K::arrays &a) {
    if (loop) {
      loop(this, n, s, a);
      return;
    }
    for (int i = 0; i < n; ++i) copy(this, K::shift(a, s, i));
  }
  void print(printer *p) const override { rank0_print(p, slv->adt->name, vl); }

  // The variant's copy, held here to save a load per call.
  void (*copy)(const rank0_plan *pln, const typename K::arrays &a) = nullptr;
  void (*loop)(const rank0_plan *pln, int n, const typename K::steps &s,
               const typename K::arrays &a) = nullptr;
  int vl = 1, ivs = 0, ovs = 0;
  const rank0_solver<K> *slv = nullptr;
};

// Registers one solver per variant, in the order given.
template <class K, int N>
void rank0_register(planner *plnr, const rank0_variant<K> (&variants)[N]) {
  for (const rank0_variant<K> &v : variants) solver_register(plnr, new rank0_solver<K>(&v));
}

}  // namespace VREK_NS

#endif
