// The complex solvers of a standard planner, in search order: the solver
// table, then the codelet tables the generator writes from its manifest
// (dft_codelet_table: no-twiddle, then twiddle codelets; dft_q1_codelet_table:
// square twiddle codelets; dft_simd_codelet_table, in the vector builds
// only: the vector codelets, which scalar builds therefore refuse in wisdom).
#include "codelet_tables.h"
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
