// The even and odd real-to-real solvers of a standard planner, in search
// order.  A row that is commented out names a solver not built yet.
#include "kernel/configure.h"

namespace X(core) {
namespace {

const solver_table_entry reodft_solver_table[] = {
    // SOLVER_TABLE_ENTRY(X(redft00e_r2hc_pad_register)),
    // SOLVER_TABLE_ENTRY(X(rodft00e_r2hc_pad_register)),
    // SOLVER_TABLE_ENTRY(X(reodft010e_r2hc_register)),
    // SOLVER_TABLE_ENTRY(X(reodft11e_radix2_r2hc_register)),
    // SOLVER_TABLE_ENTRY(X(reodft11e_r2hc_odd_register)),
    SOLVER_TABLE_END};

}  // namespace

void reodft_solvers_register(planner *plnr) {
  solver_table_exec(reodft_solver_table, plnr);
}

}  // namespace X(core)
