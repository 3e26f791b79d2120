#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>
#include <xmmintrin.h>

#include "threads/thread_os.h"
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

struct recorder {
  std::mutex mu;
  std::vector<seen_chunk> chunks;
  std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<int>> hits;
  explicit recorder(int n) : hits(static_cast<std::size_t>(n)) {}
};

int record_worker(loop_chunk *c) {
  recorder *r = static_cast<recorder *>(c->data);
  for (int i = c->min; i < c->max; ++i) r->hits[i]++;
  std::lock_guard<std::mutex> lock(r->mu);
  r->chunks.push_back({c->min, c->max, c->thr_num, std::this_thread::get_id() == r->caller});
  return 0;
}

std::vector<seen_chunk> sorted(std::vector<seen_chunk> v) {
  std::sort(v.begin(), v.end(),
            [](const seen_chunk &a, const seen_chunk &b) { return a.thr_num < b.thr_num; });
  return v;
}

void expect_each_index_once(recorder &r) {
  for (std::size_t i = 0; i < r.hits.size(); ++i) EXPECT_EQ(r.hits[i].load(), 1) << "index " << i;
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
  };
  for (auto &c : cases) {
    recorder r(c.loopmax);
    threads_run_loop(c.loopmax, c.nthr, record_worker, &r);
    EXPECT_EQ(sorted(r.chunks), c.want) << c.loopmax << " over " << c.nthr;
    expect_each_index_once(r);
  }
}

TEST(ThreadLoop, EveryIndexOnceForManyShapes) {
  for (int loopmax : {2, 3, 17, 100, 1001})
    for (int nthr : {2, 3, 7, 16, 2000}) {
      recorder r(loopmax);
      threads_run_loop(loopmax, nthr, record_worker, &r);
      expect_each_index_once(r);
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

TEST(ThreadLoop, NestedLoopsFromWorkers) {
  nest n{};
  threads_run_loop(6, 4, outer_worker, &n);
  for (auto &row : n.hits)
    for (auto &h : row) EXPECT_EQ(h.load(), 1);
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

}  // namespace

TEST(ThreadLoop, RefusedThreadsRunInTheCaller) {
  {
    start_override o(start_refused);
    recorder r(10);
    threads_run_loop(10, 4, record_worker, &r);
    expect_each_index_once(r);
    ASSERT_EQ(r.chunks.size(), 4u);
    for (const seen_chunk &c : r.chunks) EXPECT_TRUE(c.in_caller);
  }
  {
    start_override o(every_other_start_refused);
    recorder r(100);
    threads_run_loop(100, 9, record_worker, &r);
    expect_each_index_once(r);
    EXPECT_EQ(r.chunks.size(), 9u);
  }
}

namespace {

int read_csr(loop_chunk *c) {
  static_cast<unsigned *>(c->data)[c->thr_num] = _mm_getcsr();
  return 0;
}

}  // namespace

TEST(ThreadLoop, WorkersRunUnderTheCallersFloatingPointMode) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(saved | 0x8040);  // flush to zero, denormals are zero
  unsigned csr[2] = {0, 0};
  threads_run_loop(2, 2, read_csr, csr);
  _mm_setcsr(saved);
  EXPECT_EQ(csr[0], saved | 0x8040);
  EXPECT_EQ(csr[1], saved | 0x8040);
}
