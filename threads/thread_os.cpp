#include "threads/thread_os.h"

namespace VREK_NS {

int os_thread_start_default(os_thread *t, os_thread_routine routine, void *arg) {
  return pthread_create(&t->id, nullptr, routine, arg) == 0;
}

os_thread_start_fn os_thread_start = os_thread_start_default;

void os_thread_join(os_thread *t) { pthread_join(t->id, nullptr); }

}  // namespace VREK_NS
