// The floating-point modes of the harness, through the SSE control and
// status register where the processor has one.
#include "korrin2/bench.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace VREK_BENCH_NS {

void bench_set_flush_to_zero() {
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

}  // namespace VREK_BENCH_NS
