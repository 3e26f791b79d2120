// The real-data solvers (rdft and rdft2) of a standard planner, in search
// order.
#include "rdft/rdft.h"

namespace VREK_NS {
namespace {

// A row joins in its place when its solver is built (the full order is the
// expectation of check/kinds/configure_test.cpp).
const solver_table_entry rdft_solver_table[] = {
    VREK_SOLVER_TABLE_END};

// Real to halfcomplex, then halfcomplex twiddle (dit) codelets.
const solver_table_entry rdft_r2hc_codelet_table[] = {
    // VREK_RDFT_R2HC_CODELETS(VREK_CODELET_ENTRY)
    VREK_SOLVER_TABLE_END};

// Halfcomplex to real (there is no size 2), then dif twiddle codelets.
const solver_table_entry rdft_hc2r_codelet_table[] = {
    // VREK_RDFT_HC2R_CODELETS(VREK_CODELET_ENTRY)
    VREK_SOLVER_TABLE_END};

const solver_table_entry rdft_r2r_codelet_table[] = {
    // VREK_RDFT_R2R_CODELETS(VREK_CODELET_ENTRY)
    VREK_SOLVER_TABLE_END};

}  // namespace

void rdft_solvers_register(planner *plnr) {
  solver_table_exec(rdft_solver_table, plnr);
  solver_table_exec(rdft_r2hc_codelet_table, plnr);
  solver_table_exec(rdft_hc2r_codelet_table, plnr);
  solver_table_exec(rdft_r2r_codelet_table, plnr);
}

}  // namespace VREK_NS
