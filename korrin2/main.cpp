// bench: the benchmark and verification program of the library.
#include "kernel/platform.h"
#include "korrin2/bench-main.h"

int main(int argc, char **argv) {
  // Every measurement and check runs with denormals flushed to zero.
  X(core)::set_flush_to_zero();
  return X(core)::bench_main(argc, argv);
}
