// Execution speed of 1-d real-data transforms through the public
// interface: r2c of primes beside the nearest powers of two, and the
// Hartley transform.  "mflops" is 2.5 N log2 N / (time in us).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "api/vrek.h"
#include "kernel/precision.h"

namespace {

using real = VREK_NS::real;

void set_mflops(benchmark::State &state, int n) {
  state.counters["mflops"] = benchmark::Counter(2.5 * n * std::log2(static_cast<double>(n)) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// One plan measured from an empty memo, executed over and over on its
// arrays.
template <typename MakePlan>
void Execute(benchmark::State &state, MakePlan make) {
  const int n = static_cast<int>(state.range(0));
  std::vector<real> in(n + 2), out(2 * (n / 2 + 1));
  VREK_X(forget_wisdom)();
  VREK_X(plan) p = make(n, in.data(), out.data());
  if (!p) {
    state.SkipWithError("no plan");
    return;
  }
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<real>(i % 7) - 3;
  for (auto _ : state) {
    VREK_X(execute)(p);
    benchmark::DoNotOptimize(out.data());
  }
  set_mflops(state, n);
  VREK_X(destroy_plan)(p);
}

void R2cMeasured(benchmark::State &state) {
  Execute(state, [](int n, real *in, real *out) {
    return VREK_X(plan_dft_r2c_1d)(n, in, out, VREK_MEASURE);
  });
}

void DhtMeasured(benchmark::State &state) {
  Execute(state, [](int n, real *in, real *out) {
    return VREK_X(plan_r2r_1d)(n, in, out, VREK_DHT, VREK_MEASURE);
  });
}

// Primes, each after the nearest power of two.
BENCHMARK(R2cMeasured)
    ->Arg(1024)
    ->Arg(1009)
    ->Arg(8192)
    ->Arg(10007)
    ->Arg(65536)
    ->Arg(65537)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DhtMeasured)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
