// The complex solvers as the configuration sees them: the registration
// functions of the complex solver table and the function that registers
// them all with the codelet tables, and the pieces the generic and Rader
// steps share.
#ifndef VREK_DFT_SOLVERS_H
#define VREK_DFT_SOLVERS_H

#include "dft/dft.h"
#include "kernel/kernel.h"

namespace VREK_NS {

// Entries of the complex solver table, each registering its solvers with
// ids 0, 1, ... in the order given.
void VREK_X(dft_indirect_register)(planner *plnr);    // before, after
void VREK_X(dft_rank0_register)(planner *plnr);       // cpy1, vec, io1, io2r, io2i memcpy
void VREK_X(dft_rank_geq2_register)(planner *plnr);   // preferences 0, 1, -2
void VREK_X(dft_vrank_geq1_register)(planner *plnr);  // preferences 1, -1
void VREK_X(dft_vrank2_transpose_register)(planner *plnr);
void VREK_X(dft_vrank3_transpose_register)(planner *plnr);
void VREK_X(dft_buffered_register)(planner *plnr);
void VREK_X(dft_generic_register)(planner *plnr);
void VREK_X(dft_rader_register)(planner *plnr);  // dft-rader, dft-rader-dit
void VREK_X(dft_nop_register)(planner *plnr);

// The complex part of a standard configuration: the complex solver table,
// then the no-twiddle and twiddle codelets, the square codelets and (vector
// builds) the vector codelets.
void dft_solvers_register(planner *plnr);

// The first step of the decimation-in-time solvers (generic, Rader): r
// transforms of size m = n / r of the decimated inputs of the rank-1
// problem p, one after another in the output.  Null when none plans, or
// when the strides r is and m os would not fit an int.
plan_ptr dft_plan_decimated(planner *plnr, const dft_problem *p, int r, int m);

// Runs a dft plan in place on interleaved values at W: how a complex child
// transforms a Rader omega table (kernel/rader.h).
void dft_transform_interleaved(plan *pln, real *W);

}  // namespace VREK_NS

#endif
