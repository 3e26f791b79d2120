// Operations shared by many solvers: the dimension choice of the solver
// families registered once per preference (vector loops, threaded vector
// loops, rank-splitting), the awake and destroy steps of composite plans
// whose only state is one or two children, the prints the structural
// solvers of every kind share, and the batch rule of the buffered solvers.
#ifndef VREK_KERNEL_SOLVERS_COMMON_H
#define VREK_KERNEL_SOLVERS_COMMON_H

#include <cstddef>

#include "kernel/kernel.h"
#include "kernel/tensor.h"

namespace VREK_NS {

// A member of a family registered once per entry of sibling_dims, in array
// order (registration ids 0, 1, 2, ...).
struct sibling_solver : solver {
  sibling_solver(int pref, const int *dims, int n)
      : preference(pref), sibling_dims(dims), count(n) {}

  int preference;           // this member's dimension preference
  const int *sibling_dims;  // the family's preferences, shared constant data
  int count;                // entries of sibling_dims
};

// Picks a dimension of t for preference k: k > 0 the k-th usable dimension
// from the first, k < 0 the (-k)-th usable one from the last, k = 0 the
// dimension rank/2 - 1 (ranks of 2 and more only).  A dimension is usable
// when oop is nonzero or its strides are equal.  Refuses also when a
// sibling before k in sibling_dims would pick the same dimension, so of two
// siblings making the same choice only the earlier applies.
bool tensor_pick_dim(int k, const int *sibling_dims, int count, const tensor *t, int oop, int *dim);

// The loop dimension of a vector-loop solver.
bool vecsz_pick_dim(const sibling_solver *s, const tensor *vecsz, int oop, int *d);

// The split point of a rank-splitting solver: picked index + 1, accepted
// only when it is below the rank of sz.
bool sz_pick_split(const sibling_solver *s, const tensor *sz, int *split);

// Registers one member of a sibling family S per entry of dims.
template <class S, int N>
void sibling_solvers_register(planner *plnr, const int (&dims)[N]) {
  for (int i = 0; i < N; ++i) solver_register(plnr, new S(dims[i], dims, N));
}

// Awake and destroy of composite plans.  Two children wake first then
// second and are destroyed second then first; the handles are emptied.
inline void plan_awake_child(plan *child, int flag) { plan_awake(child, flag); }
inline void plan_awake_children2(plan *first, plan *second, int flag) {
  plan_awake(first, flag);
  plan_awake(second, flag);
}
template <class P>
void plan_destroy_child(plan_handle<P> &child) {
  child.reset();
}
template <class P1, class P2>
void plan_destroy_children2(plan_handle<P1> &first, plan_handle<P2> &second) {
  second.reset();
  first.reset();
}

// p with the marks it needs when advanced by multiples of s reals, for
// steps that need not fit an int (a batch of loop strides): the marks
// depend only on s modulo 16 reals.
inline real *misalign_mark_step(real *p, std::ptrdiff_t s) {
  return misalign_mark(p, static_cast<int>(s % 16));
}

// "(NAME(transform)(copy))" with the children on indented lines: the
// indirect plans of every kind.
void indirect_print(printer *p, const char *name, const plan *transform, const plan *copy);
// "(NAME-xVL)", the -xVL part only when vl > 1: the rank-0 copies.
void rank0_print(printer *p, const char *name, int vl);

// ---------------------------------------------------------------- buffered

// The constants of one buffered solver.
struct buffered_params {
  int max_batch;     ///< preferred number of vectors per batch
  int max_buffer;    ///< points above which the batch shrinks; largest n under CONSERVE_MEMORY
  int skew_modulus;  ///< the distance between buffered vectors is skew modulo this
  int skew;
  const char *name;  ///< printed name
};

// The largest buffer, 65536 bytes counted in reals.
constexpr int BUFFERED_MAX_BUFFER = 65536 / static_cast<int>(sizeof(real));

// Every buffered solver: the solver header and its parameters.
struct buffered_solver : solver {
  explicit buffered_solver(const buffered_params *p) : adt(p) {}
  const buffered_params *adt;
};

// Vectors per batch: max_batch, or max_buffer / n (at least 1) when
// max_batch vectors hold more than max_buffer points; then the first
// divisor of vl in [nbuf, 2 nbuf) below vl, else min(nbuf, vl).
int nbuf_compute(int n, int vl, int max_batch, int max_buffer);
int buffered_nbuf(int n, int vl, const buffered_solver *s);

// The distance between buffered vectors: n for a single vector, else the
// smallest value not below n that is congruent to skew modulo skew_modulus.
int buffered_bufdist(int n, int vl, const buffered_params *bp);

}  // namespace VREK_NS

#endif
