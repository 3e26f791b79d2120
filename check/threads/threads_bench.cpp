// The thread loop's own cost (a loop of one tiny block per thread), the
// caller's serial work right after a loop (which the watching workers must
// leave its processor to, with more threads than processors too), and
// measured threaded plans through the public interface: execution of
// complex and real-to-complex transforms with 1, 2, 4 and 8 threads, and
// planning time with 1 and 4.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "api/vrek.h"
#include "threads/threads.h"

using namespace VREK_NS;

namespace {

int touch(loop_chunk *c) {
  benchmark::DoNotOptimize(c->min);
  return 0;
}

void BM_run_loop(benchmark::State &state) {
  const int parts = static_cast<int>(state.range(0));
  for (auto _ : state) threads_run_loop(parts, parts, touch, nullptr);
}

// Some 50 us of serial arithmetic in the calling thread right after each
// loop, as the planner times its next candidate: with more parts than free
// processors, workers that held their processors while they watch would
// show here.
void BM_work_after_loop(benchmark::State &state) {
  const int parts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    threads_run_loop(parts, parts, touch, nullptr);
    double x = 1.0;
    for (int i = 0; i < 20000; ++i) x = x * 0.999999 + 1e-7;
    benchmark::DoNotOptimize(x);
  }
}

// A 1-d or 2-d complex transform out of place, planned by measurement for
// the thread count (the memo keeps the plan for the benchmark's later
// rounds), executed over and over.
void BM_threaded_dft(benchmark::State &state) {
  const int rank = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  const int nthr = static_cast<int>(state.range(2));
  const std::size_t total = static_cast<std::size_t>(rank == 1 ? n : n * n);
  std::vector<real> in(2 * total), out(2 * total);
  VREK_X(plan_with_nthreads)(nthr);
  VREK_X(plan)
  p = rank == 1 ? VREK_X(plan_dft_1d)(n, in.data(), out.data(), -1, VREK_MEASURE)
                : VREK_X(plan_dft_2d)(n, n, in.data(), out.data(), -1, VREK_MEASURE);
  if (!p) {
    state.SkipWithError("no plan");
    return;
  }
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<real>(std::sin(0.1 * i));
  for (auto _ : state) {
    VREK_X(execute)(p);
    benchmark::ClobberMemory();
  }
  VREK_X(destroy_plan)(p);
  VREK_X(plan_with_nthreads)(1);
  state.counters["mflops"] =
      benchmark::Counter(5.0 * total * std::log2(static_cast<double>(total)) / 1e6,
                         benchmark::Counter::kIsIterationInvariantRate);
}

// A 1-d real-to-complex transform out of place, planned and run as above.
void BM_threaded_r2c(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const int nthr = static_cast<int>(state.range(1));
  std::vector<real> in(static_cast<std::size_t>(n)), out(2 * static_cast<std::size_t>(n / 2 + 1));
  VREK_X(plan_with_nthreads)(nthr);
  VREK_X(plan) p = VREK_X(plan_dft_r2c_1d)(n, in.data(), out.data(), VREK_MEASURE);
  if (!p) {
    state.SkipWithError("no plan");
    return;
  }
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<real>(std::sin(0.1 * i));
  for (auto _ : state) {
    VREK_X(execute)(p);
    benchmark::ClobberMemory();
  }
  VREK_X(destroy_plan)(p);
  VREK_X(plan_with_nthreads)(1);
  state.counters["mflops"] = benchmark::Counter(2.5 * n * std::log2(static_cast<double>(n)) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// Planning an in-place prime from an empty memo.
void BM_plan_prime(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const int nthr = static_cast<int>(state.range(1));
  std::vector<real> a(2 * static_cast<std::size_t>(n));
  VREK_X(plan_with_nthreads)(nthr);
  for (auto _ : state) {
    VREK_X(forget_wisdom)();
    VREK_X(plan) p = VREK_X(plan_dft_1d)(n, a.data(), a.data(), -1, VREK_MEASURE);
    if (!p) {
      state.SkipWithError("no plan");
      break;
    }
    VREK_X(destroy_plan)(p);
  }
  VREK_X(plan_with_nthreads)(1);
}

}  // namespace

BENCHMARK(BM_run_loop)->Arg(2)->Arg(4)->Arg(8)->ArgName("parts")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_work_after_loop)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->ArgName("parts")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_threaded_dft)
    ->ArgsProduct({{1}, {65536, 1 << 20}, {1, 2, 4, 8}})
    ->ArgsProduct({{2}, {1024}, {1, 2, 4, 8}})
    ->ArgNames({"rank", "n", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_threaded_r2c)
    ->ArgsProduct({{1 << 20}, {1, 2, 4, 8}})
    ->ArgNames({"n", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_plan_prime)
    ->ArgsProduct({{8761}, {1, 4}})
    ->ArgNames({"n", "threads"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
