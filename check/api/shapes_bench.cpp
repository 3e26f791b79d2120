// Measured plans of the shapes on which the planner does worst, each beside
// the 1-d transform it is compared with: 2-d and 3-d transforms against the
// 1-d transform of the same total size, powers of 5 against the nearest
// power of two, a large prime against a power of two of about its size.
// Forward complex out-of-place transforms through plan_dft on 16-byte
// aligned arrays; planning is not timed.  "mflops" is 5 N log2 N / (time in
// us) with N the total size, so that a shape and its reference compare.
//
//   benchmark-double-sse2 --benchmark_filter='^Shape/'
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "api/vrek.h"
#include "kernel/precision.h"

namespace {

using real = VREK_NS::real;

// 2 n reals on a 16-byte boundary.
struct Aligned {
  std::vector<real> storage;
  real *data;
  explicit Aligned(std::size_t n) : storage(2 * n + 16 / sizeof(real)) {
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(storage.data());
    data = storage.data() + (16 - a % 16) % 16 / sizeof(real);
  }
};

// The dimensions of a shape, row-major, and its total size.
void Shape(benchmark::State &state, std::vector<int> dims) {
  std::size_t n = 1;
  for (int d : dims) n *= static_cast<std::size_t>(d);
  Aligned in(n), out(n);
  // Each shape plans from an empty memo, so no shape takes its plan (or
  // those of its sub-problems) from another one; the framework calls a
  // shape more than once, and the later calls reuse the first one's plan.
  static std::vector<int> planned;
  if (planned != dims) VREK_X(forget_wisdom)();
  planned = dims;
  VREK_X(plan)
  p = VREK_X(plan_dft)(static_cast<int>(dims.size()), dims.data(), in.data, out.data, -1,
                       VREK_MEASURE);
  if (!p) {
    state.SkipWithError("no plan");
    return;
  }
  for (std::size_t i = 0; i < 2 * n; ++i) in.data[i] = static_cast<real>(i % 7) - 3;
  for (auto _ : state) {
    VREK_X(execute)(p);
    benchmark::DoNotOptimize(out.data);
    benchmark::ClobberMemory();
  }
  const double total = static_cast<double>(n);
  state.counters["mflops"] = benchmark::Counter(5.0 * total * std::log2(total) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
  VREK_X(destroy_plan)(p);
}

std::string label(const std::vector<int> &dims) {
  std::string s;
  for (int d : dims) s += (s.empty() ? "" : "x") + std::to_string(d);
  return s;
}

// Each shape, then its reference.
const std::vector<std::vector<int>> shapes = {
    {64, 64}, {4096}, {256, 256}, {65536}, {1024, 1024}, {1 << 20}, {64, 64, 64}, {1 << 18},
    {125},    {128},  {3125},     {4096},  {78125},      {65536},   {10007},      {8192},
};

const bool registered = [] {
  for (const auto &dims : shapes)
    benchmark::RegisterBenchmark(("Shape/" + label(dims)).c_str(), Shape, dims)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
