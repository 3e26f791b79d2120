// The module name an assertion prints: the source path without its
// extension.  Apart from assertion_failed, so that a program that replaces
// that (the fuzz targets) keeps this one.
#include <cstring>

#include "kernel/kernel.h"

namespace VREK_NS {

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
