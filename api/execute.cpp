// The public calls that use a plan or the planner after planning: execute,
// print, operation counts, wisdom through stdio streams, and the threads
// interface.  A null plan or stream is a caller's mistake that does
// nothing: no call reads through it.
#include "api/api.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "threads/threads.h"

namespace VREK_NS {
namespace {

int threads_inited = 0;

}  // namespace
}  // namespace VREK_NS

using namespace VREK_NS;

extern "C" {

void VREK_X(execute)(const VREK_X(plan_s) *p) {
  if (p) p->pln->solve(p->prb);
}

void VREK_X(fprint_plan)(const VREK_X(plan_s) *p, FILE *f) {
  if (!p || !f) return;
  printer *prt = printer_create_file(f);
  p->pln->print(prt);
  printer_destroy(prt);
}

void VREK_X(print_plan)(const VREK_X(plan_s) *p) { VREK_X(fprint_plan)(p, stdout); }

// No plan counts nothing; a null destination is skipped.
void VREK_X(flops)(const VREK_X(plan_s) *p, double *add, double *mul, double *fma) {
  const op_counts none{};
  const op_counts &ops = p ? p->pln->ops : none;
  if (add) *add = ops.add;
  if (mul) *mul = ops.mul;
  if (fma) *fma = ops.fma;
}

void VREK_X(forget_wisdom)(void) { planner_forget(global_planner(), 1); }

void VREK_X(export_wisdom_to_file)(FILE *f) {
  if (!f) return;
  printer *prt = printer_create_file(f);
  planner_export_wisdom(global_planner(), prt);
  printer_destroy(prt);
}

int VREK_X(import_wisdom_from_file)(FILE *f) {
  if (!f) return 0;
  scanner *sc = scanner_create_file(f);
  int ok = planner_import_wisdom(global_planner(), sc);
  scanner_destroy(sc);
  return ok;
}

int VREK_X(init_threads)(void) {
  if (!threads_inited) {
    // The hooks act while solvers are registered: set them before the
    // planner is (perhaps) created and configured.
    threads_hooks_set();
    threaded_solvers_register(global_planner());
    threads_inited = 1;
  }
  return 1;
}

void VREK_X(plan_with_nthreads)(int nthreads) {
  if (!threads_inited) {
    // The next planner must be configured while the threads are on.
    global_planner_destroy();
    VREK_X(init_threads)();
  }
  global_planner()->nthr = imax(1, nthreads);
}

void VREK_X(cleanup_threads)(void) {
  global_planner_destroy();
  if (threads_inited) {
    threads_hooks_clear();
    threads_inited = 0;
  }
}

}  // extern "C"
