// One speed measurement: plan through the hooks, then run batches of
// doubling size until the fastest of time_repeat batches lasts time_min.
#include "korrin2/hooks.h"
#include "korrin2/speed.h"

namespace VREK_BENCH_NS {

void speed_run(const char *text) {
  auto *t = static_cast<double *>(bench_malloc_array(time_repeat, sizeof(double)));
  bench_problem *p = bench_problem_parse(text);
  VREK_BENCH_ASSERT(can_do(p));
  bench_problem_alloc(p);
  bench_problem_zero(p);

  // hook_setup starts the timer again just before it plans.
  bench_timer_start();
  hook_setup(p);
  p->setup_time = bench_timer_stop();

  int iterations = 1;
  for (;;) {
    double best = 1e20;
    bool restart = false;
    for (int k = 0; k < time_repeat; ++k) {
      bench_timer_start();
      hook_run(iterations, p);
      double tk = bench_timer_stop();
      if (tk < 0) {  // the clock went backwards: measure everything again
        restart = true;
        break;
      }
      t[k] = tk;
      if (tk < best) best = tk;
    }
    if (restart) {
      iterations = 1;
      continue;
    }
    if (best >= time_min) break;
    iterations *= 2;
    if (iterations == 1073741824) iterations = 1;
  }
  hook_done(p);

  for (int k = 0; k < time_repeat; ++k) t[k] /= iterations;
  current_report(p, t, time_repeat);
  bench_problem_destroy(p);
  bench_free(t);
}

}  // namespace VREK_BENCH_NS
