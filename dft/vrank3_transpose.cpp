// The in-place transpose of tuples: a rank-0 problem in place with three
// loop dimensions, two of them a transposition and the third, with equal
// strides, running through the vl complex values of each element.  The way
// to transpose is chosen when planning, as for single values.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/transpose.h"

namespace VREK_NS {

namespace {

struct vrank3_transpose_solver final : solver {
  plan *make_plan(const problem *p, planner *plnr) const override;
};

struct vrank3_transpose_plan : dft_plan {
  void print(printer *p) const override { p->print("(dft-transpose-%dx%d%v)", n, m, vl); }

  int n = 0;
  int vl = 0;
  int is_i = 0, os_i = 0;  // strides of the first transposed dimension
  int s = 0;               // stride of the tuple dimension
  int m = 0;
  int offset = 0;  // -1 when the imaginary part comes first
  int nd = 0, md = 0, d = 0;
};

struct swap_plan final : vrank3_transpose_plan {
  void apply(real *ri, real *ii, real *, real *) override {
    const std::ptrdiff_t is = is_i, os = os_i, ts = s;
    for (int i = 1; i < n; ++i)
      for (int j = 0; j < i; ++j)
        for (int t = 0; t < vl; ++t) {
          const std::ptrdiff_t a = i * os + j * is + t * ts, b = i * is + j * os + t * ts;
          const real r = ri[a], im = ii[a];
          ri[a] = ri[b];
          ii[a] = ii[b];
          ri[b] = r;
          ii[b] = im;
        }
  }
};

struct gcd_plan final : vrank3_transpose_plan {
  void apply(real *ri, real *, real *, real *) override {
    real *buf = kernel_new_array<real>(2 * static_cast<std::size_t>(nd) * md * d * vl);
    transpose_gcd(ri + offset, nd, md, d, 2 * vl, buf);
    kernel_free(buf);
  }
};

struct cycles_plan final : vrank3_transpose_plan {
  void apply(real *ri, real *, real *, real *) override {
    const int move_size = (n + m) / 2;
    real *elems = kernel_new_array<real>(4 * static_cast<std::size_t>(vl));
    char *move = kernel_new_array<char>(static_cast<std::size_t>(move_size));
    transpose_cycles(ri + offset, n, m, 2 * vl, move, move_size, elems);
    kernel_free(move);
    kernel_free(elems);
  }
};

// The first pair (i, j) of (0, 1), (0, 2), (1, 2) that transposes, the
// remaining dimension k having equal strides.
int pick_dims(const dft_problem *p, int *ip, int *jp, int *kp) {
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

int applicable(const problem *p_, const planner *plnr, int *i, int *j, int *k) {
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

plan *vrank3_transpose_solver::make_plan(const problem *p_, planner *plnr) const {
  int i, j, k;
  if (!applicable(p_, plnr, &i, &j, &k)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim *a = &p->vecsz->dims[i], *b = &p->vecsz->dims[j];
  const int vl = p->vecsz->dims[k].n, s = p->vecsz->dims[k].is;

  vrank3_transpose_plan *pln;
  if (transpose_is_simple(a, b, vl, s, p->ri, p->ii))
    pln = new swap_plan;
  else if (transpose_is_slow(a, b, 2 * vl))
    pln = new cycles_plan;
  else
    pln = new gcd_plan;

  transpose_dims(a, b, &pln->n, &pln->m, &pln->d, &pln->nd, &pln->md);
  // Loop dimensions of length 1 are dropped, so no side is shorter than 2;
  // cycle following would not end on one.
  VREK_ASSERT(pln->n >= 2 && pln->m >= 2);
  pln->offset = ptr_diff_reals(misalign_unmark(p->ri), misalign_unmark(p->ii)) == 1 ? -1 : 0;
  pln->vl = vl;
  pln->is_i = a->is;
  pln->os_i = a->os;
  pln->s = s;
  op_counts_zero(&pln->ops);
  pln->ops.other = 4.0 * vl * pln->n * (pln->m - 1);
  return pln;
}

}  // namespace

void VREK_X(dft_vrank3_transpose_register)(planner *plnr) {
  solver_register(plnr, new vrank3_transpose_solver);
}

}  // namespace VREK_NS
