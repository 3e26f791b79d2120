// The assertions of the harness and of the library as the fuzz targets need
// them.  Both replace the programs' own definitions at link time: the
// harness's is alone in korrin2/assert.cpp, the library's shares
// kernel/assert.cpp with the module helper, which is therefore given here
// as well.
#include "check/fuzz/fuzz_support.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/kernel.h"
#include "kernel/platform.h"
#include "korrin2/bench.h"

#if defined(__SANITIZE_ADDRESS__)
#define VREK_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VREK_FUZZ_LSAN 1
#endif
#endif
#ifdef VREK_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

// Every run computes with denormals flushed to zero, as bench does.
static const VREK_NS::flush_to_zero_at_startup fp_modes;

namespace VREK_BENCH_NS {

void bench_assertion_failed(const char *text, int line, const char *file) {
  throw fuzz_rejected{text, line, file};
}

}  // namespace VREK_BENCH_NS

namespace VREK_NS {

void assertion_failed(const char *text, int line, const char *file) {
  std::fflush(stdout);
  std::fprintf(stderr, "vrek: %s:%d: assertion failed: %s\n", file, line, text);
  std::fflush(stderr);
  std::abort();
}

const char *assertion_module(const char *file) {
  static thread_local char buf[256];
  const char *dot = std::strrchr(file, '.');
  std::size_t n = dot ? static_cast<std::size_t>(dot - file) : std::strlen(file);
  if (n >= sizeof buf) return file;
  std::memcpy(buf, file, n);
  buf[n] = 0;
  return buf;
}

}  // namespace VREK_NS

void fuzz_fail(const char *format, ...) {
  std::fflush(stdout);
  std::fputs("fuzz: ", stderr);
  va_list ap;
  va_start(ap, format);
  std::vfprintf(stderr, format, ap);
  va_end(ap);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::abort();
}

#ifdef VREK_FUZZ_LSAN
fuzz_leaks_ignored::fuzz_leaks_ignored() { __lsan_disable(); }
fuzz_leaks_ignored::~fuzz_leaks_ignored() { __lsan_enable(); }
#else
fuzz_leaks_ignored::fuzz_leaks_ignored() {}
fuzz_leaks_ignored::~fuzz_leaks_ignored() {}
#endif
