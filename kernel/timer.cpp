// The measurement loop behind costing by timing.  It keeps the best run, not
// the mean, and gives up rather than loop forever when the counter stalls.
#include "kernel/timer.h"

#include "kernel/platform.h"

namespace VREK_NS {
namespace {

constexpr int runs_per_series = 8;
constexpr double series_seconds = 2.0;  // process time that ends a series early
constexpr double min_ticks = 100.0;     // the best run must last this long
constexpr int max_iter = 1 << 30;
// A counter that keeps going backwards restarts the measurement; after this
// many restarts it is taken as broken.
constexpr int max_restarts = 64;

}  // namespace

double plan_measure_time_with(plan *pln, const problem *p, uint64_t (*counter)(),
                              double (*clock_seconds)()) {
  plan_awake(pln, 1);
  p->zero();

  double result = -1.0;
  int restarts = 0;
  double begin = clock_seconds();
  int iter = 1;
  for (;;) {
    double tmin = 1e10;
    bool restart = false;
    double series_begin = clock_seconds();
    double now = series_begin;
    for (int run = 0; run < runs_per_series; ++run) {
      uint64_t t0 = counter();
      for (int i = 0; i < iter; ++i) pln->solve(p);
      uint64_t t1 = counter();
      int64_t t = static_cast<int64_t>(t1 - t0);
      if (t < 0) {  // the counter went backwards: start again
        restart = true;
        break;
      }
      if (double(t) < tmin) tmin = double(t);
      now = clock_seconds();
      if (now - series_begin > series_seconds) break;
    }
    if (restart) {
      if (++restarts > max_restarts) break;
      iter = 1;
      continue;
    }
    if (tmin >= min_ticks) {
      result = tmin / iter;
      break;
    }
    // A healthy counter shows 100 ticks within microseconds.  Still being
    // below that after seconds of process time, or at an iteration count
    // that would pass 2^30, means the counter is not advancing.
    if (now - begin > series_seconds) break;
    if (iter > max_iter / 2) break;
    iter *= 2;
  }

  plan_awake(pln, 0);
  return result;
}

double plan_measure_time(plan *pln, const problem *p) {
  return plan_measure_time_with(pln, p, cycle_counter_read, process_seconds);
}

}  // namespace VREK_NS
