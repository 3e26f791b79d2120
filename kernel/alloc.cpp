#include <cstdlib>

#include "kernel/kernel.h"

namespace VREK_NS {
namespace {

// The line that the assertion on a failed allocation reports.  Its text is
// fixed, module and line included, and callers match it; so this is not
// the line of the call in the source, and it must not follow that line
// when the file changes.
constexpr int allocation_assertion_line = 384;

}  // namespace

void *kernel_malloc(std::size_t n) {
  if (n == 0) n = 1;
#if VREK_SIMD
  void *p = nullptr;
  if (posix_memalign(&p, 16, n) != 0) p = nullptr;
#else
  void *p = std::malloc(n);
#endif
  if (!p) assertion_failed("p", allocation_assertion_line, "kernel/alloc");
  return p;
}

void kernel_free(void *p) { std::free(p); }

}  // namespace VREK_NS
