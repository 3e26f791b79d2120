// Operations shared by many solvers: the dimension choice of the solver
// families registered once per preference (vector loops, threaded vector
// loops, rank-splitting), and the awake and destroy steps of composite plans
// whose only state is one or two children.
#ifndef VREK_KERNEL_SOLVERS_COMMON_H
#define VREK_KERNEL_SOLVERS_COMMON_H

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
// when oop is nonzero or its strides are equal.  Refuses (0) also when a
// sibling before k in sibling_dims would pick the same dimension, so of two
// siblings making the same choice only the earlier applies.
int tensor_pick_dim(int k, const int *sibling_dims, int count, const tensor *t,
                    int oop, int *dim);

// The loop dimension of a vector-loop solver.
int vecsz_pick_dim(const sibling_solver *s, const tensor *vecsz, int oop, int *d);

// The split point of a rank-splitting solver: picked index + 1, accepted
// only when it is below the rank of sz.
int sz_pick_split(const sibling_solver *s, const tensor *sz, int *split);

// Awake and destroy of composite plans.  Two children wake first then
// second and are destroyed second then first.
inline void plan_awake_child(plan *child, int flag) { plan_awake(child, flag); }
inline void plan_destroy_child(plan *child) { plan_destroy(child); }
inline void plan_awake_children2(plan *first, plan *second, int flag) {
  plan_awake(first, flag);
  plan_awake(second, flag);
}
inline void plan_destroy_children2(plan *first, plan *second) {
  plan_destroy(second);
  plan_destroy(first);
}

}  // namespace VREK_NS

#endif
