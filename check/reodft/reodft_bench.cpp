// Execution speed of the DCT-II (redft10) beside the real-data transforms
// of the same size (r2hc, r2c), measured plans through the public
// interface.  "mflops" is 2.5 N log2 N / (time in us) for all three.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "api/vrek.h"
#include "kernel/precision.h"

namespace {

using real = VREK_NS::real;

enum class what { redft10, r2hc, r2c };

// One measured plan from an empty memo, executed over and over out of
// place on its arrays.
template <what W>
void Execute(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<real> in(n), out(n + 2);
  VREK_X(forget_wisdom)();
  VREK_X(plan) p = nullptr;
  switch (W) {
    case what::redft10:
      p = VREK_X(plan_r2r_1d)(n, in.data(), out.data(), VREK_REDFT10, VREK_MEASURE);
      break;
    case what::r2hc:
      p = VREK_X(plan_r2r_1d)(n, in.data(), out.data(), VREK_R2HC, VREK_MEASURE);
      break;
    case what::r2c:
      p = VREK_X(plan_dft_r2c_1d)(n, in.data(), out.data(), VREK_MEASURE);
      break;
  }
  if (!p) {
    state.SkipWithError("no plan");
    return;
  }
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<real>(i % 7) - 3;
  for (auto _ : state) {
    VREK_X(execute)(p);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["mflops"] = benchmark::Counter(2.5 * n * std::log2(static_cast<double>(n)) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
  VREK_X(destroy_plan)(p);
}

void Sizes(benchmark::internal::Benchmark *b) {
  for (int n : {64, 1024, 65536}) b->Arg(n);
}

BENCHMARK_TEMPLATE(Execute, what::redft10)
    ->Name("redft10")
    ->Apply(Sizes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(Execute, what::r2hc)->Name("r2hc")->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(Execute, what::r2c)->Name("r2c")->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace
