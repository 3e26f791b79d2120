// The product hooks: the only way the harness reaches the library.  The
// product supplies them at link time (tests/bench.cpp).
#ifndef VREK_KORRIN2_HOOKS_H
#define VREK_KORRIN2_HOOKS_H

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

// A row of the information table; value is computed by function on first
// use when it is null.  A null key ends the table.
struct info_entry {
  const char *key;
  const char *value;
  const char *(*function)();
};
extern info_entry info_table[];

// 1 when the library can plan the problem (on its pre-allocation pointers).
int can_do(bench_problem *p);
// Plans the allocated problem; hook_run executes that plan, hook_done
// destroys it.
void hook_setup(bench_problem *p);
void hook_run(int iterations, bench_problem *p);
void hook_done(bench_problem *p);
// At the end of the run: writes wisdom back when it was read.
void hook_cleanup();
void hook_user_option(const char *option);

}  // namespace VREK_BENCH_NS

#endif
