// Problems, plans and solvers: counted waking of plans, reference-counted
// solvers and the walker of solver tables.
#include "kernel/kernel.h"
#include "kernel/planner.h"

namespace VREK_NS {

void problem_destroy(problem *p) { delete p; }

void plan::awake(int flag) {
  // Only the first wake acquires the shared tables, only the last sleep
  // releases them.
  if (flag) {
    if (awake_count == 0) do_awake(flag);
    ++awake_count;
  } else {
    VREK_ASSERT(awake_count > 0);
    if (--awake_count == 0) do_awake(0);
  }
}

void plan_awake(plan *p, int flag) { p->awake(flag); }

void plan_destroy(plan *p) {
  if (!p) return;
  // An awake plan is put to sleep once, whatever its count.
  if (p->awake_count > 0) p->do_awake(0);
  delete p;
}

plan::~plan() {
  if (maker) solver_destroy(maker);
}

void solver_use(solver *s) { ++s->refcnt; }

void plan_made_by(plan *p, const solver *s) {
  if (!p || p->maker) return;
  // The count is bookkeeping of the record's lifetime, not solver state.
  p->maker = const_cast<solver *>(s);
  solver_use(p->maker);
}

void solver_destroy(solver *s) {
  if (--s->refcnt == 0) delete s;
}

void solver_register(planner *plnr, solver *s) { plnr->register_solver(s); }

void solver_table_exec(const solver_table_entry *tbl, planner *plnr) {
  for (; tbl->reg_nam; ++tbl) {
    plnr->cur_reg_nam = tbl->reg_nam;
    plnr->cur_reg_id = 0;
    tbl->reg(plnr);
  }
  plnr->cur_reg_nam = nullptr;
}

}  // namespace VREK_NS
