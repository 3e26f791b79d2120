// The real-data solvers as the configuration sees them: the registration
// functions of the rows of the real-data solver table.
#ifndef VREK_RDFT_SOLVERS_H
#define VREK_RDFT_SOLVERS_H

#include "kernel/kernel.h"

namespace VREK_NS {

// Each registers its solvers with ids 0, 1, ... in the order given.
void VREK_X(rdft_indirect_register)(planner *plnr);    // before, after
void VREK_X(rdft_rank0_register)(planner *plnr);       // cpy1, vec, io1-memcpy
void VREK_X(rdft_vrank_geq1_register)(planner *plnr);  // preferences 1, -1
void VREK_X(rdft_nop_register)(planner *plnr);
void VREK_X(rdft_buffered_register)(planner *plnr);
void VREK_X(rdft_rank_geq2_register)(planner *plnr);    // preferences 0, 1, -2
void VREK_X(rdft2_vrank_geq1_register)(planner *plnr);  // preferences 1, -1
void VREK_X(rdft2_nop_register)(planner *plnr);
void VREK_X(rdft2_rank0_register)(planner *plnr);
void VREK_X(rdft2_buffered_register)(planner *plnr);
void VREK_X(rdft2_rank_geq2_register)(planner *plnr);  // preferences 0, 1, -2
void VREK_X(rdft2_radix2_register)(planner *plnr);  // r2hc2-dft, r2hc2-rdft, hc2r2-dft, hc2r2-rdft

}  // namespace VREK_NS

#endif
