// dft-buffered: a one-dimensional transform with at most one loop, done a
// batch of vectors at a time into a contiguous skewed buffer and copied out,
// for output strides that are poor or for transforms that must run in place.
#include <climits>
#include <cstdint>

#include "dft/buffered.h"
#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/print.h"

namespace VREK_NS {

int nbuf_compute(int n, int vl, int max_batch, int max_buffer) {
  int nbuf = max_batch;
  if (static_cast<std::int64_t>(n) * nbuf > max_buffer) nbuf = imax(1, max_buffer / n);
  // A batch size dividing vl leaves no rest.
  for (int i = nbuf; i < 2 * nbuf && i < vl; ++i)
    if (vl % i == 0) return i;
  return imin(nbuf, vl);
}

int buffered_nbuf(int n, int vl, const buffered_solver *s) {
  return nbuf_compute(n, vl, s->adt->max_batch, s->adt->max_buffer);
}

namespace {

// Vector builds skew the buffer by 6 complex values modulo 8, scalar builds
// by 5.
const buffered_params dft_buffered_params = {8, BUFFERED_MAX_BUFFER, 8, VREK_SIMD ? 6 : 5,
                                             "dft-buffered"};

struct dft_buffered_solver final : buffered_solver {
  using buffered_solver::buffered_solver;
  plan *make_plan(const problem *p, planner *plnr) const override;
};

struct buffered_plan final : dft_plan {
  ~buffered_plan() override { buffered_destroy(cld, cldcpy, cldrest); }
  void do_awake(int flag) override { buffered_awake(cld, cldcpy, cldrest, flag); }

  void apply(real *ri, real *ii, real *ro, real *io) override {
    real *buf = kernel_new_array<real>(2 * static_cast<std::size_t>(nbuf) * bufdist);
    real *br = buf + roffset, *bi = buf + ioffset;
    const std::ptrdiff_t ivs = ivs_by_nbuf, ovs = ovs_by_nbuf;
    for (int b = 0, q = vl / nbuf; b < q; ++b) {
      cld->apply(ri, ii, br, bi);
      ri += ivs;
      ii += ivs;
      cldcpy->apply(br, bi, ro, io);
      ro += ovs;
      io += ovs;
    }
    // An empty rest is a nop plan.
    cldrest->apply(ri, ii, ro, io);
    kernel_free(buf);
  }

  void print(printer *p) const override {
    p->print("(%s-%d%v/%d-%d%(%p%)%(%p%)%(%p%))", slv->adt->name, n, nbuf, vl, bufdist % n, cld,
             cldcpy, cldrest);
  }

  dft_plan *cld = nullptr;      // one batch, input to buffer
  dft_plan *cldcpy = nullptr;   // one batch, buffer to output
  dft_plan *cldrest = nullptr;  // the vectors after the last whole batch
  int n = 0, vl = 0, nbuf = 0, bufdist = 0;
  std::ptrdiff_t ivs_by_nbuf = 0, ovs_by_nbuf = 0;
  int roffset = 0, ioffset = 0;
  const dft_buffered_solver *slv = nullptr;
};

int applicable0(const dft_buffered_solver *s, const dft_problem *p, const planner *plnr) {
  if (!FINITE_RNK(p->vecsz->rnk) || p->vecsz->rnk > 1 || p->sz->rnk != 1) return 0;
  const tensor_dim &d = p->sz->dims[0];
  if (d.n > s->adt->max_buffer && (plnr->problem_flags & CONSERVE_MEMORY)) return 0;

  int vl, ivs, ovs;
  tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
  // The buffer's strides are ints.
  const int nbuf = buffered_nbuf(d.n, vl, s);
  if (2 * (static_cast<std::int64_t>(d.n) + s->adt->skew_modulus) * nbuf > INT_MAX) return 0;

  if (p->ri != p->ro) return d.os > 2;
  // In place: one batch holding every vector reads all of the input before
  // it writes any.
  return p->vecsz->rnk == 0 || tensor_inplace_strides2(p->sz, p->vecsz) || nbuf == vl;
}

int applicable(const dft_buffered_solver *s, const problem *p_, const planner *plnr) {
  if (plnr->planner_flags & NO_BUFFERING) return 0;
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (!applicable0(s, p, plnr)) return 0;
  if (plnr->planner_flags & PRUNE_POOR) {
    if (p->ri != p->ro) return 0;
    if (p->sz->dims[0].n > s->adt->max_buffer) return 0;
  }
  return 1;
}

plan *dft_buffered_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable(this, p_, plnr)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const buffered_params *bp = adt;

  const int n = tensor_size(p->sz);
  const int is = p->sz->dims[0].is, os = p->sz->dims[0].os;
  int vl, ivs, ovs;
  tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
  const int nbuf = buffered_nbuf(n, vl, this);
  const int bufdist =
      vl == 1 ? n : n + (bp->skew_modulus + bp->skew - n % bp->skew_modulus) % bp->skew_modulus;
  // The buffer keeps the order of the parts that the input has.
  const int roffset = ptr_diff_reals(misalign_unmark(p->ri), misalign_unmark(p->ii)) > 0 ? 1 : 0;
  const int ioffset = 1 - roffset;

  // Children are planned on memory of the alignment apply will use.
  real *buf = kernel_new_array<real>(2 * static_cast<std::size_t>(nbuf) * bufdist);

  plan *cld = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_create_1d(n, is, 2),
                                         tensor_create_1d(nbuf, ivs, 2 * bufdist),
                                         misalign_mark(p->ri, nbuf * ivs),
                                         misalign_mark(p->ii, nbuf * ivs), buf + roffset,
                                         buf + ioffset));
  if (!cld) {
    kernel_free(buf);
    return nullptr;
  }
  plan *cldcpy = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_create_0d(),
                                         tensor_create_2d(nbuf, 2 * bufdist, ovs, n, 2, os),
                                         buf + roffset, buf + ioffset,
                                         misalign_mark(p->ro, nbuf * ovs),
                                         misalign_mark(p->io, nbuf * ovs)));
  kernel_free(buf);
  if (!cldcpy) {
    plan_destroy(cld);
    return nullptr;
  }

  // The rest runs at exactly this offset: no marks.
  const int q = vl / nbuf;
  const std::ptrdiff_t ioff = static_cast<std::ptrdiff_t>(q) * nbuf * ivs;
  const std::ptrdiff_t ooff = static_cast<std::ptrdiff_t>(q) * nbuf * ovs;
  plan *cldrest = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_copy(p->sz), tensor_create_1d(vl % nbuf, ivs, ovs),
                                         p->ri + ioff, p->ii + ioff, p->ro + ooff, p->io + ooff));
  if (!cldrest) {
    plan_destroy(cldcpy);
    plan_destroy(cld);
    return nullptr;
  }

  buffered_plan *pln = new buffered_plan;
  pln->cld = static_cast<dft_plan *>(cld);
  pln->cldcpy = static_cast<dft_plan *>(cldcpy);
  pln->cldrest = static_cast<dft_plan *>(cldrest);
  pln->n = n;
  pln->vl = vl;
  pln->nbuf = nbuf;
  pln->bufdist = bufdist;
  pln->ivs_by_nbuf = static_cast<std::ptrdiff_t>(ivs) * nbuf;
  pln->ovs_by_nbuf = static_cast<std::ptrdiff_t>(ovs) * nbuf;
  pln->roffset = roffset;
  pln->ioffset = ioffset;
  pln->slv = this;

  op_counts batch;
  op_counts_add(&cld->ops, &cldcpy->ops, &batch);
  op_counts_madd(q, &batch, &cldrest->ops, &pln->ops);
  return pln;
}

}  // namespace

void VREK_X(dft_buffered_register)(planner *plnr) {
  solver_register(plnr, new dft_buffered_solver(&dft_buffered_params));
}

}  // namespace VREK_NS
