// The thread loop: the blocks but the last go to worker threads of the
// pool, the last runs in the calling thread, and the loop returns when all
// have run (in the calling thread too, those that no worker had begun by
// then).
#include "threads/threads.h"

#include "threads/thread_os.h"
#include "threads/thread_pool.h"

namespace VREK_NS {

namespace {

// ceil(a / b) for a >= 0, b > 0, without the overflow of (a + b - 1) / b.
int ceil_div(int a, int b) { return a / b + (a % b != 0); }

}  // namespace

void threads_run_loop(int loopmax, int nthr, loop_worker worker, void *data) {
  VREK_ASSERT(loopmax >= 0);
  VREK_ASSERT(nthr > 0);
  if (loopmax == 0) return;

  const int block = ceil_div(loopmax, nthr);
  const int parts = ceil_div(loopmax, block);

  if (parts <= 1) {
    loop_chunk c = {0, loopmax, 0, data};
    worker(&c);
    return;
  }

  // The records of a few blocks live on the stack; only many threads cost an
  // allocation.
  constexpr int local_parts = 32;
  loop_chunk local_chunks[local_parts];
  pool_job local_jobs[local_parts - 1];
  bool local_taken[local_parts - 1];
  const bool local = parts <= local_parts;
  loop_chunk *chunks = local ? local_chunks : kernel_new_array<loop_chunk>(parts);
  pool_job *jobs = local ? local_jobs : kernel_new_array<pool_job>(parts - 1);
  bool *taken = local ? local_taken : kernel_new_array<bool>(parts - 1);
  const unsigned modes = os_fp_modes_get();

  for (int i = 0; i < parts - 1; ++i) {
    chunks[i] = {i * block, (i + 1) * block, i, data};
    taken[i] = thread_pool_start(&jobs[i], worker, &chunks[i], modes) != 0;
  }
  // A block that no thread took runs here, once, after the others are on
  // their way.
  for (int i = 0; i < parts - 1; ++i)
    if (!taken[i]) worker(&chunks[i]);

  chunks[parts - 1] = {(parts - 1) * block, loopmax, parts - 1, data};
  worker(&chunks[parts - 1]);

  int ntaken = 0;
  for (int i = 0; i < parts - 1; ++i)
    if (taken[i]) thread_pool_finish(&jobs[i]), ++ntaken;
  thread_pool_return(ntaken);

  if (!local) {
    kernel_free(taken);
    kernel_free(jobs);
    kernel_free(chunks);
  }
}

}  // namespace VREK_NS
