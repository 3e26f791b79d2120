// Stride tables: codelets receive a stride as an int array whose entry k is
// k times the stride, so that the kernels index without multiplying.
#ifndef VREK_KERNEL_STRIDE_H
#define VREK_KERNEL_STRIDE_H

#include "kernel/precision.h"

namespace VREK_NS {

using stride_table = int *;

// n entries 0, stride, 2 stride, ...; n <= 0 gives a minimal block.
stride_table stride_table_create(int n, int stride);
// Accepts null.
void stride_table_destroy(stride_table t);

}  // namespace VREK_NS

#endif
