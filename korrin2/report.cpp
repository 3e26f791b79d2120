// The four speed reports and the formatting of times.
#include <algorithm>
#include <cstdio>

#include "korrin2/speed.h"

namespace VREK_BENCH_NS {

// Turns the per-iteration times of a speed run, in seconds, into one printed report. speed_run
// calls whichever reporter current_report holds, the verbose one by default. The reporter first
// passes the array through statistics, which reorders it, so the order of measurement is lost
// afterwards.
report_fn current_report = report_verbose;

namespace {

struct stats {
  double min, max, avg, median;
};

// min, max and avg over the times as measured; then the array is sorted in
// place and the median is the upper middle value.
stats statistics(double *t, int n) {
  // n must be at least 1: t[0] seeds both extremes and the sum is divided by n.
  stats s{t[0], t[0], 0.0, 0.0};
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    s.min = std::min(s.min, t[i]);
    s.max = std::max(s.max, t[i]);
    sum += t[i];
  }
  s.avg = sum / n;
  std::sort(t, t + n);
  // With 8 times this is t[4], the fifth smallest; it is not averaged with t[3].
  s.median = t[n / 2];
  return s;
}

}  // namespace

void time_format(double t, char *buf) {
  if (t < 1e-6)
    std::snprintf(buf, 64, "%.2f ns", t * 1e9);
  else if (t < 1e-3)
    std::snprintf(buf, 64, "%.2f us", t * 1e6);
  else if (t >= 1.0)
    std::snprintf(buf, 64, "%.2f s", t);
  else
    std::snprintf(buf, 64, "%.2f ms", t * 1e3);
}

void report_mflops(const bench_problem *p, double *t, int n) {
  stats s = statistics(t, n);
  // The longest time gives the lowest rate, so max is passed first. The second figure is the rate
  // at the mean time, not the mean of the rates.
  bench_printf("(%g %g %g %g)\n", mflops(p, s.max), mflops(p, s.avg), mflops(p, s.min),
               mflops(p, s.median));
}

void report_time(const bench_problem *, double *t, int n) {
  stats s = statistics(t, n);
  bench_printf("(%g %g %g %g)\n", s.min, s.avg, s.max, s.median);
}

void report_benchmark(const bench_problem *p, double *t, int n) {
  stats s = statistics(t, n);
  bench_printf("%.5g %.8g %g\n", mflops(p, s.min), s.min, p->setup_time);
}

void report_verbose(const bench_problem *p, double *t, int n) {
  stats s = statistics(t, n);
  char bmin[64], bmax[64], bavg[64], bmedian[64], bsetup[64];
  time_format(s.min, bmin);
  time_format(s.max, bmax);
  time_format(s.avg, bavg);
  time_format(s.median, bmedian);
  time_format(p->setup_time, bsetup);
  bench_printf("Problem: %s, setup: %s, time: %s, ``mflops'': %.5g\n", p->text, bsetup, bmin,
               mflops(p, s.min));
  if (verbose_level) {
    char btmin[64];
    time_format(time_min, btmin);
    // time_min bounds a whole batch, whereas the times below are per iteration and can be far
    // smaller.
    bench_printf("Took %d measurements for at least %s each.\n", n, btmin);
    bench_printf("Time: min %s, max %s, avg %s, median %s\n", bmin, bmax, bavg, bmedian);
  }
}

}  // namespace VREK_BENCH_NS
