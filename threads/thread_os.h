// A small layer over the operating system's threads: start one with default
// attributes, wait for it, and carry the floating-point modes of one thread
// over to another.  The thread pool is its only user.
#ifndef VREK_THREADS_THREAD_OS_H
#define VREK_THREADS_THREAD_OS_H

#include <pthread.h>

#include "kernel/precision.h"

namespace VREK_NS {

struct os_thread {
  pthread_t id;
};

using os_thread_routine = void *(*)(void *arg);

// Starts routine(arg) on a new thread; 1 on success, 0 when the system
// refuses (the thread then does not exist and must not be joined).
using os_thread_start_fn = int (*)(os_thread *t, os_thread_routine routine, void *arg);

// The start function in use.  It is a variable so that a test can stand in
// a start that fails; the library never changes it.
extern os_thread_start_fn os_thread_start;
int os_thread_start_default(os_thread *t, os_thread_routine routine, void *arg);

// Waits without time limit for a started thread to end.
void os_thread_join(os_thread *t);

// The calling thread's floating-point control modes (rounding,
// flush-to-zero, denormals-are-zero), without the exception flags.
unsigned os_fp_modes_get();
// Makes them the calling thread's modes.
void os_fp_modes_set(unsigned modes);

}  // namespace VREK_NS

#endif
