// The in-place transpose of single complex values: a rank-0 problem in place
// whose two loop dimensions exchange their strides.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/transpose.h"
#include "kernel/planner.h"
#include "kernel/transpose.h"

namespace VREK_NS {

namespace {

struct vrank2_transpose_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

bool applicable(const problem *p_, const planner *plnr) {
  // The cast below holds only for a dft problem, so this test comes first.
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (p->ri != p->ro || p->sz->rnk != 0 || p->vecsz->rnk != 2) return 0;
  const tensor_dim *a = &p->vecsz->dims[0], *b = &p->vecsz->dims[1];
  if (!transposable(a, b, 1, imin(a->is, a->os), p->ri, p->ii)) return 0;
  // With PRUNE_POOR set only square matrices remain: 4x4 passes, 4x6 is refused even though it can
  // be transposed.
  if ((plnr->planner_flags & PRUNE_POOR) && a->n != b->n) return 0;
  return 1;
}

plan_ptr vrank2_transpose_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable(p_, plnr)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim *a = &p->vecsz->dims[0], *b = &p->vecsz->dims[1];
  // Tuple length and stride must be the ones applicable tested, since transpose_plan_create relies
  // on that check. For is = 2 and os = 8 the stride is 2; with single values the swap loop
  // multiplies it by t = 0 only.
  return transpose_plan_create(p, a, b, 1, imin(a->is, a->os), transpose_print::values);
}

}  // namespace

void VREK_X(dft_vrank2_transpose_register)(planner *plnr) {
  solver_register(plnr, new vrank2_transpose_solver);
}

}  // namespace VREK_NS
