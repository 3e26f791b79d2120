// Planning overheads of the kernel: the signature of a problem and the
// re-run of remembered solvers on a memo hit (what planning from wisdom
// costs per sub-problem).
#include <benchmark/benchmark.h>

#include "check/kernel/planner_stubs.h"

namespace {

using namespace stubs;

void Signature(benchmark::State &state) {
  planner *plnr = planner_create();
  stub_problem p(42);
  for (auto _ : state) {
    problem_signature s = planner_signature(plnr, &p);
    benchmark::DoNotOptimize(s);
  }
  planner_destroy(plnr);
}
BENCHMARK(Signature);

// A chain of sub-problems 0 -> 1 -> ... -> depth-1, planned once; every
// iteration then plans it again from the memo.
void MemoHitChain(benchmark::State &state) {
  const int depth = static_cast<int>(state.range(0));
  planner *plnr = planner_create();
  log lg;
  for (int i = 0; i < depth; ++i) {
    stub_solver *s = add_solver(plnr, i, &lg);
    s->ids = {i};
    if (i + 1 < depth) s->children = {i + 1};
  }
  plnr->planner_flags = ESTIMATE;
  planner_make_plan_consuming(plnr, problem_ptr(new stub_problem(0)));
  stub_problem top(0);
  for (auto _ : state) {
    plan *pln = planner_make_plan(plnr, &top).release();
    benchmark::DoNotOptimize(pln);
    plan_destroy(pln);
    lg.calls.clear();
    lg.destroyed.clear();
  }
  state.counters["per_problem"] = benchmark::Counter(
      double(depth), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  planner_destroy(plnr);
}
BENCHMARK(MemoHitChain)->Arg(1)->Arg(16);

}  // namespace
