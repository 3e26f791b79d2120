// The buffered solvers: a transform of rank 1 over at most one loop, done a
// batch of vectors at a time into a contiguous skewed buffer, for output
// strides that are poor or for transforms that must run in place.  The
// tests and the batch geometry every buffered solver shares, and the
// solver of the kinds whose batch is copied out by a child plan (complex
// and real-data: batch, copy and rest children).  See kernel/structural.h
// for K.
#ifndef VREK_KERNEL_BUFFERED_INL_H
#define VREK_KERNEL_BUFFERED_INL_H

#include <climits>
#include <cstdint>

#include "kernel/structural.h"

namespace VREK_NS {

// The tests of every buffered solver: not under NO_BUFFERING, a transform
// of rank 1 over at most one finite loop, n within max_buffer under
// CONSERVE_MEMORY, and under PRUNE_POOR only in place and n within
// max_buffer.
template <class K>
bool buffered_applicable_basic(const buffered_solver *s, const typename K::problem *p,
                               const planner *plnr) {
  if (plnr->planner_flags & NO_BUFFERING) return 0;
  if (!FINITE_RNK(p->vecsz->rnk) || p->vecsz->rnk > 1 || p->sz->rnk != 1) return 0;
  const int n = p->sz->dims[0].n;
  if (n > s->adt->max_buffer && (plnr->problem_flags & CONSERVE_MEMORY)) return 0;
  if ((plnr->planner_flags & PRUNE_POOR) && (!K::in_place(p) || n > s->adt->max_buffer)) return 0;
  return 1;
}

// Whether nbuf buffered vectors of n elements of `units` reals keep every
// buffer stride and offset within an int.
inline bool buffered_fits_int(int n, int nbuf, int units, const buffered_params *bp) {
  return static_cast<std::int64_t>(units) * (static_cast<std::int64_t>(n) + bp->skew_modulus) *
             nbuf <=
         INT_MAX;
}

template <class K>
struct buffered_copy_solver;

template <class K>
struct buffered_copy_plan final : K::template plan_base<buffered_copy_plan<K>> {
  using arrays = typename K::arrays;

  void run(const arrays &a0) {
    const kernel_array<real> buf(
        kernel_new_array<real>(static_cast<std::size_t>(K::units) * nbuf * bufdist));
    const arrays b = K::buffer_arrays(buf.get(), lay);
    typename K::plan *const batch = cld.get(), *const copy = cldcpy.get();
    const typename K::steps s = step;
    arrays a = a0;
    for (int k = 0, q = vl / nbuf; k < q; ++k) {
      K::apply(batch, K::join(a, b));
      K::apply(copy, K::join(b, a));
      a = K::shift(a, s, 1);
    }
    // An empty rest is a nop plan.
    K::apply(cldrest.get(), a);
  }

  void print(printer *p) const override {
    p->print("(%s-%d%v/%d-%d%(%p%)%(%p%)%(%p%))", slv->adt->name, n, nbuf, vl, bufdist % n,
             static_cast<const plan *>(cld.get()), static_cast<const plan *>(cldcpy.get()),
             static_cast<const plan *>(cldrest.get()));
  }

  // Declared in waking order; destroyed rest, copy, batch.
  plan_handle<typename K::plan> cld;      // one batch, input to buffer
  plan_handle<typename K::plan> cldcpy;   // one batch, buffer to output
  plan_handle<typename K::plan> cldrest;  // the vectors after the last whole batch
  int n = 0, vl = 0, nbuf = 0, bufdist = 0;
  typename K::steps step{};  // how far one batch moves the arrays
  typename K::buffer_layout lay{};
  const buffered_copy_solver<K> *slv = nullptr;

 protected:
  void do_awake(int flag) override {
    plan_awake(cld.get(), flag);
    plan_awake(cldcpy.get(), flag);
    plan_awake(cldrest.get(), flag);
  }
};

template <class K>
struct buffered_copy_solver final : buffered_solver {
  using buffered_solver::buffered_solver;

  bool applicable(const typename K::problem *p, const planner *plnr) const {
    if (!buffered_applicable_basic<K>(this, p, plnr)) return 0;
    const tensor_dim &d = p->sz->dims[0];
    int vl, ivs, ovs;
    tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
    const int nbuf = buffered_nbuf(d.n, vl, this);
    if (!buffered_fits_int(d.n, nbuf, K::units, adt)) return 0;
    // Out of place the output stride must be poor: above one element.
    if (!K::in_place(p)) return d.os > K::units;
    // In place: one batch holding every vector reads all of the input before
    // it writes any.
    return p->vecsz->rnk == 0 || tensor_inplace_strides2(p->sz, p->vecsz) || nbuf == vl;
  }

  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    const typename K::problem *p = problem_of_kind<K>(p_);
    if (!p || !applicable(p, plnr)) return nullptr;
    using steps = typename K::steps;
    constexpr int u = K::units;

    const int n = tensor_size(p->sz);
    const int is = p->sz->dims[0].is, os = p->sz->dims[0].os;
    int vl, ivs, ovs;
    tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
    const int nbuf = buffered_nbuf(n, vl, this);
    const int bufdist = buffered_bufdist(n, vl, adt);
    const typename K::buffer_layout lay = K::buffer_layout_of(p);
    const typename K::arrays a = K::arrays_of(p);
    const steps batch{static_cast<std::ptrdiff_t>(ivs) * nbuf,
                      static_cast<std::ptrdiff_t>(ovs) * nbuf};
    const typename K::arrays marked = K::mark(a, batch);

    // Children are planned on memory of the alignment apply will use.
    kernel_array<real> buf(kernel_new_array<real>(static_cast<std::size_t>(u) * nbuf * bufdist));
    const typename K::arrays b = K::buffer_arrays(buf.get(), lay);
    plan_handle<typename K::plan> cld = plan_child_of_kind<K>(
        plnr, K::child(p, tensor_create_1d(n, is, u), tensor_create_1d(nbuf, ivs, u * bufdist),
                       K::join(marked, b), 0));
    if (!cld) return nullptr;
    plan_handle<typename K::plan> cldcpy = plan_child_of_kind<K>(
        plnr, K::child(p, tensor_create_0d(), tensor_create_2d(nbuf, u * bufdist, ovs, n, u, os),
                       K::join(b, marked), 0));
    buf.reset();
    if (!cldcpy) return nullptr;

    // The rest runs at exactly this offset: no marks.
    const int q = vl / nbuf;
    plan_handle<typename K::plan> cldrest = plan_child_of_kind<K>(
        plnr, K::child(p, tensor_copy(p->sz), tensor_create_1d(vl % nbuf, ivs, ovs),
                       K::shift(a, steps{ivs, ovs}, q * nbuf), 0));
    if (!cldrest) return nullptr;

    auto pln = plan_create<buffered_copy_plan<K>>();
    op_counts both;
    op_counts_add(&cld->ops, &cldcpy->ops, &both);
    op_counts_madd(q, &both, &cldrest->ops, &pln->ops);
    pln->cld = std::move(cld);
    pln->cldcpy = std::move(cldcpy);
    pln->cldrest = std::move(cldrest);
    pln->n = n;
    pln->vl = vl;
    pln->nbuf = nbuf;
    pln->bufdist = bufdist;
    pln->step = batch;
    pln->lay = lay;
    pln->slv = this;
    return pln;
  }
};

template <class K>
void buffered_copy_register(planner *plnr, const buffered_params *params) {
  solver_register(plnr, new buffered_copy_solver<K>(params));
}

}  // namespace VREK_NS

#endif
