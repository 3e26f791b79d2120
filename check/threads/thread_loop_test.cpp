// The thread loop: where its blocks run, workers kept between loops and
// ended with their threads, refused and late workers, nested and concurrent
// loops, the caller's floating-point modes, exit and fork.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>
#include <xmmintrin.h>

#include "threads/thread_os.h"
#include "threads/thread_pool.h"
#include "threads/threads.h"

using namespace VREK_NS;

namespace {

struct seen_chunk {
  int min, max, thr_num;
  bool in_caller;
  bool operator==(const seen_chunk &o) const {
    return std::tie(min, max, thr_num, in_caller) == std::tie(o.min, o.max, o.thr_num, o.in_caller);
  }
};

// Records the blocks of a loop.  A loop's thread runs the blocks that no
// worker has begun by the time its own are done; a patient recorder makes
// the last block (the caller's own) wait until `patient` blocks were
// recorded on other threads, so that where the blocks run is fixed.
struct recorder {
  std::mutex mu;
  std::vector<seen_chunk> chunks;
  std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<int>> hits;
  int patient = 0;
  int last = -1;
  std::atomic<int> off_caller{0};
  explicit recorder(int n, int patient_for = 0, int last_block = -1)
      : hits(static_cast<std::size_t>(n)), patient(patient_for), last(last_block) {}
};

void wait_for(const std::atomic<int> &count, int n) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (count.load() < n && std::chrono::steady_clock::now() < end) std::this_thread::yield();
}

int record_worker(loop_chunk *c) {
  recorder *r = static_cast<recorder *>(c->data);
  const bool in_caller = std::this_thread::get_id() == r->caller;
  if (in_caller && c->thr_num == r->last) wait_for(r->off_caller, r->patient);
  for (int i = c->min; i < c->max && i < static_cast<int>(r->hits.size()); ++i) r->hits[i]++;
  std::lock_guard<std::mutex> lock(r->mu);
  r->chunks.push_back({c->min, c->max, c->thr_num, in_caller});
  if (!in_caller) r->off_caller++;
  return 0;
}

std::vector<seen_chunk> sorted(std::vector<seen_chunk> v) {
  std::sort(v.begin(), v.end(),
            [](const seen_chunk &a, const seen_chunk &b) { return a.thr_num < b.thr_num; });
  return v;
}

bool each_index_once(recorder &r) {
  for (std::size_t i = 0; i < r.hits.size(); ++i)
    if (r.hits[i].load() != 1) return false;
  return true;
}

}  // namespace

TEST(ThreadLoop, BlocksAndWhereTheyRun) {
  struct {
    int loopmax, nthr;
    std::vector<seen_chunk> want;
  } cases[] = {
      {10, 4, {{0, 3, 0, false}, {3, 6, 1, false}, {6, 9, 2, false}, {9, 10, 3, true}}},
      {10, 3, {{0, 4, 0, false}, {4, 8, 1, false}, {8, 10, 2, true}}},
      {5, 4, {{0, 2, 0, false}, {2, 4, 1, false}, {4, 5, 2, true}}},
      {1, 8, {{0, 1, 0, true}}},
      {7, 1, {{0, 7, 0, true}}},
      {0, 4, {}},
      // Thread counts near the int range must not overflow the block size.
      {3, INT_MAX, {{0, 1, 0, false}, {1, 2, 1, false}, {2, 3, 2, true}}},
      {INT_MAX, 2, {{0, 1 << 30, 0, false}, {1 << 30, INT_MAX, 1, true}}},
  };
  for (auto &c : cases) {
    const int on_workers = static_cast<int>(c.want.size()) - 1;
    recorder r(c.loopmax > 1000 ? 0 : c.loopmax, on_workers, on_workers);
    threads_run_loop(c.loopmax, c.nthr, record_worker, &r);
    EXPECT_EQ(sorted(r.chunks), c.want) << c.loopmax << " over " << c.nthr;
    EXPECT_TRUE(each_index_once(r)) << c.loopmax << " over " << c.nthr;
  }
}

TEST(ThreadLoop, EveryIndexOnceForManyShapes) {
  for (int loopmax : {2, 3, 17, 100, 1001})
    for (int nthr : {2, 3, 7, 16, 2000}) {
      recorder r(loopmax);
      threads_run_loop(loopmax, nthr, record_worker, &r);
      EXPECT_TRUE(each_index_once(r)) << loopmax << " over " << nthr;
      // Only the last block may be shorter than the others.
      auto v = sorted(r.chunks);
      for (std::size_t i = 0; i + 1 < v.size(); ++i)
        EXPECT_EQ(v[i].max - v[i].min, v[0].max - v[0].min);
    }
}

namespace {

struct nest {
  std::atomic<int> hits[6][5];
};

int inner_worker(loop_chunk *c) {
  auto *row = static_cast<std::atomic<int> *>(c->data);
  for (int i = c->min; i < c->max; ++i) row[i]++;
  return 0;
}

int outer_worker(loop_chunk *c) {
  nest *n = static_cast<nest *>(c->data);
  for (int i = c->min; i < c->max; ++i) threads_run_loop(5, 3, inner_worker, n->hits[i]);
  return 0;
}

}  // namespace

// The outer blocks run on workers and in the caller; each runs loops of its
// own, on workers of its thread.
TEST(ThreadLoop, NestedLoopsFromWorkers) {
  for (int round = 0; round < 3; ++round) {
    nest n{};
    threads_run_loop(6, 4, outer_worker, &n);
    for (auto &row : n.hits)
      for (auto &h : row) EXPECT_EQ(h.load(), 1);
  }
}

// Workers stay for the next loop and end when released.
TEST(ThreadLoop, WorkersAreKeptBetweenLoops) {
  thread_pool_release();
  EXPECT_EQ(thread_pool_workers(), 0);
  recorder a(10);
  threads_run_loop(10, 4, record_worker, &a);
  EXPECT_EQ(thread_pool_workers(), 3);
  recorder b(10);
  threads_run_loop(10, 4, record_worker, &b);
  EXPECT_EQ(thread_pool_workers(), 3);
  recorder c(10);
  threads_run_loop(10, 2, record_worker, &c);
  recorder d(40);
  threads_run_loop(40, 6, record_worker, &d);
  EXPECT_EQ(thread_pool_workers(), 5);
  EXPECT_TRUE(each_index_once(a) && each_index_once(b) && each_index_once(c) && each_index_once(d));
  thread_pool_release();
  EXPECT_EQ(thread_pool_workers(), 0);
}

// A thread's workers, and the workers of loops nested in their blocks, end
// with it.
TEST(ThreadLoop, WorkersEndWithTheirThread) {
  thread_pool_release();
  std::thread t([] {
    nest n{};
    threads_run_loop(6, 4, outer_worker, &n);
    EXPECT_GT(thread_pool_workers(), 3);
  });
  t.join();
  EXPECT_EQ(thread_pool_workers(), 0);
  nest n{};
  threads_run_loop(6, 4, outer_worker, &n);
  thread_pool_release();
  EXPECT_EQ(thread_pool_workers(), 0);
}

namespace {

int start_refused(os_thread *, os_thread_routine, void *) { return 0; }

int every_other_start_refused(os_thread *t, os_thread_routine f, void *arg) {
  static int calls = 0;
  return (calls++ % 2) ? os_thread_start_default(t, f, arg) : 0;
}

struct start_override {
  explicit start_override(os_thread_start_fn f) { os_thread_start = f; }
  ~start_override() { os_thread_start = os_thread_start_default; }
};

int off_caller(const recorder &r) {
  return static_cast<int>(std::count_if(r.chunks.begin(), r.chunks.end(),
                                        [](const seen_chunk &c) { return !c.in_caller; }));
}

}  // namespace

TEST(ThreadLoop, RefusedThreadsRunInTheCaller) {
  thread_pool_release();
  {
    start_override o(start_refused);
    recorder r(10);
    threads_run_loop(10, 4, record_worker, &r);
    EXPECT_TRUE(each_index_once(r));
    ASSERT_EQ(r.chunks.size(), 4u);
    EXPECT_EQ(off_caller(r), 0);
  }
  {
    start_override o(every_other_start_refused);
    recorder r(100, 4, 8);
    threads_run_loop(100, 9, record_worker, &r);
    EXPECT_TRUE(each_index_once(r));
    EXPECT_EQ(r.chunks.size(), 9u);
    EXPECT_EQ(off_caller(r), 4);
  }
  thread_pool_release();
  // One worker kept from an earlier loop takes a block; the blocks that
  // would need new threads stay in the caller.
  recorder first(2);
  threads_run_loop(2, 2, record_worker, &first);
  {
    start_override o(start_refused);
    recorder r(10, 1, 3);
    threads_run_loop(10, 4, record_worker, &r);
    EXPECT_TRUE(each_index_once(r));
    EXPECT_EQ(off_caller(r), 1);
  }
  thread_pool_release();
}

namespace {

// Threads that start but begin their routine only once the gate opens.
std::atomic<bool> gate{false};

struct held_routine {
  os_thread_routine f;
  void *arg;
};

void *behind_gate(void *p) {
  const held_routine h = *static_cast<held_routine *>(p);
  delete static_cast<held_routine *>(p);
  while (!gate.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return h.f(h.arg);
}

int start_behind_gate(os_thread *t, os_thread_routine f, void *arg) {
  held_routine *h = new held_routine{f, arg};
  if (os_thread_start_default(t, behind_gate, h)) return 1;
  delete h;
  return 0;
}

}  // namespace

// A loop does not wait for workers that have not begun its blocks: it runs
// them itself, and the workers, once running, leave them alone.
TEST(ThreadLoop, BlocksNoWorkerBeganRunInTheCaller) {
  thread_pool_release();
  gate = false;
  {
    start_override o(start_behind_gate);
    recorder r(10);
    threads_run_loop(10, 4, record_worker, &r);
    EXPECT_TRUE(each_index_once(r));
    EXPECT_EQ(off_caller(r), 0);
    EXPECT_EQ(thread_pool_workers(), 3);
  }
  gate = true;
  recorder r(10, 3, 3);
  threads_run_loop(10, 4, record_worker, &r);
  EXPECT_TRUE(each_index_once(r));
  EXPECT_EQ(off_caller(r), 3);
  thread_pool_release();
}

namespace {

constexpr unsigned fp_flags = 0x3f;  // MXCSR exception flags, not modes

int read_csr(loop_chunk *c) {
  static_cast<unsigned *>(c->data)[c->thr_num] = _mm_getcsr() & ~fp_flags;
  return 0;
}

}  // namespace

// New workers and kept ones run each block under the modes of the loop's
// caller.
TEST(ThreadLoop, WorkersRunUnderTheCallersFloatingPointModes) {
  thread_pool_release();
  const unsigned saved = _mm_getcsr();
  const unsigned ftz_daz = 0x8040;
  for (unsigned modes : {(saved | ftz_daz) & ~fp_flags, (saved & ~ftz_daz) & ~fp_flags,
                         ((saved | ftz_daz) & ~fp_flags & ~0x6000u) | 0x2000u /* round down */}) {
    _mm_setcsr(modes);
    unsigned csr[3] = {0, 0, 0};
    threads_run_loop(3, 3, read_csr, csr);
    _mm_setcsr(saved);
    for (unsigned c : csr) EXPECT_EQ(c, modes);
  }
}

namespace {

struct concurrent_run {
  std::vector<std::atomic<int>> hits;
  explicit concurrent_run(int n) : hits(static_cast<std::size_t>(n)) {}
};

int count_worker(loop_chunk *c) {
  auto *r = static_cast<concurrent_run *>(c->data);
  for (int i = c->min; i < c->max; ++i) r->hits[i]++;
  return 0;
}

int nested_count_worker(loop_chunk *c) {
  auto *r = static_cast<concurrent_run *>(c->data);
  for (int i = c->min; i < c->max; ++i) {
    concurrent_run inner(7);
    threads_run_loop(7, 3, count_worker, &inner);
    int sum = 0;
    for (auto &h : inner.hits) sum += h.load() == 1;
    if (sum == 7) r->hits[i]++;
  }
  return 0;
}

}  // namespace

// Loops run at once from several threads, some nesting loops of their own:
// each thread's loops see every index once.
TEST(ThreadLoop, ConcurrentLoopsFromSeveralThreads) {
  constexpr int nthreads = 6, rounds = 40;
  std::atomic<int> bad{0};
  std::vector<std::thread> ts;
  for (int t = 0; t < nthreads; ++t)
    ts.emplace_back([t, &bad] {
      for (int round = 0; round < rounds; ++round) {
        const int n = 5 + (t * 7 + round) % 23;
        concurrent_run r(n);
        threads_run_loop(n, 2 + (t + round) % 4, (round % 3) ? count_worker : nested_count_worker,
                         &r);
        for (auto &h : r.hits) bad += h.load() != 1;
      }
    });
  for (auto &t : ts) t.join();
  EXPECT_EQ(bad.load(), 0);
}

namespace {

int fail_off_caller(loop_chunk *c) {
  if (c->thr_num == 0) VREK_ASSERT(c->min == 1);  // fails on a worker
  return 0;
}

int loop_sum(int n, int nthr) {
  concurrent_run r(n);
  threads_run_loop(n, nthr, count_worker, &r);
  int sum = 0;
  for (auto &h : r.hits) sum += h.load();
  return sum;
}

}  // namespace

// Kept workers, sleeping or still watching for work, neither hold the
// process at exit nor keep an assertion on a worker from ending it.
TEST(ThreadLoopDeathTest, ExitWithWorkersAlive) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        loop_sum(10, 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop_sum(10, 4);
        std::exit(loop_sum(12, 6) == 12 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        loop_sum(10, 4);
        threads_run_loop(4, 4, fail_off_caller, nullptr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "assertion failed: c->min == 1");
}

#if !defined(__SANITIZE_THREAD__)
// A child of fork has none of its parent's workers and starts its own.
TEST(ThreadLoop, LoopsInAForkedChild) {
  ASSERT_EQ(loop_sum(10, 4), 10);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(20);  // a child waiting on a worker that does not exist dies
    _exit(loop_sum(10, 4) == 10 && loop_sum(30, 8) == 30 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
#endif
