// The worker threads behind the thread loop.  Starting and joining a thread
// for every block costs tens of microseconds in the system, paid on every
// threaded apply and on every timing run of the planner; instead every
// thread that runs loops keeps a team of workers that it started and that
// serve only its own loops.  Concurrent loops of different threads thus
// share no worker, and a loop nested in a block (in a worker, or in the
// caller's own block) takes the next workers of its thread's team.  A block
// that its worker has not begun when the loop's own work is done runs in
// the loop's thread instead.
#ifndef VREK_THREADS_THREAD_POOL_H
#define VREK_THREADS_THREAD_POOL_H

#include <cstdint>

#include "threads/threads.h"

namespace VREK_NS {

struct pool_worker;

// A block handed to a worker: which worker, the number of the hand-over
// among that worker's blocks, and the block.
struct pool_job {
  pool_worker *worker;
  std::uint64_t ticket;
  loop_worker fn;
  loop_chunk *chunk;
};

// Runs fn(chunk) under the floating-point modes given on the next free
// worker of the calling thread's team, starting one if the team has none.
// 1 when the block was taken; 0 when it cannot be (the system refuses a
// thread, or the process has as many workers as it may), and the caller
// runs the block itself.  chunk must live until the wait returns.
int thread_pool_start(pool_job *job, loop_worker fn, loop_chunk *chunk, unsigned fp_modes);

// Returns when the block of a taken job has run: runs it in the calling
// thread if the worker has not begun it, else waits for the worker.  The
// thread that started a job finishes it, once.
void thread_pool_finish(const pool_job *job);

// Gives back the last n workers the calling thread took, once their jobs
// are finished.  A loop gives back all it took before it returns; loops
// nested in its blocks take workers above them meanwhile.
void thread_pool_return(int n);

// Ends and joins the calling thread's workers; a thread's team also ends
// when the thread does (for the main thread: at exit).  Only between
// loops.
void thread_pool_release();

// Workers alive in the process.
int thread_pool_workers();

}  // namespace VREK_NS

#endif
