// Execution time of plans for 1-d real transforms out of place (r2hc, and
// hc2r allowed to destroy its input), planned by a planner of the standard
// configuration, beside the complex transforms of dft_ct_bench.cpp.  A size
// without a plan reports "no plan".
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "api/api.h"
#include "kernel/planner.h"
#include "rdft/rdft.h"

using namespace VREK_NS;

namespace {

void BM_rdft_1d(benchmark::State &state, rdft_kind kind) {
  const int n = static_cast<int>(state.range(0));
  const bool estimate = state.range(1) != 0;
  std::vector<real> in(static_cast<std::size_t>(n)), out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<real>(std::sin(0.1 * i));

  planner *plnr = planner_create();
  planner_configure(plnr);
  // The public default (measure) and estimate modes; hc2r may overwrite its
  // input, as the c2r entries allow.
  planner_map_flags(
      plnr, (estimate ? VREK_ESTIMATE : VREK_MEASURE) | (kind == HC2R ? VREK_DESTROY_INPUT : 0));
  problem *p = rdft_problem_create_1_consuming(tensor_create_1d(n, 1, 1), tensor_create_0d(),
                                               in.data(), out.data(), kind)
                   .release();
  plan *pln = planner_make_plan(plnr, p).release();
  if (!pln) {
    state.SkipWithError("no plan");
  } else {
    plan_awake(pln, 1);
    for (auto _ : state) {
      pln->solve(p);
      benchmark::ClobberMemory();
    }
    plan_awake(pln, 0);
    // The count of a complex transform of the same length, halved.
    state.counters["mflops"] = benchmark::Counter(2.5 * n * std::log2(static_cast<double>(n)) / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
  }
  plan_destroy(pln);
  problem_destroy(p);
  planner_destroy(plnr);
}

void BM_r2hc_1d(benchmark::State &state) { BM_rdft_1d(state, R2HC); }
void BM_hc2r_1d(benchmark::State &state) { BM_rdft_1d(state, HC2R); }

}  // namespace

BENCHMARK(BM_r2hc_1d)
    ->ArgsProduct({{1024, 65536}, {0, 1}})
    ->ArgNames({"n", "estimate"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_hc2r_1d)
    ->ArgsProduct({{1024, 65536}, {0, 1}})
    ->ArgNames({"n", "estimate"})
    ->Unit(benchmark::kMicrosecond);
