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

#include "check/kinds/complex_planner.h"
#include "codelet_tables.h"
#include "dft/solvers.h"
#include "dft/kind_desc.h"
#include "dft_codelets.h"
#include "rdft/rdft.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"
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

// ---- threaded plans run at once from several threads

namespace {

using namespace complex_planner;

// A complex planner configured with the threaded solvers, planning for
// four threads.
struct threaded_planner {
  planner *plnr;
  threaded_planner() {
    threads_hooks_set();
    plnr = complex_planner_create();
    threads_hooks_clear();
    threaded_solvers_register(plnr);
    plnr->nthr = 4;
  }
  ~threaded_planner() { planner_destroy(plnr); }
};

void apply(plan *pln, instance &inst) {
  static_cast<dft_plan *>(pln)->apply(inst.ri(), inst.ii(), inst.ro(), inst.io());
}

bool same_output(instance &a, instance &b) {
  const std::vector<real> &x = a.l.one_buffer ? a.in : a.out;
  const std::vector<real> &y = b.l.one_buffer ? b.in : b.out;
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(real)) == 0;
}

}  // namespace

// One plan applied at once to disjoint arrays from several threads, each
// apply itself running blocks on workers, gives the serial results bit for
// bit.
TEST(ThreadedPlans, OnePlanOnDisjointArraysAtOnce) {
  threaded_planner tp;
  instance proto(interleaved({{4096, 1, 1}}, {}, false));
  plan *pln = plan_instance(tp.plnr, proto, VREK_ESTIMATE);
  ASSERT_NE(pln, nullptr);
  ASSERT_NE(print_plan(pln).find("dft-dit-thr"), std::string::npos) << print_plan(pln);
  plan_awake(pln, 1);
  apply(pln, proto);
  EXPECT_LE(transform_error(proto, 16), accuracy_bound(4096));

  constexpr int nthreads = 4, rounds = 25;
  std::vector<std::unique_ptr<instance>> insts;
  for (int t = 0; t < nthreads; ++t)
    insts.push_back(std::make_unique<instance>(interleaved({{4096, 1, 1}}, {}, false)));
  std::vector<int> same(nthreads, 0);
  std::vector<std::thread> ts;
  for (int t = 0; t < nthreads; ++t)
    ts.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round) {
        insts[t]->refill();
        apply(pln, *insts[t]);
        same[t] += same_output(*insts[t], proto);
      }
    });
  for (auto &t : ts) t.join();
  for (int t = 0; t < nthreads; ++t) EXPECT_EQ(same[t], rounds) << "thread " << t;
  plan_awake(pln, 0);
  plan_destroy(pln);
}

// Several plans, one per thread, run at once.
TEST(ThreadedPlans, SeveralPlansAtOnce) {
  threaded_planner tp;
  const struct {
    const char *name;
    layout l;
  } cases[] = {
      {"4096", interleaved({{4096, 1, 1}}, {}, false)},
      {"in-place 8761", interleaved({{8761, 1, 1}}, {}, true)},
      {"960", interleaved({{960, 1, 1}}, {}, false)},
      {"64 x 100", interleaved({{64, 1, 1}}, {{100, 64, 64}}, false)},
      {"in-place 256 x 6", interleaved({{256, 1, 1}}, {{6, 256, 256}}, true)},
  };
  std::vector<std::unique_ptr<instance>> want, got;
  std::vector<plan *> plans;
  bool looped = false;
  for (auto &c : cases) {
    want.push_back(std::make_unique<instance>(c.l));
    got.push_back(std::make_unique<instance>(c.l));
    plans.push_back(plan_instance(tp.plnr, *want.back(), VREK_ESTIMATE));
    ASSERT_NE(plans.back(), nullptr) << c.name;
    looped |= print_plan(plans.back()).find("dft-thr-vrank>=1") != std::string::npos;
    plan_awake(plans.back(), 1);
    apply(plans.back(), *want.back());
    const int n = c.l.sz[0].n;
    EXPECT_LE(transform_error(*want.back(), 16), accuracy_bound(n)) << c.name;
  }
  EXPECT_TRUE(looped) << "a threaded loop among the plans";
  constexpr int rounds = 10;
  std::vector<int> same(plans.size(), 0);
  std::vector<std::thread> ts;
  for (std::size_t k = 0; k < plans.size(); ++k)
    ts.emplace_back([&, k] {
      for (int round = 0; round < rounds; ++round) {
        got[k]->refill();
        apply(plans[k], *got[k]);
        same[k] += same_output(*got[k], *want[k]);
      }
    });
  for (auto &t : ts) t.join();
  for (std::size_t k = 0; k < plans.size(); ++k) {
    EXPECT_EQ(same[k], rounds) << cases[k].name;
    plan_awake(plans[k], 0);
    plan_destroy(plans[k]);
  }
}

// ---- the threaded vector loop

namespace {

const solver_table_entry thr_loop_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_thr_vrank_geq1_register)),
    VREK_SOLVER_TABLE_END,
};

void register_as(planner *plnr, const char *name, solver *s) {
  plnr->cur_reg_nam = name;
  plnr->cur_reg_id = 0;
  solver_register(plnr, s);
  plnr->cur_reg_nam = nullptr;
}

// What a child of the loop was planned for: the loop length, the offset of
// its first array in reals, the planner's thread count.
struct planned_child {
  int vl;
  std::ptrdiff_t offset;
  int nthr;
  bool operator==(const planned_child &o) const {
    return std::tie(vl, offset, nthr) == std::tie(o.vl, o.offset, o.nthr);
  }
};

// The array of a kind's bundle on which the recording plans measure
// offsets.
real *first_array(const dft_kind_desc::arrays &a) { return a.ri; }
real *first_array(const rdft_kind_desc::arrays &a) { return a.I; }
real *first_array(const rdft2_kind_desc::arrays &a) { return a.r; }

// What the recording solver and its plans share with the test.
struct recording {
  int whole = 0, vs = 0;
  const real *base = nullptr;
  std::vector<planned_child> planned;
  std::mutex mu;
  std::vector<int> ran;
};

// Counts the vectors it runs, by their offsets.
template <class K>
struct recording_plan final : K::template plan_base<recording_plan<K>> {
  void run(const typename K::arrays &a) {
    std::lock_guard<std::mutex> lock(rec->mu);
    for (int v = 0; v < vl; ++v) rec->ran[ptr_diff_reals(first_array(a), rec->base) / rec->vs + v]++;
  }
  void print(printer *p) const override { p->print("(stub)"); }
  recording *rec = nullptr;
  int vl = 0;
};

// Plans the loops of kind K shorter than the whole (the blocks of the loop
// under test, and of the loops the search nests in them), recording what
// they were planned for.
template <class K>
struct recording_solver final : solver {
  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    const typename K::problem *p = problem_of_kind<K>(p_);
    if (!p) return nullptr;
    const int vl = p->vecsz->rnk == 0 ? 1 : p->vecsz->dims[0].n;
    if (p->vecsz->rnk > 1 || vl >= rec->whole) return nullptr;
    rec->planned.push_back({vl, ptr_diff_reals(first_array(K::arrays_of(p)), rec->base), plnr->nthr});
    recording_plan<K> *pln = new recording_plan<K>;
    pln->rec = rec;
    pln->vl = vl;
    return plan_ptr(pln);
  }
  recording *rec = nullptr;
};

// The threaded loop of each kind, and a problem of the kind of 16 points
// over a loop of n vectors is reals apart, from the arrays in and out.
template <class K>
struct loop_kind;
template <>
struct loop_kind<dft_kind_desc> {
  static void register_loop(planner *plnr) { solver_table_exec(thr_loop_table, plnr); }
  static problem *create(int n, int is, real *in, real *out) {
    return dft_problem_create_consuming(tensor_ptr(tensor_create_1d(16, 2, 2)),
                                        tensor_ptr(tensor_create_1d(n, is, is)), in, in + 1, out, out + 1)
        .release();
  }
};
template <>
struct loop_kind<rdft_kind_desc> {
  static void register_loop(planner *plnr) {
    static const solver_table_entry table[] = {
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_thr_vrank_geq1_register)),
        VREK_SOLVER_TABLE_END,
    };
    solver_table_exec(table, plnr);
  }
  static problem *create(int n, int is, real *in, real *out) {
    return rdft_problem_create_1_consuming(tensor_ptr(tensor_create_1d(16, 1, 1)),
                                           tensor_ptr(tensor_create_1d(n, is, is)), in, out, R2HC)
        .release();
  }
};
template <>
struct loop_kind<rdft2_kind_desc> {
  static void register_loop(planner *plnr) {
    static const solver_table_entry table[] = {
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_thr_vrank_geq1_register)),
        VREK_SOLVER_TABLE_END,
    };
    solver_table_exec(table, plnr);
  }
  static problem *create(int n, int is, real *in, real *out) {
    return rdft2_problem_create_consuming(tensor_ptr(tensor_create_1d(16, 1, 2)),
                                          tensor_ptr(tensor_create_1d(n, is, is)), in, out, out + 1, R2HC)
        .release();
  }
};

template <class K>
class ThreadedLoop : public ::testing::Test {};
using loop_kinds = ::testing::Types<dft_kind_desc, rdft_kind_desc, rdft2_kind_desc>;
struct loop_kind_names {
  template <class K>
  static std::string GetName(int) {
    return K::name;
  }
};
TYPED_TEST_SUITE(ThreadedLoop, loop_kinds, loop_kind_names);

}  // namespace

// The loop cuts its dimension into ceil(n / T) vectors a block and plans
// each block with the threads left over for it; the planner's count is
// the caller's again afterwards, and every vector runs once.
TYPED_TEST(ThreadedLoop, HandsBlocksAndThreadsToItsChildren) {
  using K = TypeParam;
  struct {
    int n, nthr;
    std::vector<int> blocks;
    int child_nthr;
    int parts;
  } cases[] = {
      {10, 4, {3, 3, 3, 1}, 1, 4},
      {3, 8, {1, 1, 1}, 3, 3},
      {8, 3, {3, 3, 2}, 1, 3},
      {5, 4, {2, 2, 1}, 2, 3},
      {2, INT_MAX, {1, 1}, INT_MAX / 2 + 1, 2},
  };
  for (auto &c : cases) {
    const int is = 40;  // reals from one vector to the next
    std::vector<real> in(static_cast<std::size_t>(c.n * is), 0), out(in.size(), 0);
    recording rec;
    rec.whole = c.n;
    rec.vs = is;
    rec.base = in.data();
    rec.ran.assign(static_cast<std::size_t>(c.n), 0);
    recording_solver<K> *stub = new recording_solver<K>;
    stub->rec = &rec;

    // The stub comes first, so that it wins the ties with a loop nested in
    // a block and every block is its plan.
    planner *plnr = planner_create();
    register_as(plnr, "test_stub", stub);
    loop_kind<K>::register_loop(plnr);
    planner_map_flags(plnr, VREK_ESTIMATE);
    plnr->nthr = c.nthr;
    problem *p = loop_kind<K>::create(c.n, is, in.data(), out.data());
    plan *pln = planner_make_plan(plnr, p).release();
    ASSERT_NE(pln, nullptr) << c.n << " over " << c.nthr;
    EXPECT_EQ(plnr->nthr, c.nthr);
    const std::string head = "(" + std::string(K::name) + "-thr-vrank>=1-x" + std::to_string(c.parts) + "/1";
    EXPECT_EQ(print_plan(pln).rfind(head, 0), 0u) << print_plan(pln);

    // The children of the loop under test, in the order planned, without
    // the blocks of the loops tried inside them.
    std::vector<planned_child> want, children;
    int start = 0;
    for (int b : c.blocks) {
      want.push_back({b, static_cast<std::ptrdiff_t>(start) * is, c.child_nthr});
      start += b;
    }
    for (const planned_child &pc : rec.planned)
      if (pc.nthr == c.child_nthr) children.push_back(pc);
    EXPECT_EQ(children, want) << c.n << " over " << c.nthr;

    plan_awake(pln, 1);
    pln->solve(p);
    plan_awake(pln, 0);
    EXPECT_EQ(rec.ran, std::vector<int>(static_cast<std::size_t>(c.n), 1)) << c.n << " over " << c.nthr;

    plan_destroy(pln);
    problem_destroy(p);
    planner_destroy(plnr);
  }
}

TEST(ThreadedDftLoop, RefusesOneThreadAndLoopsItCannotCut) {
  planner *plnr = planner_create();
  solver_table_exec(thr_loop_table, plnr);
  register_as(plnr, "test_naive", new naive_solver);
  const solver *first = find_solver(plnr, VREK_XSTR(dft_thr_vrank_geq1_register), 0);
  const solver *second = find_solver(plnr, VREK_XSTR(dft_thr_vrank_geq1_register), 1);
  struct {
    const char *why;
    layout l;
    int nthr;
    unsigned flags;
    bool first, second;
  } cases[] = {
      {"one thread", interleaved({{8, 1, 1}}, {{4, 8, 8}}, false), 1, 0, false, false},
      {"no loop", interleaved({{8, 1, 1}}, {}, false), 4, 0, false, false},
      {"one loop: the second sibling picks it too", interleaved({{8, 1, 1}}, {{4, 8, 8}}, false), 4, 0,
       true, false},
      {"two loops", interleaved({{8, 1, 1}}, {{4, 8, 8}, {3, 40, 40}}, false), 4, 0, true, true},
      {"in place needs equal strides", interleaved({{8, 1, 1}}, {{4, 8, 16}}, true), 4, 0, false, false},
      {"first dimension only", interleaved({{8, 1, 1}}, {{4, 8, 8}, {3, 40, 40}}, false), 4,
       FIRST_VECTOR_DIM_ONLY, true, false},
      {"no pruning rule", interleaved({{8, 1, 1}}, {{4, 8, 8}}, false), 4, PRUNE_POOR | PRUNE_UNTHREADED,
       true, false},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    problem *p = inst.make_problem();
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | c.flags);
    bool got[2];
    int k = 0;
    for (const solver *s : {first, second}) {
      plnr->nthr = c.nthr;
      plan *pln = s->make_plan(p, plnr).release();
      got[k++] = pln != nullptr;
      if (pln) {
        run(pln, inst);
        EXPECT_LE(inst.error(), tolerance()) << c.why;
        inst.refill();
      }
      plan_destroy(pln);
    }
    EXPECT_EQ(got[0], c.first) << c.why;
    EXPECT_EQ(got[1], c.second) << c.why;
    problem_destroy(p);
  }
  planner_destroy(plnr);
}

namespace {

// The output of a plan made by solver (name, id) with the planner's thread
// count set to nthr, applied to a fresh instance of the layout.
std::vector<real> output_of(planner *plnr, const char *name, int id, int nthr, const layout &l,
                            std::string *printed) {
  instance inst(l);
  problem *p = inst.make_problem();
  plnr->planner_flags = ESTIMATE;
  plnr->problem_flags = 0;
  plnr->nthr = nthr;
  const solver *s = find_solver(plnr, name, id);
  plan *pln = s ? s->make_plan(p, plnr).release() : nullptr;
  problem_destroy(p);
  if (!pln) return {};
  *printed = print_plan(pln);
  run(pln, inst);
  plan_destroy(pln);
  return inst.l.one_buffer ? inst.in : inst.out;
}

}  // namespace

// A threaded step and its serial twin do the same arithmetic on the same
// data: their outputs agree bit for bit.
TEST(ThreadedSteps, MatchTheirSerialTwinsBitForBit) {
  static const solver_table_entry table[] = {
      VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_vrank_geq1_register)),
      VREK_SOLVER_TABLE_ENTRY(VREK_X(codelet_m1_64)),
      VREK_SOLVER_TABLE_ENTRY(VREK_X(codelet_t1_4)),
      VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_thr_vrank_geq1_register)),
      VREK_SOLVER_TABLE_END,
  };
  threads_hooks_set();
  planner *plnr = planner_create();
  solver_table_exec(table, plnr);
  threads_hooks_clear();
  const std::string loop = VREK_XSTR(dft_vrank_geq1_register), thr_loop = VREK_XSTR(dft_thr_vrank_geq1_register),
                    t1_4 = VREK_XSTR(codelet_t1_4);
  struct {
    const char *serial_name, *threaded_name;
    int serial_id, threaded_id;
    layout l;
    const char *threaded_head;
  } cases[] = {
      {t1_4.c_str(), t1_4.c_str(), 0, 2, interleaved({{256, 1, 1}}, {}, false), "(dft-dit-thr-4/6"},
      {t1_4.c_str(), t1_4.c_str(), 0, 2, interleaved({{256, 3, 1}}, {}, false), "(dft-dit-thr-4/6"},
      {loop.c_str(), thr_loop.c_str(), 0, 0, interleaved({{64, 1, 1}}, {{10, 64, 64}}, false),
       "(dft-thr-vrank>=1-x4/1"},
      {loop.c_str(), thr_loop.c_str(), 1, 1, interleaved({{64, 1, 1}}, {{3, 64, 64}, {5, 200, 200}}, false),
       "(dft-thr-vrank>=1-x3/-1"},
  };
  for (auto &c : cases) {
    std::string serial_print, threaded_print;
    const std::vector<real> serial = output_of(plnr, c.serial_name, c.serial_id, 1, c.l, &serial_print);
    const std::vector<real> threaded = output_of(plnr, c.threaded_name, c.threaded_id, 4, c.l, &threaded_print);
    ASSERT_FALSE(serial.empty()) << c.threaded_head;
    ASSERT_FALSE(threaded.empty()) << c.threaded_head;
    EXPECT_EQ(threaded_print.rfind(c.threaded_head, 0), 0u) << threaded_print;
    EXPECT_EQ(std::memcmp(serial.data(), threaded.data(), serial.size() * sizeof(real)), 0)
        << serial_print << "\n" << threaded_print;
  }
  planner_destroy(plnr);
}

// ---- the threaded halfcomplex steps

namespace {

// A planner with the real-data solvers and the threads hooks.
struct halfcomplex_planner {
  planner *plnr;
  halfcomplex_planner() {
    threads_hooks_set();
    plnr = planner_create();
    rdft_solvers_register(plnr);
    threads_hooks_clear();
  }
  ~halfcomplex_planner() { planner_destroy(plnr); }

  // The plan of solver (codelet, id) for a real transform of kind k and
  // size n with unit strides (in place or not, with a loop of vl), or null.
  plan *make(const char *codelet, int id, int nthr, unsigned pflags, unsigned problem_flags, rdft_kind k,
             int n, int vl, bool in_place, std::vector<real> *in, std::vector<real> *out) {
    in->assign(static_cast<std::size_t>(n * vl), 0);
    out->assign(in->size(), std::numeric_limits<real>::quiet_NaN());
    for (std::size_t i = 0; i < in->size(); ++i) (*in)[i] = static_cast<real>(std::sin(0.37 * i + 0.1));
    real *O = in_place ? in->data() : out->data();
    const tensor_ptr sz(tensor_create_1d(n, 1, 1)), vecsz(tensor_create_1d(vl, n, n));
    problem_ptr p(rdft_problem_create_1(sz.get(), vecsz.get(), in->data(), O, k));
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = problem_flags;
    plnr->nthr = nthr;
    const solver *s = find_solver(plnr, (std::string(VREK_XSTR(codelet_)) + codelet).c_str(), id);
    plan *pln = s ? s->make_plan(p.get(), plnr).release() : nullptr;
    if (pln) {
      plan_awake(pln, 1);
      pln->solve(p.get());
      plan_awake(pln, 0);
    }
    return pln;
  }
};

}  // namespace

// The threaded steps run the same codelet calls on the same columns as
// their serial twins, only cut into blocks: the outputs agree bit for bit.
TEST(ThreadedSteps, HalfcomplexStepsMatchTheirSerialTwinsBitForBit) {
  halfcomplex_planner hp;
  // (Without the real-data structural solvers the children can be planned
  // out of place only, and with a size of a codelet in the columns.)
  struct {
    const char *codelet;
    rdft_kind kind;
    int n;
    const char *head;
  } cases[] = {
      {"hf_4", R2HC, 256, "(rdft-dit-thr-4/"},
      {"hf_8", R2HC, 8 * 16, "(rdft-dit-thr-8/"},
      {"hf2_8", R2HC, 512, "(rdft-dit-thr-8/"},
      {"hb_4", HC2R, 256, "(rdft-dif-thr-4/"},
      {"hb_8", HC2R, 8 * 32, "(rdft-dif-thr-8/"},
  };
  for (auto &c : cases) {
    std::vector<real> in1, out1, in2, out2;
    plan *serial = hp.make(c.codelet, 0, 1, 0, DESTROY_INPUT, c.kind, c.n, 1, false, &in1, &out1);
    plan *threaded = hp.make(c.codelet, 2, 4, 0, DESTROY_INPUT, c.kind, c.n, 1, false, &in2, &out2);
    ASSERT_NE(serial, nullptr) << c.codelet << " " << c.n;
    ASSERT_NE(threaded, nullptr) << c.codelet << " " << c.n;
    EXPECT_EQ(print_plan(threaded).rfind(c.head, 0), 0u) << print_plan(threaded);
    EXPECT_EQ(std::memcmp(out1.data(), out2.data(), out1.size() * sizeof(real)), 0)
        << print_plan(serial) << "\n" << print_plan(threaded);
    plan_destroy(serial);
    plan_destroy(threaded);
  }
}

TEST(ThreadedSteps, HalfcomplexRefusals) {
  halfcomplex_planner hp;
  struct {
    const char *why;
    const char *codelet;
    int nthr;
    unsigned pflags, problem_flags;
    rdft_kind kind;
    int n, vl;
    bool in_place, applies;
  } cases[] = {
      {"forward", "hf_4", 2, 0, 0, R2HC, 64, 1, false, true},
      {"one thread", "hf_4", 1, 0, 0, R2HC, 64, 1, false, false},
      {"a loop", "hf_4", 4, 0, 0, R2HC, 64, 3, false, false},
      {"backward kind only", "hf_4", 4, 0, 0, HC2R, 64, 1, false, false},
      {"poor split", "hf_4", 4, PRUNE_POOR, 0, R2HC, 16, 1, false, false},
      {"no unthreaded rule", "hf_4", 4, PRUNE_POOR | PRUNE_UNTHREADED | CT_NO_VECTOR_LOOP, 0, R2HC, 64, 1,
       false, true},
      {"backward out of place keeps its input", "hb_4", 4, 0, 0, HC2R, 64, 1, false, false},
      {"backward out of place may destroy it", "hb_4", 4, 0, DESTROY_INPUT, HC2R, 64, 1, false, true},
  };
  for (auto &c : cases) {
    std::vector<real> in, out;
    plan *pln = hp.make(c.codelet, 2, c.nthr, c.pflags, c.problem_flags, c.kind, c.n, c.vl, c.in_place, &in, &out);
    EXPECT_EQ(pln != nullptr, c.applies) << c.why;
    plan_destroy(pln);
  }
}

// ---- the threaded loops of real data

namespace {

// A planner with the serial and the threaded loops of both real kinds and
// one codelet of 16 points: every vector of either loop runs that codelet.
struct real_loop_planner {
  planner *plnr;
  real_loop_planner() {
    solver_table_entry codelet = {nullptr, nullptr};
    for (const solver_table_entry *e = rdft_r2hc_codelet_table; e->reg_nam; ++e)
      if (std::string(e->reg_nam) == VREK_XSTR(codelet_r2hc_16)) codelet = *e;
    const solver_table_entry table[] = {
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_vrank_geq1_register)),
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_vrank_geq1_register)),
        codelet,
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_thr_vrank_geq1_register)),
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_thr_vrank_geq1_register)),
        VREK_SOLVER_TABLE_END,
    };
    plnr = planner_create();
    solver_table_exec(table, plnr);
  }
  ~real_loop_planner() { planner_destroy(plnr); }
};

// Where the real array of a real-input problem lies: apart from the
// complex one, or on its real or its imaginary parts.
enum class real_place { apart, on_real_parts, on_imaginary_parts };

struct real_loop_case {
  const char *why;
  bool rdft2;
  int vl, vis, vos;  // the loop, strides in reals
  real_place place;
  int nthr;
  bool applies;
};

// The output of the loop solver `name` (preference 1) for a 16-point r2hc
// over the case's loop, or an empty vector when it refuses.
std::vector<real> real_loop_output(planner *plnr, const char *name, int nthr, const real_loop_case &c,
                                   std::string *printed) {
  const int span = c.vl * std::max(std::abs(c.vis), std::abs(c.vos)) + 64;
  std::vector<real> in(static_cast<std::size_t>(span)), out(in.size(), 0);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<real>(std::sin(0.37 * i + 0.1));
  real *O = c.place == real_place::apart ? out.data() : in.data();
  problem_ptr p;
  if (c.rdft2) {
    // The real array at in + 1 leaves room for the complex array's real
    // parts one real before it.
    real *r = in.data() + 1;
    real *rio = c.place == real_place::apart ? O : c.place == real_place::on_real_parts ? r : r - 1;
    p = rdft2_problem_create_consuming(tensor_ptr(tensor_create_1d(16, 1, 2)),
                                       tensor_ptr(tensor_create_1d(c.vl, c.vis, c.vos)), r, rio, rio + 1,
                                       R2HC);
  } else {
    p = rdft_problem_create_1_consuming(tensor_ptr(tensor_create_1d(16, 1, 1)),
                                        tensor_ptr(tensor_create_1d(c.vl, c.vis, c.vos)), in.data(), O, R2HC);
  }
  plnr->planner_flags = ESTIMATE;
  plnr->problem_flags = 0;
  plnr->nthr = nthr;
  const solver *s = find_solver(plnr, name, 0);
  plan *pln = s ? s->make_plan(p.get(), plnr).release() : nullptr;
  if (!pln) return {};
  *printed = print_plan(pln);
  plan_awake(pln, 1);
  pln->solve(p.get());
  plan_awake(pln, 0);
  plan_destroy(pln);
  return c.place == real_place::apart ? out : in;
}

}  // namespace

// The real-data loops pick their dimension as the serial ones do (a
// real-input problem is in place when its real array is either part of the
// complex one, and then needs room for every vector's complex output), and
// where they apply give the serial loop's results bit for bit.
TEST(ThreadedRealLoops, PickTheirDimensionAndMatchTheSerialLoops) {
  real_loop_planner lp;
  const real_loop_case cases[] = {
      {"rdft out of place", false, 10, 16, 20, real_place::apart, 4, true},
      {"rdft in place", false, 10, 16, 16, real_place::on_real_parts, 4, true},
      {"rdft in place, unequal strides", false, 10, 16, 20, real_place::on_real_parts, 4, false},
      {"rdft one thread", false, 10, 16, 16, real_place::apart, 1, false},
      {"rdft2 out of place", true, 10, 16, 18, real_place::apart, 4, true},
      {"rdft2 in place on the real parts", true, 10, 18, 18, real_place::on_real_parts, 4, true},
      {"rdft2 in place on the imaginary parts", true, 7, 18, 18, real_place::on_imaginary_parts, 3, true},
      {"rdft2 in place, no room for the complex output", true, 10, 16, 16, real_place::on_real_parts, 4,
       false},
      {"rdft2 in place, unequal strides", true, 10, 18, 20, real_place::on_real_parts, 4, false},
      {"rdft2 one thread", true, 10, 16, 18, real_place::apart, 1, false},
  };
  for (const real_loop_case &c : cases) {
    const std::string loop = c.rdft2 ? VREK_XSTR(rdft2_vrank_geq1_register) : VREK_XSTR(rdft_vrank_geq1_register);
    const std::string thr = c.rdft2 ? VREK_XSTR(rdft2_thr_vrank_geq1_register) : VREK_XSTR(rdft_thr_vrank_geq1_register);
    std::string serial_print, threaded_print;
    const std::vector<real> threaded = real_loop_output(lp.plnr, thr.c_str(), c.nthr, c, &threaded_print);
    EXPECT_EQ(!threaded.empty(), c.applies) << c.why;
    if (threaded.empty()) continue;
    const std::vector<real> serial = real_loop_output(lp.plnr, loop.c_str(), 1, c, &serial_print);
    ASSERT_FALSE(serial.empty()) << c.why;
    const std::string head = std::string(c.rdft2 ? "(rdft2" : "(rdft") + "-thr-vrank>=1-x" + std::to_string(c.nthr);
    EXPECT_EQ(threaded_print.rfind(head, 0), 0u) << c.why << ": " << threaded_print;
    EXPECT_EQ(std::memcmp(serial.data(), threaded.data(), serial.size() * sizeof(real)), 0)
        << c.why << "\n" << serial_print << "\n" << threaded_print;
  }
}
