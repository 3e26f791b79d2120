// The even and odd real-to-real kinds (redft00 ... rodft11): their part of
// the standard configuration.  Their problems are rdft problems.
#ifndef VREK_REODFT_REODFT_H
#define VREK_REODFT_REODFT_H

#include "kernel/kernel.h"

namespace VREK_NS {

// Registers the even/odd solver table.
void reodft_solvers_register(planner *plnr);

// The rows of the table, one solver each.
void VREK_X(redft00e_r2hc_pad_register)(planner *plnr);
void VREK_X(rodft00e_r2hc_pad_register)(planner *plnr);
void VREK_X(reodft010e_r2hc_register)(planner *plnr);
void VREK_X(reodft11e_radix2_r2hc_register)(planner *plnr);
void VREK_X(reodft11e_r2hc_odd_register)(planner *plnr);

}  // namespace VREK_NS

#endif
