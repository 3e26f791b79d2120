// bench: the benchmark and verification program of the library.
#include "korrin2/bench-main.h"

// Every measurement and check runs with denormals flushed to zero, set
// before main runs.
static const VREK_BENCH_NS::flush_to_zero_at_startup fp_modes;

int main(int argc, char **argv) { return VREK_BENCH_NS::bench_main(argc, argv); }
