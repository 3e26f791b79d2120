// Measured plans of forward 1-d complex out-of-place transforms on 16-byte
// aligned arrays, at the sizes on which a vector build is compared with the
// scalar build of its precision: every power of two from 16 to 2^20 and a
// few products of 3 and of 5.  scripts/versus runs the benchmark of both
// programs back to back and tabulates the ratios.  Planning is not timed;
// the framework calls a size more than once, and the calls after the first
// take its plan from the wisdom the first one left.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "api/vrek.h"
#include "kernel/precision.h"

namespace {

using real = VREK_NS::real;

// 2n reals on a 16-byte boundary.
struct Aligned {
  std::vector<real> storage;
  real *data;
  explicit Aligned(int n) : storage(2 * static_cast<std::size_t>(n) + 16 / sizeof(real)) {
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(storage.data());
    data = storage.data() + (16 - a % 16) % 16 / sizeof(real);
  }
};

void Versus(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  Aligned in(n), out(n);
  static int planned = 0;
  if (planned != n) VREK_X(forget_wisdom)();
  planned = n;
  VREK_X(plan) p = VREK_X(plan_dft_1d)(n, in.data, out.data, -1, VREK_MEASURE);
  if (!p) {
    state.SkipWithError("no plan");
    return;
  }
  for (int i = 0; i < 2 * n; ++i) in.data[i] = static_cast<real>(i % 7) - 3;
  for (auto _ : state) {
    VREK_X(execute)(p);
    benchmark::DoNotOptimize(out.data);
    benchmark::ClobberMemory();
  }
  state.counters["mflops"] = benchmark::Counter(5.0 * n * std::log2(static_cast<double>(n)) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
  VREK_X(destroy_plan)(p);
}

void VersusSizes(benchmark::internal::Benchmark *b) {
  for (int n = 16; n <= 1 << 20; n *= 2) b->Arg(n);
  for (int n : {48, 768, 12288, 196608, 125, 3125, 78125}) b->Arg(n);
}

BENCHMARK(Versus)->Apply(VersusSizes)->Unit(benchmark::kMicrosecond);

}  // namespace
