// The thread layer on Linux: POSIX threads, and MXCSR for the modes of the
// SSE arithmetic every build runs on.
#include "threads/thread_os.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace VREK_NS {

int os_thread_start_default(os_thread *t, os_thread_routine routine, void *arg) {
  return pthread_create(&t->id, nullptr, routine, arg) == 0;
}

os_thread_start_fn os_thread_start = os_thread_start_default;

void os_thread_join(os_thread *t) { pthread_join(t->id, nullptr); }

#if defined(__SSE__)
// The low six bits of MXCSR are the sticky exception flags: they belong to
// the thread that raised them, not to its modes.
constexpr unsigned mxcsr_flags = 0x3f;

unsigned os_fp_modes_get() { return _mm_getcsr() & ~mxcsr_flags; }

void os_fp_modes_set(unsigned modes) {
  _mm_setcsr((_mm_getcsr() & mxcsr_flags) | (modes & ~mxcsr_flags));
}
#else
unsigned os_fp_modes_get() { return 0; }
void os_fp_modes_set(unsigned) {}
#endif

}  // namespace VREK_NS
