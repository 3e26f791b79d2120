// What the kernel takes from the machine: the time-stamp counter and a
// process clock for timing candidate plans, and the floating-point modes
// every program runs in.
#ifndef VREK_KERNEL_PLATFORM_H
#define VREK_KERNEL_PLATFORM_H

#include <cstdint>

#include "kernel/precision.h"

namespace VREK_NS {

// The processor's time-stamp counter, read without serialising.  Builds for
// processors without one count nanoseconds of the monotonic raw clock.
uint64_t cycle_counter_read();

// Seconds of the process clock, which caps a timing series.  This is the
// monotonic clock (elapsed time), not CPU time: CPU time sums over the
// threads of a threaded plan and would cut its series short.
double process_seconds();

// Sets flush-to-zero, and denormals-are-zero where the processor has it, in
// the calling thread's floating-point control word.  Programs call it
// before their main work; threads started later inherit the mode.
void set_flush_to_zero();

// A program defines one static object of this type in its main source, so
// that the modes are set before main runs:
//   static const VREK_NS::flush_to_zero_at_startup fp_modes;
struct flush_to_zero_at_startup {
  flush_to_zero_at_startup() { set_flush_to_zero(); }
};

}  // namespace VREK_NS

#endif
