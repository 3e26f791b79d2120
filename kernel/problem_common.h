// What the problem records of the transform kinds share: the pointers to
// one array that carry the marks of both sides, the signature word of a
// pointer difference and the zeroing walk over a tensor.
#ifndef VREK_KERNEL_PROBLEM_COMMON_H
#define VREK_KERNEL_PROBLEM_COMMON_H

#include <cstddef>
#include <cstdint>

#include "kernel/kernel.h"
#include "kernel/tensor.h"

namespace VREK_NS {

// When a and b denote the same array, both become their union of marks, so
// that the marks of both sides apply to it and an in-place problem
// compares equal pointers.
inline void misalign_join_same_array(real *&a, real *&b) {
  if (misalign_same_array(a, b)) a = b = misalign_mark_join(a, b);
}

// A pointer difference as the signature stores it: its low 32 bits.  Two
// blocks of the heap may lie further apart than an int reaches; a
// collision then costs plan quality only, as solvers check the problem
// they are given.
inline int pointer_diff_word(std::ptrdiff_t d) {
  return static_cast<int>(static_cast<uint32_t>(d));
}

// a[k] = 0 for each of the arrays and every input offset k of dims[0 ..
// rnk-1], the first dimension outermost; rank 0 zeroes offset 0.
template <class... A>
void zero_dims(const tensor_dim *dims, int rnk, A *...a) {
  if (rnk == 0) {
    ((*a = 0.0), ...);
    return;
  }
  const std::ptrdiff_t n = dims[0].n, is = dims[0].is;
  if (rnk == 1) {
    for (std::ptrdiff_t i = 0; i < n; ++i) ((a[i * is] = 0.0), ...);
    return;
  }
  for (std::ptrdiff_t i = 0; i < n; ++i) zero_dims(dims + 1, rnk - 1, (a + i * is)...);
}

// The same over a tensor; RNK_MINFTY zeroes nothing.
template <class... A>
void zero_tensor(const tensor *t, A *...a) {
  if (FINITE_RNK(t->rnk)) zero_dims(t->dims, t->rnk, a...);
}

}  // namespace VREK_NS

#endif
