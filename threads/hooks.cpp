// The switches of the threaded solvers: the codelet hooks, through which a
// planner configured while they are set gets a threaded Cooley-Tukey solver
// beside every plain one, and the table of threaded vector loops.
#include "kernel/codelet.h"
#include "threads/threads.h"

namespace VREK_NS {

namespace {

// The threaded vector loops, dft, rdft and rdft2 in this order.
const solver_table_entry threaded_solver_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_thr_vrank_geq1_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_thr_vrank_geq1_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_thr_vrank_geq1_register)),
    VREK_SOLVER_TABLE_END,
};

}  // namespace

int threads_hooks_set() {
  dft_twiddle_codelet_hook = dft_dit_thr_hook;
  hc2hc_dit_codelet_hook = rdft_dit_thr_hook;
  hc2hc_dif_codelet_hook = rdft_dif_thr_hook;
  return 0;
}

void threads_hooks_clear() {
  dft_twiddle_codelet_hook = nullptr;
  hc2hc_dit_codelet_hook = nullptr;
  hc2hc_dif_codelet_hook = nullptr;
}

void threaded_solvers_register(planner *plnr) { solver_table_exec(threaded_solver_table, plnr); }

}  // namespace VREK_NS
