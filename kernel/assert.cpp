#include <cstdio>
#include <cstdlib>

#include "kernel/kernel.h"

namespace VREK_NS {

void assertion_failed(const char *text, int line, const char *file) {
  std::fflush(stdout);
  std::fprintf(stderr, "vrek: %s:%d: assertion failed: %s\n", file, line, text);
  std::fflush(stderr);
  // Leave at once: worker threads may still be running plans, and nothing the
  // process holds needs releasing.
  std::_Exit(1);
}

}  // namespace VREK_NS
