// The standard configuration of a planner: which solvers it receives and in
// which order.  Registration order is search order and tie-break order, and
// (registration name, index) is what wisdom stores, so the tables in
// dft/conf.cpp, rdft/conf.cpp and reodft/conf.cpp never reorder; a solver
// that is not built yet is left out in its place.
//
// Every registration function of the solver tables is declared here; the
// codelets' registration functions and tables are declared by the
// generator (dft_codelets.h, rdft_codelets.h, codelet_tables.h), from the
// manifest that is the only list of kernels.
#ifndef VREK_KERNEL_CONFIGURE_H
#define VREK_KERNEL_CONFIGURE_H

#include "kernel/kernel.h"

namespace VREK_NS {

// Complex solvers.
void VREK_X(dft_indirect_register)(planner *plnr);
void VREK_X(dft_rank0_register)(planner *plnr);
void VREK_X(dft_rank_geq2_register)(planner *plnr);
void VREK_X(dft_vrank_geq1_register)(planner *plnr);
void VREK_X(dft_vrank2_transpose_register)(planner *plnr);
void VREK_X(dft_vrank3_transpose_register)(planner *plnr);
void VREK_X(dft_buffered_register)(planner *plnr);
void VREK_X(dft_generic_register)(planner *plnr);
void VREK_X(dft_rader_register)(planner *plnr);
void VREK_X(dft_nop_register)(planner *plnr);

// Real-data solvers, rdft and rdft2.
void VREK_X(rdft_indirect_register)(planner *plnr);
void VREK_X(rdft_rank0_register)(planner *plnr);
void VREK_X(rdft_vrank_geq1_register)(planner *plnr);
void VREK_X(rdft_nop_register)(planner *plnr);
void VREK_X(rdft_buffered_register)(planner *plnr);
void VREK_X(rdft_rader_hc2hc_register)(planner *plnr);
void VREK_X(rdft_generic_register)(planner *plnr);
void VREK_X(rdft_rank_geq2_register)(planner *plnr);
void VREK_X(dft_r2hc_register)(planner *plnr);
void VREK_X(rdft_dht_register)(planner *plnr);
void VREK_X(dht_r2hc_register)(planner *plnr);
void VREK_X(dht_rader_register)(planner *plnr);
void VREK_X(rdft2_vrank_geq1_register)(planner *plnr);
void VREK_X(rdft2_nop_register)(planner *plnr);
void VREK_X(rdft2_rank0_register)(planner *plnr);
void VREK_X(rdft2_buffered_register)(planner *plnr);
void VREK_X(rdft2_rank_geq2_register)(planner *plnr);
void VREK_X(rdft2_radix2_register)(planner *plnr);

// Even and odd real-to-real solvers.
void VREK_X(redft00e_r2hc_pad_register)(planner *plnr);
void VREK_X(rodft00e_r2hc_pad_register)(planner *plnr);
void VREK_X(reodft010e_r2hc_register)(planner *plnr);
void VREK_X(reodft11e_radix2_r2hc_register)(planner *plnr);
void VREK_X(reodft11e_r2hc_odd_register)(planner *plnr);

// The three configuration steps, and all of them in order (dft, rdft,
// reodft).  The threaded solvers are not part of it.
void dft_solvers_register(planner *plnr);
void rdft_solvers_register(planner *plnr);
void reodft_solvers_register(planner *plnr);
void planner_configure(planner *plnr);

}  // namespace VREK_NS

#endif
