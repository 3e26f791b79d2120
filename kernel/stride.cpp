#include <cstdint>

#include "kernel/kernel.h"
#include "kernel/stride.h"

namespace VREK_NS {

stride_table stride_table_create(int n, int stride) {
  if (n <= 0) return kernel_new_array<int>(1);
  // The last entry must be an int: codelets index with these values.
  const std::int64_t last = static_cast<std::int64_t>(n - 1) * stride;
  VREK_ASSERT(last >= INT32_MIN && last <= INT32_MAX);
  stride_table t = kernel_new_array<int>(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) t[k] = k * stride;
  return t;
}

void stride_table_destroy(stride_table t) { kernel_free(t); }

}  // namespace VREK_NS
