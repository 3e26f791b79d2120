// The in-place transpose of tuples: a rank-0 problem in place with three
// loop dimensions, two of them a transposition and the third, with equal
// strides, running through the vl complex values of each element.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/transpose.h"
#include "kernel/planner.h"
#include "kernel/transpose.h"

namespace VREK_NS {

namespace {

struct vrank3_transpose_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

// The first pair (i, j) of (0, 1), (0, 2), (1, 2) that transposes, the
// remaining dimension k having equal strides.
bool pick_dims(const dft_problem *p, int *ip, int *jp, int *kp) {
  static const int pairs[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
  const tensor_dim *dims = p->vecsz->dims;
  for (const int *c : pairs) {
    const tensor_dim &k = dims[c[2]];
    if (k.is == k.os && transposable(&dims[c[0]], &dims[c[1]], k.n, k.is, p->ri, p->ii)) {
      *ip = c[0];
      *jp = c[1];
      *kp = c[2];
      return 1;
    }
  }
  return 0;
}

bool applicable(const problem *p_, const planner *plnr, int *i, int *j, int *k) {
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (p->ri != p->ro || p->sz->rnk != 0 || p->vecsz->rnk != 3) return 0;
  if (!pick_dims(p, i, j, k)) return 0;
  if (plnr->planner_flags & PRUNE_POOR) {
    const tensor_dim *dims = p->vecsz->dims;
    // The tuple dimension must be the innermost, and the matrix square.
    if (imax(dims[*i].is, dims[*i].os) < dims[*k].is) return 0;
    if (dims[*i].n != dims[*j].n) return 0;
  }
  return 1;
}

plan_ptr vrank3_transpose_solver::make_plan(const problem *p_, planner *plnr) const {
  int i, j, k;
  if (!applicable(p_, plnr, &i, &j, &k)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim *dims = p->vecsz->dims;
  return transpose_plan_create(p, &dims[i], &dims[j], dims[k].n, dims[k].is,
                               transpose_print::tuples);
}

}  // namespace

void VREK_X(dft_vrank3_transpose_register)(planner *plnr) {
  solver_register(plnr, new vrank3_transpose_solver);
}

}  // namespace VREK_NS
