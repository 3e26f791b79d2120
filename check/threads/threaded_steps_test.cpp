// The threaded Cooley-Tukey steps beside the plain ones: the hooks give
// every twiddle codelet a threaded twin, which plans only for more than one
// thread and leaves loops to the loop solvers.
#include "check/dft/dft_check.h"

#include "codelet_tables.h"
#include "dft/solvers.h"
#include "threads/threads.h"

using namespace dft_check;

namespace {

const solver_table_entry structural_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_indirect_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank0_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank_geq2_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_vrank_geq1_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_nop_register)),
    VREK_SOLVER_TABLE_END,
};

}  // namespace

TEST(ThreadedCooleyTukey, HooksRegisterAThreadedTwin) {
  auto count_ids = [](const planner *p, const char *name) {
    int n = 0;
    for (unsigned i = 0; i < p->nsolvers; ++i) n += std::string(p->registry[i].reg_nam) == name;
    return n;
  };
  const std::string t1_4 = VREK_XSTR(codelet_t1_4), q1_4 = VREK_XSTR(codelet_q1_4);

  EXPECT_EQ(threads_hooks_set(), 0);
  planner *plnr = planner_create();
  solver_table_exec(structural_table, plnr);
  solver_table_exec(dft_codelet_table, plnr);
  solver_table_exec(dft_q1_codelet_table, plnr);
  threads_hooks_clear();
  EXPECT_EQ(count_ids(plnr, t1_4.c_str()), 3);
  EXPECT_EQ(count_ids(plnr, q1_4.c_str()), 1);

  const solver *thr = find_solver(plnr, t1_4.c_str(), 2);
  for (int nthr : {1, 2, 4}) {
    instance inst(interleaved({{256, 1, 1}}, {}, false));
    plnr->planner_flags = ESTIMATE;
    plnr->nthr = nthr;
    problem *p = inst.make_problem();
    plan *pln = thr->make_plan(p, plnr);
    problem_destroy(p);
    if (nthr == 1) {
      EXPECT_EQ(pln, nullptr) << "one thread: the plain step serves";
      continue;
    }
    ASSERT_NE(pln, nullptr);
    EXPECT_EQ(print_plan(pln).rfind("(dft-dit-thr-4/6 \"t1_4\"\n", 0), 0u) << print_plan(pln);
    run(pln, inst);
    EXPECT_LE(inst.error(), tolerance()) << print_plan(pln);
    plan_destroy(pln);
  }
  // A loop is left to the loop solvers.
  instance loop(interleaved({{64, 1, 1}}, {{2, 64, 64}}, false));
  plnr->nthr = 2;
  problem *p = loop.make_problem();
  EXPECT_EQ(thr->make_plan(p, plnr), nullptr);
  problem_destroy(p);
  planner_destroy(plnr);

  planner *plain = planner_create();
  solver_table_exec(dft_codelet_table, plain);
  EXPECT_EQ(count_ids(plain, t1_4.c_str()), 2);
  planner_destroy(plain);
}
