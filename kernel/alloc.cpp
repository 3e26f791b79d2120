#include <cstdlib>

#include "kernel/kernel.h"

namespace VREK_NS {

void *kernel_malloc(std::size_t n) {
  if (n == 0) n = 1;
#if VREK_SIMD
  void *p = nullptr;
  if (posix_memalign(&p, 16, n) != 0) p = nullptr;
#else
  void *p = std::malloc(n);
#endif
  // The text, module and line are fixed: callers match them.
  if (!p) assertion_failed("p", 384, "kernel/alloc");
  return p;
}

void kernel_free(void *p) { std::free(p); }

}  // namespace VREK_NS
