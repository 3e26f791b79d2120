// dft-indirect: a transform whose strides are poor on one side runs in place
// on the other side, with a rank-0 copy moving the data between the arrays.
// "before" copies first and transforms the output; "after" transforms the
// input (which it may destroy) and copies last.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/solvers_common.h"

namespace VREK_NS {

namespace {

struct indirect_variant {
  const char *name;
  int after;  // transform the input in place, then copy
};

const indirect_variant indirect_variants[] = {
    {"dft-indirect-before", 0},
    {"dft-indirect-after", 1},
};

struct indirect_solver final : solver {
  explicit indirect_solver(const indirect_variant *v) : adt(v) {}
  plan *make_plan(const problem *p, planner *plnr) const override;
  const indirect_variant *adt;
};

struct indirect_plan : dft_plan {
  ~indirect_plan() override { plan_destroy_children2(cldcpy, cld); }
  void do_awake(int flag) override { plan_awake_children2(cldcpy, cld, flag); }
  void print(printer *p) const override { indirect_print(p, slv->adt->name, cld, cldcpy); }

  dft_plan *cldcpy = nullptr;  // the copy
  dft_plan *cld = nullptr;     // the transform, in place
  const indirect_solver *slv = nullptr;
};

struct indirect_before_plan final : indirect_plan {
  void apply(real *ri, real *ii, real *ro, real *io) override {
    cldcpy->apply(ri, ii, ro, io);
    cld->apply(ro, io, ro, io);
  }
};

struct indirect_after_plan final : indirect_plan {
  void apply(real *ri, real *ii, real *ro, real *io) override {
    cld->apply(ri, ii, ri, ii);
    cldcpy->apply(ri, ii, ro, io);
  }
};

int applicable(const indirect_solver *s, const problem *p_, const planner *plnr) {
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (!FINITE_RNK(p->vecsz->rnk) || p->sz->rnk <= 0) return 0;

  if (p->ri == p->ro) {
    // In place: only worth it when some dimension changes strides.
    if (tensor_inplace_strides2(p->sz, p->vecsz)) return 0;
  } else if (s->adt->after) {
    if (!(plnr->problem_flags & DESTROY_INPUT)) return 0;
    if (!(tensor_min_istride(p->sz) <= 2 && tensor_min_ostride(p->sz) > 2)) return 0;
  } else {
    if (!(tensor_min_ostride(p->sz) <= 2 && tensor_min_istride(p->sz) > 2)) return 0;
  }

  if ((plnr->planner_flags & INDIRECT_IN_PLACE_ONLY) && p->ri != p->ro) return 0;
  return 1;
}

plan *indirect_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable(this, p_, plnr)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);

  plnr->planner_flags |= NO_BUFFERING;

  plan *cldcpy = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_create_0d(), tensor_append(p->vecsz, p->sz),
                                         p->ri, p->ii, p->ro, p->io));
  problem *cp;
  if (adt->after)
    cp = dft_problem_create_consuming(tensor_copy_same_strides(p->sz, 0),
                                      tensor_copy_same_strides(p->vecsz, 0), p->ri, p->ii,
                                      p->ri, p->ii);
  else
    cp = dft_problem_create_consuming(tensor_copy_same_strides(p->sz, 1),
                                      tensor_copy_same_strides(p->vecsz, 1), p->ro, p->io,
                                      p->ro, p->io);
  plan *cld = planner_make_plan_consuming(plnr, cp);

  if (!cldcpy || !cld) {
    plan_destroy(cld);
    plan_destroy(cldcpy);
    return nullptr;
  }

  indirect_plan *pln;
  if (adt->after)
    pln = new indirect_after_plan;
  else
    pln = new indirect_before_plan;
  pln->cldcpy = static_cast<dft_plan *>(cldcpy);
  pln->cld = static_cast<dft_plan *>(cld);
  pln->slv = this;
  op_counts_add(&cld->ops, &cldcpy->ops, &pln->ops);
  return pln;
}

}  // namespace

void indirect_print(printer *p, const char *name, const plan *transform, const plan *copy) {
  p->print("(%s%(%p%)%(%p%))", name, transform, copy);
}

void VREK_X(dft_indirect_register)(planner *plnr) {
  for (const indirect_variant &v : indirect_variants)
    solver_register(plnr, new indirect_solver(&v));
}

}  // namespace VREK_NS
