// Counted waking of plans, operation counts, the timing loop driven by a
// counter and a clock of the test's own, and the floating-point modes.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include "check/kernel/planner_stubs.h"
#include "kernel/platform.h"
#include "kernel/timer.h"

using namespace stubs;

// The child is woken only through its parent's do_awake, so its count follows the parent's
// transitions 0 to 1 and 1 to 0, not the calls in between.
TEST(PlanWaking, OnlyFirstWakeAndLastSleepReachThePlan) {
  stub_plan *p = new stub_plan(0, nullptr);
  stub_plan *child = new stub_plan(1, nullptr);
  p->children.push_back(child);
  plan_awake(p, 1);
  plan_awake(p, 1);
  plan_awake(p, 0);
  // Two wakes less one sleep leave a count of 1, while do_awake has run once.
  EXPECT_EQ(p->awake_count, 1);
  EXPECT_EQ(p->wakes, 1);
  EXPECT_EQ(p->sleeps, 0);
  EXPECT_EQ(child->awake_count, 1);
  plan_awake(p, 0);
  EXPECT_EQ(p->sleeps, 1);
  EXPECT_EQ(child->awake_count, 0);
  EXPECT_EQ(child->sleeps, 1);
  plan_destroy(p);
}

// In {2, 2, 1} the plan already sleeps before the destroy, which adds nothing; in {3, 1, 1} the
// count is still 2 and the destroy makes up for both with a single sleep.
TEST(PlanWaking, DestroySleepsAnAwakePlanExactlyOnce) {
  struct Case {
    int wakes, sleeps_before, want_sleeps;
  } const cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 2, 1}, {3, 1, 1}};
  for (const Case &c : cases) {
    // The counters live outside the plans because both plans are gone when they are read.
    int seen = 0, child_seen = 0;
    stub_plan *p = new stub_plan(0, nullptr);
    stub_plan *child = new stub_plan(1, nullptr);
    p->children.push_back(child);
    p->sleeps_seen = &seen;
    child->sleeps_seen = &child_seen;
    for (int i = 0; i < c.wakes; ++i) plan_awake(p, 1);
    for (int i = 0; i < c.sleeps_before; ++i) plan_awake(p, 0);
    plan_destroy(p);
    EXPECT_EQ(seen, c.want_sleeps) << c.wakes << " wakes, " << c.sleeps_before << " sleeps";
    EXPECT_EQ(child_seen, c.want_sleeps);
  }
  plan_destroy(nullptr);
  problem_destroy(nullptr);
}

TEST(OpCounts, Arithmetic) {
  op_counts a{1, 2, 0, 1}, b{0, 0, 0, 0.5}, d;
  // d starts uninitialised, so the call has to write every field: add is 3 * 1 + 0 and other is 3
  // * 1 + 0.5.
  op_counts_madd(3, &a, &b, &d);
  EXPECT_EQ(d.add, 3);
  EXPECT_EQ(d.mul, 6);
  EXPECT_EQ(d.fma, 0);
  EXPECT_EQ(d.other, 3.5);
  op_counts_madd_to(2, &a, &d);  // {5, 10, 0, 5.5}
  op_counts_add_to(&b, &d);      // {5, 10, 0, 6}
  // The destination is also the first operand, so the sum must work in place.
  op_counts_add(&d, &a, &d);     // {6, 12, 0, 7}
  EXPECT_EQ(d.add, 6);
  EXPECT_EQ(d.mul, 12);
  EXPECT_EQ(d.other, 7);
  op_counts e{4, 2, 1, 0.5};
  // An fma counts as two operations: 4 + 2 + 2 * 1 + 0.5 = 8.5.
  EXPECT_EQ(op_counts_estimate(&e), 8.5);
  op_counts_other(9, &e);
  EXPECT_EQ(e.add + e.mul + e.fma, 0);
  EXPECT_EQ(e.other, 9);
  op_counts_zero(&e);
  EXPECT_EQ(op_counts_estimate(&e), 0);
}

// ------------------------------------------------------------------ timing

namespace {

// A counter that advances only when the plan runs, and a process clock.
struct fake_time {
  // Starts high enough that a reading 500000 lower does not wrap below zero.
  uint64_t ticks = 1000000;
  uint64_t per_solve = 0;
  int reads = 0;
  int back_at_read = -1;  // this read returns a value far in the past
  double seconds = 0;
  double seconds_per_read = 0;
};
// The counter and clock are plain functions without arguments, so their state has to be global;
// the tests that use them reset it for each row.
fake_time ft;

// Only the one reading jumps back; ft.ticks itself is untouched, so later readings are normal
// again.
uint64_t fake_counter() {
  if (ft.reads++ == ft.back_at_read) return ft.ticks - 500000;
  return ft.ticks;
}
double fake_clock() { return ft.seconds += ft.seconds_per_read; }

struct ticking_plan : stub_plan {
  ticking_plan() : stub_plan(0, nullptr) {}
  void solve(const problem *) override {
    ++solves;
    ft.ticks += ft.per_solve;
  }
};

}  // namespace

// At 10 ticks, iter = 8 gives 80, still short of 100, and iter = 16 gives 160, so the result is
// 160 / 16 = 10 after 8 * 31 = 248 solves. In the last row reads 2 and 3 bracket the second run,
// so read 3 is its closing one and two solves are thrown away.
TEST(Timing, SeriesDoubleTheCountUntilABestRunOf100Ticks) {
  struct Case {
    const char *what;
    uint64_t per_solve;
    int back_at_read;
    double seconds_per_read;
    double want;
    int want_solves;
  } const cases[] = {
      // 8 runs at each of iter = 1, 2, 4, 8, then 16 (160 ticks).
      {"10 ticks", 10, -1, 0, 10, 8 * (1 + 2 + 4 + 8 + 16)},
      {"100 ticks", 100, -1, 0, 100, 8},
      {"1000 ticks, slow clock", 1000, -1, 1.0, 1000, 3},  // series cut after 2 s
      // The second run of the first series goes backwards: everything
      // measured is dropped and the series starts again at iter = 1.
      {"counter goes back", 150, 3, 0, 150, 2 + 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ft = fake_time();
    ft.per_solve = c.per_solve;
    ft.back_at_read = c.back_at_read;
    ft.seconds_per_read = c.seconds_per_read;
    ticking_plan pln;
    stub_problem prb(1);
    EXPECT_EQ(plan_measure_time_with(&pln, &prb, fake_counter, fake_clock), c.want);
    EXPECT_EQ(pln.solves, c.want_solves);
    // The data is zeroed once per measurement, even when the series restarts.
    EXPECT_EQ(prb.zeroed, 1);
    EXPECT_EQ(pln.awake_count, 0);
    EXPECT_EQ(pln.wakes, 1);
    EXPECT_EQ(pln.sleeps, 1);
  }
}

TEST(Timing, StalledOrBackwardCounterReportsFailure) {
  struct Case {
    const char *what;
    uint64_t per_solve;
    int back_at_read;
  } const cases[] = {{"counter stands still", 0, -1}, {"counter always goes back", 10, -2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ft = fake_time();
    ft.per_solve = c.per_solve;
    ft.seconds_per_read = 0.25;
    ticking_plan pln;
    // The measurement's own wake and sleep then nest inside this one and must not reach the plan.
    plan_awake(&pln, 1);  // awake elsewhere: stays so
    stub_problem prb(1);
    uint64_t (*counter)() = fake_counter;
    if (c.back_at_read == -2) counter = [] { return ft.reads++ % 2 ? ft.ticks - 5 : ft.ticks; };
    EXPECT_LT(plan_measure_time_with(&pln, &prb, counter, fake_clock), 0.0);
    EXPECT_EQ(pln.awake_count, 1);
    EXPECT_EQ(pln.wakes, 1);
    EXPECT_EQ(pln.sleeps, 0);
    plan_awake(&pln, 0);
  }
}

// The ticks come from the real counter here, so only their sign can be checked.
TEST(Timing, RealCounterGivesPositiveTicks) {
  ticking_plan pln;
  stub_problem prb(1);
  double t = plan_measure_time(&pln, &prb);
  EXPECT_GT(t, 0.0);
  EXPECT_GT(pln.solves, 0);
}

// -------------------------------------------------------------- fp modes

TEST(Platform, FlushToZeroAndDenormalsAreZero) {
  // The mode bits sit in a register of the thread and would leak into later tests if not restored.
  const unsigned saved = _mm_getcsr();
  set_flush_to_zero();
  // volatile keeps the compiler from folding the product, which would bypass the mode set at run
  // time.
  volatile double tiny = 1e-300, scale = 1e-10;
  volatile double denormal_result = tiny * scale;  // 1e-310 is subnormal
  EXPECT_EQ(denormal_result, 0.0);
  // 1e-40 is below the smallest normal float, about 1.2e-38, but still representable as a
  // subnormal.
  volatile float f = 1e-30f, g = 1e-10f;
  volatile float fr = f * g;
  EXPECT_EQ(fr, 0.0f);
#if defined(__x86_64__)
  // 0x8000 is flush-to-zero and 0x0040 is denormals-are-zero.
  EXPECT_EQ(_mm_getcsr() & 0x8040u, 0x8040u);
#endif
  _mm_setcsr(saved);
  // The same product is nonzero in the restored mode, so the zeros above came from the mode and
  // not from the operands.
  volatile double again = tiny * scale;
  EXPECT_NE(again, 0.0);
}
