// Timing a candidate plan on its problem, in ticks of the cycle counter.
#ifndef VREK_KERNEL_TIMER_H
#define VREK_KERNEL_TIMER_H

#include <cstdint>

#include "kernel/kernel.h"

namespace VREK_NS {

// Ticks of one execution of the plan on the problem's arrays: the minimum
// over series of up to 8 runs of iter executions, iter doubling until the
// best run lasts at least 100 ticks.  The plan is woken for the measurement
// and put to sleep again; the problem's input is zeroed first, so timing
// overwrites the arrays it runs on.  Returns a negative number when the
// counter does not advance and no measurement can be made; the planner then
// falls back to the estimate.
double plan_measure_time(plan *pln, const problem *p);

// The same with the counter and the process clock given: the tests drive
// the loop with clocks of their own.
double plan_measure_time_with(plan *pln, const problem *p, uint64_t (*counter)(),
                              double (*clock_seconds)());

}  // namespace VREK_NS

#endif
