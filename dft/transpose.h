// The plans of the in-place complex transposes: a matrix whose elements
// are tuples of vl interleaved complex values, vl consecutive values s
// reals apart (a transposition of single values is the case vl = 1).  The
// way to transpose is chosen when planning: element swaps along the
// problem's own strides, the buffer method over the gcd of the sides, or
// cycle following.
#ifndef VREK_DFT_TRANSPOSE_H
#define VREK_DFT_TRANSPOSE_H

#include "dft/dft.h"

namespace VREK_NS {

// How the plan prints: "(dft-transpose-NxM)" for single values,
// "(dft-transpose-NxM-xVL)" for tuples.
enum class transpose_print { values, tuples };

// The plan transposing dimensions a and b of the in-place rank-0 problem
// p, whose elements are tuples of vl values s reals apart.  The caller has
// checked that a and b are transposable.
plan_ptr transpose_plan_create(const dft_problem *p, const tensor_dim *a, const tensor_dim *b,
                               int vl, int s, transpose_print how);

}  // namespace VREK_NS

#endif
