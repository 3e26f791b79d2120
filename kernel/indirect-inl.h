// The indirect solver of kind K (dft-indirect and its twin): a transform
// whose strides are poor on one side runs in place on the other side, with
// a rank-0 copy moving the data between the arrays.  "before" copies first
// and transforms the output; "after" transforms the input (which it may
// destroy) and copies last.  See kernel/structural.h for K.
#ifndef VREK_KERNEL_INDIRECT_INL_H
#define VREK_KERNEL_INDIRECT_INL_H

#include "kernel/structural.h"

namespace VREK_NS {

struct indirect_variant {
  const char *name;
  int after;  // transform the input in place, then copy
};

template <class K>
struct indirect_solver;

template <class K, bool after>
struct indirect_plan final : K::template plan_base<indirect_plan<K, after>> {
  void run(const typename K::arrays &a) {
    if constexpr (after) {
      K::apply(cld.get(), K::input_in_place(a));
      K::apply(cldcpy.get(), a);
    } else {
      K::apply(cldcpy.get(), a);
      K::apply(cld.get(), K::output_in_place(a));
    }
  }
  void print(printer *p) const override {
    indirect_print(p, slv->adt->name, cld.get(), cldcpy.get());
  }
  ~indirect_plan() override { plan_destroy_children2(cldcpy, cld); }

  plan_handle<typename K::plan> cldcpy;  // the copy
  plan_handle<typename K::plan> cld;     // the transform, in place
  const indirect_solver<K> *slv = nullptr;

 protected:
  void do_awake(int flag) override { plan_awake_children2(cldcpy.get(), cld.get(), flag); }
};

template <class K>
struct indirect_solver final : solver {
  explicit indirect_solver(const indirect_variant *v) : adt(v) {}

  bool applicable(const typename K::problem *p, const planner *plnr) const {
    if (!FINITE_RNK(p->vecsz->rnk) || p->sz->rnk <= 0) return 0;
    const bool ip = K::in_place(p);
    if (ip) {
      // In place: only worth it when some dimension changes strides.
      if (tensor_inplace_strides2(p->sz, p->vecsz)) return 0;
    } else if (adt->after) {
      if (!(plnr->problem_flags & DESTROY_INPUT)) return 0;
      if (!(tensor_min_istride(p->sz) <= 2 && tensor_min_ostride(p->sz) > 2)) return 0;
    } else {
      if (!(tensor_min_ostride(p->sz) <= 2 && tensor_min_istride(p->sz) > 2)) return 0;
    }
    if ((plnr->planner_flags & INDIRECT_IN_PLACE_ONLY) && !ip) return 0;
    return 1;
  }

  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    const typename K::problem *p = problem_of_kind<K>(p_);
    if (!p || !applicable(p, plnr)) return nullptr;

    plnr->planner_flags |= NO_BUFFERING;
    const typename K::arrays a = K::arrays_of(p);
    // The copy (rank 0, the transform dimensions as loops) is planned first.
    plan_handle<typename K::plan> cldcpy = plan_child_of_kind<K>(
        plnr, K::child(p, tensor_create_0d(), tensor_append(p->vecsz, p->sz), a, 0));
    const int side = adt->after ? 0 : 1;
    plan_handle<typename K::plan> cld = plan_child_of_kind<K>(
        plnr,
        K::child(p, tensor_copy_same_strides(p->sz, side), tensor_copy_same_strides(p->vecsz, side),
                 adt->after ? K::input_in_place(a) : K::output_in_place(a), 0));
    if (!cldcpy || !cld) return nullptr;

    if (adt->after) return finish<indirect_plan<K, true>>(std::move(cldcpy), std::move(cld));
    return finish<indirect_plan<K, false>>(std::move(cldcpy), std::move(cld));
  }

  template <class P>
  plan_ptr finish(plan_handle<typename K::plan> cldcpy, plan_handle<typename K::plan> cld) const {
    plan_handle<P> pln = plan_create<P>();
    op_counts_add(&cld->ops, &cldcpy->ops, &pln->ops);
    pln->cldcpy = std::move(cldcpy);
    pln->cld = std::move(cld);
    pln->slv = this;
    return pln;
  }

  const indirect_variant *adt;
};

// Registers one solver per variant, in the order given (before, after).
template <class K, int N>
void indirect_register(planner *plnr, const indirect_variant (&variants)[N]) {
  for (const indirect_variant &v : variants) solver_register(plnr, new indirect_solver<K>(&v));
}

}  // namespace VREK_NS

#endif
