// The harness timer: 64-bit nanoseconds of the monotonic clock, and the
// calibration of the minimum measuring time against a counting loop.
#include <cmath>
#include <ctime>
#include <initializer_list>

#include "korrin2/speed.h"

namespace VREK_BENCH_NS {

double time_min = 0.0;
int time_repeat = 0;

namespace {

std::int64_t start_mark = 0;
bool timer_ready = false;
constexpr double frequency = 1e9;

// n as an int, for loop lengths derived in floating point.
int clamp_count(double n) {
  if (!(n < 2147483647.0)) return 2147483647;
  return n < 1.0 ? 1 : static_cast<int>(n);
}

double time_n(int n) {
  double best = bench_timer_loop_time(n);
  for (int i = 1; i < time_repeat; ++i) {
    double t = bench_timer_loop_time(n);
    if (t < best) best = t;
  }
  return best;
}

}  // namespace

std::int64_t bench_timer_read() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void bench_timer_start() { start_mark = bench_timer_read(); }

double bench_timer_stop() {
  return static_cast<double>(bench_timer_read() - start_mark) / frequency;
}

double bench_timer_loop_time(int n) {
  std::int64_t t0 = bench_timer_read();
  // The volatile counter keeps every step of the loop in the program.
  for (volatile int i = 0; i < n; i = i + 1) {
  }
  std::int64_t t1 = bench_timer_read();
  return static_cast<double>(t1 - t0) / frequency;
}

int bench_timer_calibrate(double tmin) {
  int n = 10000;
  double t = time_n(n);
  for (int tries = 0;; ++tries) {
    if (tries == 10) return 0;
    if (0.98 * tmin < t && t < 1.02 * tmin) break;
    n = t < 1e-6 ? clamp_count(10.0 * n) : clamp_count(tmin * n / t + 1);
    t = time_n(n);
  }
  double tn = time_n(n);
  for (double f : {1.015, 1.02, 1.035}) {
    double t2 = time_n(clamp_count(f * n));
    if (std::fabs(t2 - f * tn) / (f * tn) > 0.001) return 0;
  }
  return 1;
}

void bench_timer_init(double tmin_request, int repeat_request) {
  if (timer_ready) return;
  timer_ready = true;
  time_repeat = repeat_request ? repeat_request : 8;
  if (tmin_request > 0) {
    time_min = tmin_request;
    return;
  }
  double x = 1e-6;
  while (!bench_timer_calibrate(x)) {
    x *= 2;
    if (x >= 1.0) break;
  }
  time_min = x;
}

}  // namespace VREK_BENCH_NS
