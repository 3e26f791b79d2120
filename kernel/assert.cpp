#include <cstdio>
#include <cstdlib>
#include <cstring>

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

const char *assertion_module(const char *file) {
  // Module names are short; a longer path is printed as it is.
  static thread_local char buf[256];
  const char *dot = std::strrchr(file, '.');
  std::size_t n = dot ? static_cast<std::size_t>(dot - file) : std::strlen(file);
  if (n >= sizeof buf) return file;
  std::memcpy(buf, file, n);
  buf[n] = 0;
  return buf;
}

}  // namespace VREK_NS
