// The even and odd real-to-real solvers of a standard planner, in search
// order.
#include "reodft/reodft.h"

namespace VREK_NS {
namespace {

// A row joins in its place when its solver is built (the full order is the
// expectation of check/kinds/configure_test.cpp).
const solver_table_entry reodft_solver_table[] = {
    VREK_SOLVER_TABLE_END};

}  // namespace

void reodft_solvers_register(planner *plnr) {
  solver_table_exec(reodft_solver_table, plnr);
}

}  // namespace VREK_NS
