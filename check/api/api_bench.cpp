// Execution and planning speed of 1-d complex and real-input out-of-place
// transforms through the public interface.  "mflops" is 5 N log2 N / (time
// in us) for a complex transform and 2.5 N log2 N / (time in us) for an
// r2c or c2r transform of N reals, so that the two compare.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "api/vrek.h"
#include "kernel/precision.h"

namespace {

using real = VREK_NS::real;

void set_mflops(benchmark::State &state, int n, double per_point = 5.0) {
  state.counters["mflops"] =
      benchmark::Counter(per_point * n * std::log2(static_cast<double>(n)) / 1e6,
                         benchmark::Counter::kIsIterationInvariantRate);
}

// One plan made with the flags from an empty memo (so an estimated plan is
// not the one an earlier measurement left), executed over and over on its
// arrays.
void Execute(benchmark::State &state, int flags) {
  const int n = static_cast<int>(state.range(0));
  std::vector<real> in(2 * n), out(2 * n);
  VREK_X(forget_wisdom)();
  VREK_X(plan) p = VREK_X(plan_dft_1d)(n, in.data(), out.data(), -1, flags);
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

void ExecuteMeasured(benchmark::State &state) { Execute(state, VREK_MEASURE); }
void ExecuteEstimated(benchmark::State &state) { Execute(state, VREK_ESTIMATE); }

// The same for a real-input transform of N reals: forward (r2c) from N reals
// to N/2 + 1 complex values, or backward (c2r), which may overwrite its
// input.
void ExecuteReal(benchmark::State &state, int flags, bool forward) {
  const int n = static_cast<int>(state.range(0));
  std::vector<real> r(n), c(2 * (n / 2 + 1));
  VREK_X(forget_wisdom)();
  VREK_X(plan)
  p = forward ? VREK_X(plan_dft_r2c_1d)(n, r.data(), c.data(), flags)
              : VREK_X(plan_dft_c2r_1d)(n, c.data(), r.data(), flags);
  if (!p) {
    state.SkipWithError("no plan");
    return;
  }
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<real>(i % 7) - 3;
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = static_cast<real>(i % 5) - 2;
  for (auto _ : state) {
    VREK_X(execute)(p);
    benchmark::DoNotOptimize(forward ? c.data() : r.data());
  }
  set_mflops(state, n, 2.5);
  VREK_X(destroy_plan)(p);
}

void ExecuteR2cMeasured(benchmark::State &state) { ExecuteReal(state, VREK_MEASURE, true); }
void ExecuteR2cEstimated(benchmark::State &state) { ExecuteReal(state, VREK_ESTIMATE, true); }
void ExecuteC2rMeasured(benchmark::State &state) { ExecuteReal(state, VREK_MEASURE, false); }

// Planning from an empty memo in one mode.
void Plan(benchmark::State &state, int flags) {
  const int n = static_cast<int>(state.range(0));
  std::vector<real> in(2 * n), out(2 * n);
  for (auto _ : state) {
    VREK_X(forget_wisdom)();
    VREK_X(plan) p = VREK_X(plan_dft_1d)(n, in.data(), out.data(), -1, flags);
    if (!p) {
      state.SkipWithError("no plan");
      return;
    }
    VREK_X(destroy_plan)(p);
  }
}

void PlanEstimate(benchmark::State &state) { Plan(state, VREK_ESTIMATE); }
void PlanMeasure(benchmark::State &state) { Plan(state, VREK_MEASURE); }

// Powers of two, and primes beside the nearest of them.
void Sizes(benchmark::internal::Benchmark *b) {
  for (int n : {64, 1024, 65536, 1 << 20}) b->Arg(n);
  for (int n : {17, 16, 97, 128, 1009, 10007, 8192, 65537}) b->Arg(n);
}

BENCHMARK(ExecuteMeasured)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExecuteEstimated)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExecuteR2cMeasured)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExecuteR2cEstimated)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExecuteC2rMeasured)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlanEstimate)
    ->Arg(64)
    ->Arg(1024)
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlanMeasure)
    ->Arg(64)
    ->Arg(1024)
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
