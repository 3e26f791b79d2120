#include "threads/threads.h"

#include "threads/thread_os.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define VREK_HAVE_MXCSR 1
#else
#define VREK_HAVE_MXCSR 0
#endif

namespace VREK_NS {

namespace {

// What a started thread needs: its block, the worker, and the floating-point
// control word of the thread that started it.
struct thread_start {
  os_thread thread;
  loop_worker worker;
  loop_chunk *chunk;
  unsigned csr;
};

void *thread_trampoline(void *arg) {
  thread_start *s = static_cast<thread_start *>(arg);
#if VREK_HAVE_MXCSR
  // Run under the caller's rounding and flush-to-zero modes whatever the
  // runtime gives a new thread.
  _mm_setcsr(s->csr);
#endif
  s->worker(s->chunk);
  return nullptr;
}

}  // namespace

void threads_run_loop(int loopmax, int nthr, loop_worker worker, void *data) {
  if (loopmax == 0) return;
  VREK_ASSERT(nthr > 0);

  int block = (loopmax + nthr - 1) / nthr;
  int parts = (loopmax + block - 1) / block;

  if (parts <= 1) {
    loop_chunk c = {0, loopmax, 0, data};
    worker(&c);
    return;
  }

  // The records of a few blocks live on the stack; only many threads cost an
  // allocation.
  constexpr int local_parts = 32;
  loop_chunk local_chunks[local_parts];
  thread_start local_threads[local_parts - 1];
  bool local_started[local_parts - 1];
  const bool local = parts <= local_parts;
  loop_chunk *chunks = local ? local_chunks : kernel_new_array<loop_chunk>(parts);
  thread_start *threads = local ? local_threads : kernel_new_array<thread_start>(parts - 1);
  bool *started = local ? local_started : kernel_new_array<bool>(parts - 1);
  unsigned csr = 0;
#if VREK_HAVE_MXCSR
  csr = _mm_getcsr();
#endif

  for (int i = 0; i < parts - 1; ++i) {
    chunks[i] = {i * block, (i + 1) * block, i, data};
    thread_start *s = &threads[i];
    s->worker = worker;
    s->chunk = &chunks[i];
    s->csr = csr;
    started[i] = os_thread_start(&s->thread, thread_trampoline, s) != 0;
    // A block whose thread the system refuses runs here, once.
    if (!started[i]) worker(&chunks[i]);
  }

  chunks[parts - 1] = {(parts - 1) * block, loopmax, parts - 1, data};
  worker(&chunks[parts - 1]);

  for (int i = 0; i < parts - 1; ++i)
    if (started[i]) os_thread_join(&threads[i].thread);

  if (!local) {
    kernel_free(started);
    kernel_free(threads);
    kernel_free(chunks);
  }
}

}  // namespace VREK_NS
