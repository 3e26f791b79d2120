// Speed measurement: the harness timer on the monotonic clock, the speed
// run that doubles its batch size until the fastest batch lasts the minimum
// time, and the four reports.
#ifndef VREK_KORRIN2_SPEED_H
#define VREK_KORRIN2_SPEED_H

#include <cstdint>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

// Nanoseconds of the monotonic clock.
std::int64_t bench_timer_read();
// One start mark for the whole process: whoever starts the timer moves it.
void bench_timer_start();
double bench_timer_stop();  // seconds since the start mark
double bench_timer_loop_time(int n);
int bench_timer_calibrate(double tmin);
// Acts on its first call only: time_repeat = repeat request or 8, time_min
// = the request when above 0, else calibrated.
void bench_timer_init(double tmin_request, int repeat_request);

extern double time_min;
extern int time_repeat;

void speed_run(const char *text);

// Nominal figure: 5 N log2 N per complex transform, half that per real one.
double mflops(const bench_problem *p, double t);

using report_fn = void (*)(const bench_problem *p, double *t, int n);
void report_mflops(const bench_problem *p, double *t, int n);
void report_time(const bench_problem *p, double *t, int n);
void report_benchmark(const bench_problem *p, double *t, int n);
void report_verbose(const bench_problem *p, double *t, int n);
extern report_fn current_report;

// A time with its unit, into a buffer of 64 bytes.
void time_format(double t, char *buf);

}  // namespace VREK_BENCH_NS

#endif
