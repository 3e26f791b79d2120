// The teams: per thread an array of workers, used as a stack by the loops
// of that thread (a nested loop takes the workers above those of the loop
// around it).  Each worker has a mailbox that only its owner writes (the
// block, the number of blocks posted), a counter that only the worker
// writes (the number of blocks finished), and between them the number of
// blocks taken, which both sides advance by compare-and-swap: a block
// runs where it is taken, so an owner that finds its block not yet taken
// (the worker is asleep, not yet started or not scheduled) runs it itself
// rather than wait.  Both sides watch the other for a while before they
// sleep: a threaded plan's loops follow each other closely, and waking a
// sleeping thread costs more than the small blocks take (the sleeper's
// side tens of microseconds, the waker's several).  A watch spins only
// briefly and then gives the processor away between its looks, so that a
// watching thread leaves its processor to any other thread that needs it
// (the caller timing its next candidate, or a worker of that candidate).  A side that
// sleeps says so first, and the other side takes the mutex and signals
// only then.
#include "threads/thread_pool.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#include "kernel/platform.h"
#include "threads/thread_os.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace VREK_NS {

struct pool_worker {
  // Written by the owner.
  alignas(64) loop_worker fn = nullptr;
  loop_chunk *chunk = nullptr;
  unsigned fp_modes = 0;
  std::atomic<std::uint64_t> posted{0};
  std::atomic<bool> quit{false};
  std::atomic<bool> owner_sleeps{false};

  // Advanced from ticket - 1 to ticket by the side that runs the block.
  alignas(64) std::atomic<std::uint64_t> taken{0};

  // Written by the worker: on every block, and before it sleeps (apart, so
  // that the owner reads the flag from its own cache on every post).
  alignas(64) std::atomic<std::uint64_t> finished{0};
  alignas(64) std::atomic<bool> worker_sleeps{false};

  alignas(64) std::mutex mu;
  std::condition_variable wake;  // for the worker: posted advanced, or quit
  std::condition_variable done;  // for the owner: finished advanced
  os_thread thread;
};

namespace {

// How a worker that finished a block, and a loop whose blocks are still
// running, watch the other side before they sleep, in time-stamp counter
// ticks: they spin for the first `spin` ticks (some 20 us at the usual
// rates), which covers the gaps between the loops of one threaded apply
// and between the runs of a timing, then yield between looks up to `total`
// ticks (some 1 ms), which covers most gaps between the planner's timings
// of threaded candidates.  Spinning longer would take processors from
// other threads when there are more threads than processors; sleeping
// sooner makes the planner pay a wake-up on most threaded timings.
struct watch_ticks {
  std::uint64_t spin, total;
};
constexpr watch_ticks worker_watch = {50000, 2500000};
constexpr watch_ticks caller_watch = {50000, 2500000};

std::atomic<int> workers_alive{0};

int max_workers() {
  static const int max = [] {
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    return hw > 64 ? 4 * hw : 256;
  }();
  return max;
}

void cpu_relax() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

// Calls ready() until it holds or the watch has passed; its last answer.
template <typename F>
bool watch(F ready, watch_ticks ticks) {
  if (ready()) return true;
  const std::uint64_t start = cycle_counter_read();
  for (;;) {
    for (int i = 0; i < 16; ++i) {
      cpu_relax();
      if (ready()) return true;
    }
    const std::uint64_t waited = cycle_counter_read() - start;
    if (waited > ticks.total) return false;
    if (waited > ticks.spin) {
      std::this_thread::yield();
      if (ready()) return true;
    }
  }
}

// Waits on cv until ready(), announcing the sleep in flag first; the other
// side changes what ready() reads, then looks at the flag (both in the
// single total order of sequentially consistent operations), so one of the
// two always sees the other.
template <typename F>
void sleep_until(pool_worker *w, std::condition_variable &cv, std::atomic<bool> &flag, F ready) {
  flag.store(true);
  if (!ready()) {
    std::unique_lock<std::mutex> lk(w->mu);
    cv.wait(lk, ready);
  }
  flag.store(false, std::memory_order_relaxed);
}

void signal(pool_worker *w, std::condition_variable &cv, const std::atomic<bool> &flag) {
  if (flag.load()) {
    { std::lock_guard<std::mutex> lk(w->mu); }
    cv.notify_one();
  }
}

// Takes block `ticket` for the calling side; false when the other side has.
bool take(pool_worker *w, std::uint64_t ticket) {
  std::uint64_t before = ticket - 1;
  return w->taken.compare_exchange_strong(before, ticket);
}

void *worker_main(void *arg) {
  pool_worker *w = static_cast<pool_worker *>(arg);
  std::uint64_t seen = 0;  // blocks run here or taken by the owner
  for (;;) {
    auto called = [w, seen] { return w->posted.load() > seen || w->quit.load(); };
    if (!watch(called, worker_watch)) sleep_until(w, w->wake, w->worker_sleeps, called);
    if (w->posted.load() == seen) break;  // quit, with nothing posted
    ++seen;
    if (!take(w, seen)) continue;
    os_fp_modes_set(w->fp_modes);
    w->fn(w->chunk);
    w->finished.store(seen);
    signal(w, w->done, w->owner_sleeps);
  }
  return nullptr;
}

void end_worker(pool_worker *w) {
  w->quit.store(true);
  signal(w, w->wake, w->worker_sleeps);
  os_thread_join(&w->thread);
  delete w;
  workers_alive.fetch_sub(1, std::memory_order_relaxed);
}

// The workers a thread has started, in the order started; the first `busy`
// serve loops that are running now.  Teams live on the heap, in a list of
// all teams, so that what a child of fork forgets stays reachable.
struct team {
  pool_worker **workers = nullptr;
  int count = 0;
  int capacity = 0;
  int busy = 0;
  team *prev = nullptr, *next = nullptr;  // under teams_mu

  void release() {
    for (int i = count; i-- > 0;) end_worker(workers[i]);
    delete[] workers;
    workers = nullptr;
    count = capacity = busy = 0;
  }

  pool_worker *start_worker(loop_worker fn, loop_chunk *chunk, unsigned fp_modes) {
    if (workers_alive.fetch_add(1, std::memory_order_relaxed) >= max_workers()) {
      workers_alive.fetch_sub(1, std::memory_order_relaxed);
      return nullptr;
    }
    if (count == capacity) {
      const int grown = capacity ? 2 * capacity : 8;
      pool_worker **p = new pool_worker *[grown];
      for (int i = 0; i < count; ++i) p[i] = workers[i];
      delete[] workers;
      workers = p;
      capacity = grown;
    }
    // A new worker starts with its first block posted.
    pool_worker *w = new pool_worker;
    w->fn = fn;
    w->chunk = chunk;
    w->fp_modes = fp_modes;
    w->posted.store(1, std::memory_order_relaxed);
    if (!os_thread_start(&w->thread, worker_main, w)) {
      delete w;
      workers_alive.fetch_sub(1, std::memory_order_relaxed);
      return nullptr;
    }
    workers[count++] = w;
    return w;
  }
};

// Constant-initialised and never destroyed, so that threads ending while
// the process exits still find them.
std::mutex teams_mu;
team *teams = nullptr;      // every thread's team
team *forgotten = nullptr;  // teams of the parent, in a child of fork
thread_local team *my_team = nullptr;
pthread_key_t team_key;

void team_unlink_locked(team *t) {
  (t->prev ? t->prev->next : teams) = t->next;
  if (t->next) t->next->prev = t->prev;
}

// Ends a thread's team: when the thread ends, and for the thread that
// calls exit (whose key destructors do not run).
void team_end(void *arg) {
  team *t = static_cast<team *>(arg);
  my_team = nullptr;
  {
    std::lock_guard<std::mutex> lk(teams_mu);
    team_unlink_locked(t);
  }
  t->release();
  delete t;
}

void team_end_at_exit() {
  if (team *t = my_team) {
    pthread_setspecific(team_key, nullptr);
    team_end(t);
  }
}

// The records of a child of fork's forgotten workers hold mutexes and
// condition variables in the state the parent's threads left them, so
// they are never destroyed.
void before_fork() { teams_mu.lock(); }
void after_fork_parent() { teams_mu.unlock(); }
void after_fork_child() {
  if (teams) {
    team *last = teams;
    while (last->next) last = last->next;
    last->next = forgotten;
    if (forgotten) forgotten->prev = last;
    forgotten = teams;
    teams = nullptr;
  }
  my_team = nullptr;
  pthread_setspecific(team_key, nullptr);
  workers_alive.store(0, std::memory_order_relaxed);
  teams_mu.unlock();
}

int hooks_installed() {
  pthread_key_create(&team_key, team_end);
  pthread_atfork(before_fork, after_fork_parent, after_fork_child);
  std::atexit(team_end_at_exit);
  return 1;
}

// The calling thread's team, made at its first loop.
team *my_team_get() {
  if (team *t = my_team) return t;
  static const int hooked = hooks_installed();
  (void)hooked;
  team *t = new team;
  {
    std::lock_guard<std::mutex> lk(teams_mu);
    t->next = teams;
    if (teams) teams->prev = t;
    teams = t;
  }
  pthread_setspecific(team_key, t);
  my_team = t;
  return t;
}

}  // namespace

int thread_pool_start(pool_job *job, loop_worker fn, loop_chunk *chunk, unsigned fp_modes) {
  team &t = *my_team_get();
  if (t.busy < t.count) {
    pool_worker *w = t.workers[t.busy++];
    w->fn = fn;
    w->chunk = chunk;
    w->fp_modes = fp_modes;
    const std::uint64_t ticket = w->posted.load(std::memory_order_relaxed) + 1;
    w->posted.store(ticket);
    signal(w, w->wake, w->worker_sleeps);
    *job = {w, ticket, fn, chunk};
    return 1;
  }
  pool_worker *w = t.start_worker(fn, chunk, fp_modes);
  if (!w) return 0;
  ++t.busy;
  *job = {w, 1, fn, chunk};
  return 1;
}

void thread_pool_finish(const pool_job *job) {
  pool_worker *w = job->worker;
  const std::uint64_t ticket = job->ticket;
  auto ran = [w, ticket] { return w->finished.load() >= ticket; };
  if (ran()) return;
  if (take(w, ticket)) {
    job->fn(job->chunk);
    return;
  }
  if (!watch(ran, caller_watch)) sleep_until(w, w->done, w->owner_sleeps, ran);
}

void thread_pool_return(int n) {
  if (n) my_team->busy -= n;
}

void thread_pool_release() {
  if (team *t = my_team) {
    VREK_ASSERT(t->busy == 0);
    t->release();
  }
}

int thread_pool_workers() { return workers_alive.load(std::memory_order_relaxed); }

}  // namespace VREK_NS
