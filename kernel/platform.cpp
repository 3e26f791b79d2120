// The platform layer on Linux: the time-stamp counter through the compiler
// intrinsic, clock_gettime for the clocks, MXCSR for the denormal modes.
#include "kernel/platform.h"

#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define VREK_HAVE_TSC 1
#else
#define VREK_HAVE_TSC 0
#endif

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace VREK_NS {

uint64_t cycle_counter_read() {
#if VREK_HAVE_TSC
  return __rdtsc();
#else
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
  return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
#endif
}

double process_seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

void set_flush_to_zero() {
#if defined(__SSE__)
  constexpr unsigned flush_to_zero = 0x8000;
  unsigned csr = _mm_getcsr() | flush_to_zero;
#if defined(__x86_64__)
  // Every 64-bit processor has denormals-are-zero.
  constexpr unsigned denormals_are_zero = 0x0040;
  csr |= denormals_are_zero;
#endif
  _mm_setcsr(csr);
#endif
}

}  // namespace VREK_NS
