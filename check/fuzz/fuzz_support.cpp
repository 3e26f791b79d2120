// The assertions of the harness and of the library as the fuzz targets need
// them.  Both replace the programs' own definitions at link time: the
// harness's is alone in korrin2/assert.cpp, the library's in
// kernel/assert.cpp.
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
