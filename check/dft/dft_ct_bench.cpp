// Execution time of measured plans for 1-d complex transforms out of place,
// planned from the codelets and the structural and Cooley-Tukey solvers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "codelet_tables.h"
#include "dft/codelet.h"
#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"

using namespace VREK_NS;

namespace {

const solver_table_entry structural_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_indirect_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank0_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank_geq2_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_vrank_geq1_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_nop_register)),
    VREK_SOLVER_TABLE_END,
};

// Times one size in one planning mode. Only solve() sits in the timed loop; planning, waking and
// sleeping stay outside it. The output is not checked here.
void BM_dft_1d(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const bool estimate = state.range(1) != 0;
  // A complex value takes two neighbouring reals, so n values need 2n.
  std::vector<real> in(2 * static_cast<std::size_t>(n)), out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<real>(std::sin(0.1 * i));

  planner *plnr = planner_create();
  solver_table_exec(structural_table, plnr);
  solver_table_exec(dft_codelet_table, plnr);
  solver_table_exec(dft_q1_codelet_table, plnr);
  // The planner flags of the public default (measure) and estimate modes.
  plnr->planner_flags = estimate ? 0x13f7 : 0x3d7;
  // Strides count reals: 2 steps over one interleaved value, and the imaginary pointers start one
  // real after the real ones. The rank 0 tensor means a single transform without a loop.
  problem *p = dft_problem_create_consuming(tensor_create_1d(n, 2, 2), tensor_create_0d(),
                                            in.data(), in.data() + 1, out.data(), out.data() + 1)
                   .release();
  plan *pln = planner_make_plan(plnr, p).release();
  if (!pln) {
    state.SkipWithError("no plan");
  } else {
    plan_awake(pln, 1);
    for (auto _ : state) {
      pln->solve(p);
      // Makes the compiler assume memory is read here, so the stores of solve() cannot be dropped.
      benchmark::ClobberMemory();
    }
    plan_awake(pln, 0);
    // Nominal count of 5 n log2 n operations, in millions; the flag multiplies it by the
    // iterations and divides by the time. For n = 1024 that is 51200 operations, or 0.0512 an
    // iteration.
    state.counters["mflops"] = benchmark::Counter(5.0 * n * std::log2(static_cast<double>(n)) / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
  }
  plan_destroy(pln);
  problem_destroy(p);
  planner_destroy(plnr);
}

}  // namespace

// The product gives eight runs, each size once measured and once estimated.
BENCHMARK(BM_dft_1d)
    ->ArgsProduct({{64, 1024, 65536, 1 << 20}, {0, 1}})
    ->ArgNames({"n", "estimate"})
    ->Unit(benchmark::kMicrosecond);
