// The in-place transpose of single complex values: a rank-0 problem in place
// whose two loop dimensions exchange their strides.  The way to transpose is
// chosen when planning: element swaps along the problem's own strides, the
// buffer method over the gcd of the sides, or cycle following.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/transpose.h"

namespace VREK_NS {

namespace {

struct vrank2_transpose_solver final : solver {
  plan *make_plan(const problem *p, planner *plnr) const override;
};

struct vrank2_transpose_plan : dft_plan {
  void print(printer *p) const override { p->print("(dft-transpose-%dx%d)", n, m); }

  int n = 0;
  int is0 = 0, os0 = 0;
  int m = 0;
  int offset = 0;  // -1 when the imaginary part comes first
  int nd = 0, md = 0, d = 0;
};

struct swap_plan final : vrank2_transpose_plan {
  void apply(real *ri, real *ii, real *, real *) override {
    const std::ptrdiff_t is = is0, os = os0;
    for (int i = 1; i < n; ++i)
      for (int j = 0; j < i; ++j) {
        const std::ptrdiff_t a = i * is + j * os, b = i * os + j * is;
        const real r = ri[a], im = ii[a];
        ri[a] = ri[b];
        ii[a] = ii[b];
        ri[b] = r;
        ii[b] = im;
      }
  }
};

struct gcd_plan final : vrank2_transpose_plan {
  void apply(real *ri, real *, real *, real *) override {
    real *buf = kernel_new_array<real>(2 * static_cast<std::size_t>(nd) * md * d);
    transpose_gcd(ri + offset, nd, md, d, 2, buf);
    kernel_free(buf);
  }
};

struct cycles_plan final : vrank2_transpose_plan {
  void apply(real *ri, real *, real *, real *) override {
    const int move_size = (n + m) / 2;
    char *move = kernel_new_array<char>(static_cast<std::size_t>(move_size));
    real elems[4];
    transpose_cycles(ri + offset, n, m, 2, move, move_size, elems);
    kernel_free(move);
  }
};

int applicable(const problem *p_, const planner *plnr) {
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (p->ri != p->ro || p->sz->rnk != 0 || p->vecsz->rnk != 2) return 0;
  const tensor_dim *a = &p->vecsz->dims[0], *b = &p->vecsz->dims[1];
  if (!transposable(a, b, 1, imin(a->is, a->os), p->ri, p->ii)) return 0;
  if ((plnr->planner_flags & PRUNE_POOR) && a->n != b->n) return 0;
  return 1;
}

plan *vrank2_transpose_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable(p_, plnr)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim *a = &p->vecsz->dims[0], *b = &p->vecsz->dims[1];

  vrank2_transpose_plan *pln;
  if (transpose_is_simple(a, b, 1, imin(a->is, a->os), p->ri, p->ii))
    pln = new swap_plan;
  else if (transpose_is_slow(a, b, 2))
    pln = new cycles_plan;
  else
    pln = new gcd_plan;

  transpose_dims(a, b, &pln->n, &pln->m, &pln->d, &pln->nd, &pln->md);
  // Loop dimensions of length 1 are dropped, so no side is shorter than 2;
  // cycle following would not end on one.
  VREK_ASSERT(pln->n >= 2 && pln->m >= 2);
  pln->offset = ptr_diff_reals(misalign_unmark(p->ri), misalign_unmark(p->ii)) == 1 ? -1 : 0;
  pln->is0 = a->is;
  pln->os0 = a->os;
  op_counts_zero(&pln->ops);
  pln->ops.other = 4.0 * pln->n * (pln->m - 1);
  return pln;
}

}  // namespace

void VREK_X(dft_vrank2_transpose_register)(planner *plnr) {
  solver_register(plnr, new vrank2_transpose_solver);
}

}  // namespace VREK_NS
