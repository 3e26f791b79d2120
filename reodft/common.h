// What the even/odd real-to-real solvers share: the shape they accept (one
// transform dimension, at most one loop, looped over inside the apply), the
// r2hc child they plan on a contiguous buffer, and the vector loop of their
// applies.  Every solver reduces its kind to one r2hc transform plus passes
// of arithmetic; the passes meet the problem's strides, the child never.
#ifndef VREK_REODFT_COMMON_H
#define VREK_REODFT_COMMON_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "kernel/kernel.h"
#include "kernel/planner.h"
#include "kernel/scratch.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"

namespace VREK_NS {

// The problem as the even/odd plans see it: its dimension and its loop.
struct reodft_shape {
  int n = 0, is = 0, os = 0;
  int vl = 1, ivs = 0, ovs = 0;
  rdft_kind kind = R2HC;
};

// Whether p is an rdft problem the even/odd solvers take, and its shape:
// not under PRUNE_POOR, sz of rank 1, vecsz of rank 0 or 1 (an empty loop
// refused).  In place under a loop, every transform must read only what
// it writes, or a later transform would read an earlier one's output: the
// strides of sz and vecsz must then agree.  The kind and size tests are
// each solver's own.
inline bool reodft_applicable_basic(const problem *p_, const planner *plnr, reodft_shape *s) {
  if (plnr->planner_flags & PRUNE_POOR) return false;
  if (!problem_is_rdft(p_)) return false;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  if (p->sz->rnk != 1) return false;
  if (!(p->vecsz->rnk == 0 || p->vecsz->rnk == 1)) return false;
  if (p->I == p->O && p->vecsz->rnk == 1 && !tensor_inplace_strides2(p->sz, p->vecsz)) return false;
  const tensor_dim &d = p->sz->dims[0];
  s->n = d.n;
  s->is = d.is;
  s->os = d.os;
  s->kind = p->kind[0];
  tensor_to_rank1(p->vecsz, &s->vl, &s->ivs, &s->ovs);
  return true;
}

// Whether k times n still fits an int: the padded lengths and the table
// keys of the solvers are ints.
inline bool reodft_fits(std::int64_t n, int k) { return n * k <= INT_MAX; }

// The r2hc child: sz (n, 1, 1) with the loop (vn, vs, vs) (none for vn 0),
// in place on buf.
inline plan_handle<rdft_plan> reodft_plan_r2hc(planner *plnr, real *buf, int n, int vn = 0,
                                               int vs = 0) {
  tensor_ptr vecsz(vn ? tensor_create_1d(vn, vs, vs) : tensor_create_0d());
  return plan_cast<rdft_plan>(planner_make_plan_consuming(
      plnr, rdft_problem_create_1_consuming(tensor_create_1d(n, 1, 1), std::move(vecsz), buf, buf,
                                            R2HC)));
}

// The same child planned on a planning buffer of len reals of the
// alignment the applies' scratch has; the buffer is gone when it returns.
inline plan_handle<rdft_plan> reodft_plan_r2hc_on_buffer(planner *plnr, int len, int n, int vn = 0,
                                                         int vs = 0) {
  const kernel_array<real> buf(kernel_new_array<real>(static_cast<std::size_t>(len)));
  return reodft_plan_r2hc(plnr, buf.get(), n, vn, vs);
}

// The plan of a solver that runs one r2hc child per transform, on a buffer
// between passes of its own: the child and the problem's shape.
struct reodft_r2hc_plan : rdft_plan {
  plan_handle<rdft_plan> cld;  // in place on the buffer
  int is = 0, os = 0;
  int n = 0;
  int vl = 1, ivs = 0, ovs = 0;
  rdft_kind kind = R2HC;

  void set_shape(const reodft_shape &s) {
    is = s.is;
    os = s.os;
    n = s.n;
    vl = s.vl;
    ivs = s.ivs;
    ovs = s.ovs;
    kind = s.kind;
  }

  // vl times the passes of one transform (one) and the child's.
  void set_ops(op_counts one) {
    op_counts_add_to(&cld->ops, &one);
    op_counts_zero(&ops);
    op_counts_madd_to(vl, &one, &ops);
  }
};

// The scratch of one apply: on the stack up to 512 reals.
using reodft_scratch = apply_scratch<512>;

// f(I, O) for each of the vl transforms, I advancing by ivs and O by ovs.
template <typename F>
inline void reodft_for_each_vector(real *I, real *O, int vl, int ivs, int ovs, F f) {
  for (int v = 0; v < vl; ++v) f(I + std::ptrdiff_t(v) * ivs, O + std::ptrdiff_t(v) * ovs);
}

}  // namespace VREK_NS

#endif
