// Stride tables: codelets receive a stride as an int array whose entry k is
// k times the stride, so that the kernels index without multiplying.
#ifndef VREK_KERNEL_STRIDE_H
#define VREK_KERNEL_STRIDE_H

#include <memory>

#include "kernel/precision.h"

namespace VREK_NS {

using stride_table = int *;

// n entries 0, stride, 2 stride, ...; n <= 0 gives a minimal block.
stride_table stride_table_create(int n, int stride);
// Accepts null.
void stride_table_destroy(stride_table t);

// Owns a stride table.
struct stride_table_deleter {
  void operator()(int *t) const { stride_table_destroy(t); }
};
using stride_table_ptr = std::unique_ptr<int[], stride_table_deleter>;

}  // namespace VREK_NS

#endif
