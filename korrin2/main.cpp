// bench: the benchmark and verification program of the library.
#include "kernel/platform.h"
#include "korrin2/bench-main.h"

// Every measurement and check runs with denormals flushed to zero, set
// before main runs.
static const VREK_NS::flush_to_zero_at_startup fp_modes;

int main(int argc, char **argv) { return VREK_NS::bench_main(argc, argv); }
