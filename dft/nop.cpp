// dft-nop: problems with nothing to compute, either no element at all or an
// in-place copy of every element onto itself.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/print.h"

namespace VREK_NS {

namespace {

struct nop_solver final : solver {
  plan *make_plan(const problem *p, planner *plnr) const override;
};

struct nop_plan final : dft_plan {
  void apply(real *, real *, real *, real *) override {}
  void print(printer *p) const override { p->print("(dft-nop)"); }
};

int applicable(const problem *p_) {
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  return !FINITE_RNK(p->vecsz->rnk) ||
         (p->sz->rnk == 0 && p->ri == p->ro && tensor_inplace_strides(p->vecsz));
}

plan *nop_solver::make_plan(const problem *p, planner *) const {
  if (!applicable(p)) return nullptr;
  nop_plan *pln = new nop_plan;
  op_counts_zero(&pln->ops);
  return pln;
}

}  // namespace

void VREK_X(dft_nop_register)(planner *plnr) { solver_register(plnr, new nop_solver); }

}  // namespace VREK_NS
