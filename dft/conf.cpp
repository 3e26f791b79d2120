// The complex solvers of a standard planner, in search order.
#include "dft/codelet.h"
#include "dft/solvers.h"

namespace VREK_NS {
namespace {

const solver_table_entry dft_solver_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_indirect_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank0_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank_geq2_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_vrank_geq1_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_vrank2_transpose_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_vrank3_transpose_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_buffered_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_generic_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rader_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_nop_register)),
    VREK_SOLVER_TABLE_END};

// dft_codelet_table (no-twiddle, then twiddle codelets) and
// dft_q1_codelet_table (square twiddle codelets, sizes 2, 4, 8, 3, 5, 6) are
// written by the codelet generator in this order.

#if VREK_SIMD
// Vector codelets, in the vector builds only (scalar builds then refuse
// wisdom that names them).
const solver_table_entry dft_simd_codelet_table[] = {
    // VREK_DFT_SIMD_CODELETS(VREK_CODELET_ENTRY)
    VREK_SOLVER_TABLE_END};
#endif

}  // namespace

void dft_solvers_register(planner *plnr) {
  solver_table_exec(dft_solver_table, plnr);
  solver_table_exec(dft_codelet_table, plnr);
  solver_table_exec(dft_q1_codelet_table, plnr);
#if VREK_SIMD
  solver_table_exec(dft_simd_codelet_table, plnr);
#endif
}

}  // namespace VREK_NS
