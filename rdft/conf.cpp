// The real-data solvers (rdft and rdft2) of a standard planner, in search
// order.  The codelet tables after the solver table (real to halfcomplex
// and halfcomplex twiddle (dit) codelets; halfcomplex to real and dif
// twiddle codelets; real to real) are written by the generator from its
// manifest.
#include "codelet_tables.h"
#include "rdft/rdft.h"
#include "rdft/solvers.h"
#include "rdft/steps.h"

namespace VREK_NS {
namespace {

// The order is fixed: wisdom names each solver by its row's registration
// name and the index within it, and search ties go to the earlier row.
const solver_table_entry rdft_solver_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_indirect_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_rank0_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_vrank_geq1_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_nop_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_buffered_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_rader_hc2hc_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_generic_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_rank_geq2_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_r2hc_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_dht_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dht_r2hc_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dht_rader_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_vrank_geq1_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_nop_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_rank0_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_buffered_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_rank_geq2_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_radix2_register)),
    VREK_SOLVER_TABLE_END};

}  // namespace

void rdft_solvers_register(planner *plnr) {
  solver_table_exec(rdft_solver_table, plnr);
  solver_table_exec(rdft_r2hc_codelet_table, plnr);
  solver_table_exec(rdft_hc2r_codelet_table, plnr);
  solver_table_exec(rdft_r2r_codelet_table, plnr);
}

}  // namespace VREK_NS
