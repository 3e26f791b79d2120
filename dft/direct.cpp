// dft-direct: one no-twiddle codelet run on a complex problem of exactly
// its size, alone or under one vector loop.  The kernel itself runs the
// loop, so apply is a single call with tables made at planning time.
#include "dft/codelet.h"
#include "dft/dft.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/stride.h"
#include "kernel/tensor.h"

namespace VREK_NS {

namespace {

struct dft_direct_solver final : solver {
  dft_direct_solver(dft_direct_codelet k, const dft_direct_desc *d) : desc(d), codelet(k) {}
  plan_ptr make_plan(const problem *p, planner *plnr) const override;

  const dft_direct_desc *desc;
  dft_direct_codelet codelet;
};

struct dft_direct_plan final : dft_plan {
  void apply(real *ri, real *ii, real *ro, real *io) override {
    codelet(ri, ii, ro, io, is.get(), os.get(), vl, ivs, ovs);
  }
  void print(printer *p) const override {
    p->print("(dft-direct-%d%v \"%s\")", slv->desc->size, vl, slv->desc->name);
  }

  stride_table_ptr is;
  stride_table_ptr os;
  int vl = 1;
  int ivs = 0, ovs = 0;
  dft_direct_codelet codelet = nullptr;
  const dft_direct_solver *slv = nullptr;
};

bool applicable(const dft_direct_solver *s, const dft_problem *p, const planner *plnr) {
  const dft_direct_desc *d = s->desc;
  if (p->sz->rnk != 1 || !(p->vecsz->rnk == 0 || p->vecsz->rnk == 1)) return false;
  const tensor_dim &dim = p->sz->dims[0];
  if (dim.n != d->size) return false;
  int vl, ivs, ovs;
  tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
  if (!d->traits->test(d, p->ri, p->ii, p->ro, p->io, dim.is, dim.os, vl, ivs, ovs, plnr))
    return false;
  // in place under a loop: a vector whose output lands where an unread
  // input lies would be overwritten
  if (p->ri == p->ro && p->vecsz->rnk == 1 && !tensor_inplace_strides2(p->sz, p->vecsz))
    return false;
  return true;
}

plan_ptr dft_direct_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!problem_is_dft(p_)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (!applicable(this, p, plnr)) return nullptr;
  auto pln = plan_create<dft_direct_plan>();
  const tensor_dim &dim = p->sz->dims[0];
  pln->codelet = codelet;
  pln->is.reset(stride_table_create(dim.n, dim.is));
  pln->os.reset(stride_table_create(dim.n, dim.os));
  tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
  pln->slv = this;
  op_counts_zero(&pln->ops);
  op_counts_madd_to(pln->vl / desc->traits->vl, &desc->ops, &pln->ops);
  return pln;
}

}  // namespace

solver *dft_direct_solver_create(dft_direct_codelet codelet, const dft_direct_desc *desc) {
  return new dft_direct_solver(codelet, desc);
}

}  // namespace VREK_NS
