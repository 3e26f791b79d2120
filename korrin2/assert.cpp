// The harness assertion, alone in its file: programs that feed the harness
// hostile input link their own, which returns control to them instead of
// ending the process.
#include <cstdio>
#include <cstdlib>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

void bench_assertion_failed(const char *text, int line, const char *file) {
  std::fflush(stdout);
  std::fprintf(stderr, "bench: %s:%d: assertion failed: %s\n", file, line, text);
  std::fflush(stderr);
  // Leave at once, as the library does: nothing held needs releasing.
  std::_Exit(1);
}

}  // namespace VREK_BENCH_NS
