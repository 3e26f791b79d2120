// The threaded vector loop of kind K (dft-thr-vrank>=1 and its twins): one
// dimension of the loop tensor cut into as many blocks as there are
// threads, each block planned as a child of its own, for its own arrays,
// with the threads left over for it, and the blocks run at once, one per
// thread.  Registered once per entry of its sibling family {1, -1}.  K is a
// kind description (kernel/structural.h).
#ifndef VREK_THREADS_THR_VRANK_GEQ1_INL_H
#define VREK_THREADS_THR_VRANK_GEQ1_INL_H

#include <cstddef>

#include "kernel/structural.h"
#include "kernel/vrank_geq1-inl.h"
#include "threads/threads.h"

namespace VREK_NS {

// How a loop of n vectors is shared among nthr threads: parts blocks of
// block vectors (the last may be shorter), each child planned for
// child_nthr threads, so that nested threaded plans stay within nthr.
struct thr_loop_split {
  int block, parts, child_nthr;
};

inline thr_loop_split thr_loop_split_of(int n, int nthr) {
  auto ceil_div = [](int a, int b) { return a / b + (a % b != 0); };
  const int block = ceil_div(n, nthr);
  const int parts = ceil_div(n, block);
  return {block, parts, ceil_div(nthr, parts)};
}

template <class K>
struct thr_vrank_geq1_plan final : K::template plan_base<thr_vrank_geq1_plan<K>> {
  using arrays = typename K::arrays;
  using child_plan = typename K::plan;

  explicit thr_vrank_geq1_plan(int nparts)
      : children(kernel_new_array<child_plan *>(static_cast<std::size_t>(nparts))), parts(nparts) {
    for (int k = 0; k < parts; ++k) children[k] = nullptr;
  }
  // The children go in array order, the array after them.
  ~thr_vrank_geq1_plan() override {
    for (int k = 0; k < parts; ++k) plan_destroy(children[k]);
  }

  // What every block reads: the plan and the arrays of the call.
  struct work {
    const thr_vrank_geq1_plan *pln;
    arrays a;
  };

  static int worker(loop_chunk *c) {
    const work *w = static_cast<const work *>(c->data);
    const int k = c->thr_num;
    K::apply(w->pln->children[k], K::shift(w->a, w->pln->vs, std::ptrdiff_t{k} * w->pln->block));
    return 0;
  }

  void run(const arrays &a) {
    work w = {this, a};
    threads_run_loop(parts, parts, worker, &w);
  }

  // A child that is the same plan as the one before it or the one two
  // places before is printed once.
  void print(printer *p) const override {
    p->print("(%s-thr-vrank>=1-x%d/%d", K::name, parts, slv->preference);
    for (int k = 0; k < parts; ++k) {
      const plan *c = children[k];
      if (k >= 1 && c == children[k - 1]) continue;
      if (k >= 2 && c == children[k - 2]) continue;
      p->print("%(%p%)", c);
    }
    p->print(")");
  }

  kernel_array<child_plan *> children;  // one per block, in loop order
  int parts;
  int block = 0;           // vectors per block
  typename K::steps vs{};  // one step of the loop dimension
  const sibling_solver *slv = nullptr;

 protected:
  void do_awake(int flag) override {
    for (int k = 0; k < parts; ++k) plan_awake(children[k], flag);
  }
};

template <class K>
struct thr_vrank_geq1_solver final : sibling_solver {
  using sibling_solver::sibling_solver;

  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    const typename K::problem *p = problem_of_kind<K>(p_);
    if (!p || plnr->nthr <= 1) return nullptr;
    int vdim;
    if (!vrank_geq1_pick_dim<K>(this, p, plnr, &vdim)) return nullptr;

    const tensor_dim d = p->vecsz->dims[vdim];
    const thr_loop_split split = thr_loop_split_of(d.n, plnr->nthr);
    // The planner gives the thread count back once this solver returns.
    plnr->nthr = split.child_nthr;

    plan_handle<thr_vrank_geq1_plan<K>> pln(new thr_vrank_geq1_plan<K>(split.parts));
    pln->block = split.block;
    pln->vs = K::steps_of(p, d);
    pln->slv = this;

    // Each child runs at its own offset only: its pointers carry no marks
    // beyond the problem's.
    const tensor_ptr vecsz(tensor_copy(p->vecsz));
    const typename K::arrays a = K::arrays_of(p);
    for (int k = 0; k < split.parts; ++k) {
      const int start = k * split.block;
      vecsz->dims[vdim].n = k == split.parts - 1 ? d.n - start : split.block;
      pln->children[k] =
          plan_child_of_kind<K>(plnr, K::child(p, tensor_copy(p->sz), tensor_copy(vecsz.get()),
                                               K::shift(a, pln->vs, start), 0))
              .release();
      if (!pln->children[k]) return nullptr;
    }

    op_counts_zero(&pln->ops);
    pln->cost = 0.0;
    for (int k = 0; k < split.parts; ++k) {
      op_counts_add_to(&pln->children[k]->ops, &pln->ops);
      pln->cost += pln->children[k]->cost;
    }
    return pln;
  }
};

// Registers the family: preference 1 (id 0), then -1 (id 1).
template <class K>
void thr_vrank_geq1_register(planner *plnr) {
  static const int dims[] = {1, -1};
  sibling_solvers_register<thr_vrank_geq1_solver<K>>(plnr, dims);
}

}  // namespace VREK_NS

#endif
