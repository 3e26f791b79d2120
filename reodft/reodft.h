// The even and odd real-to-real kinds (redft00 ... rodft11): their part of
// the standard configuration.  Their problems are rdft problems.
#ifndef VREK_REODFT_REODFT_H
#define VREK_REODFT_REODFT_H

#include "kernel/kernel.h"

namespace VREK_NS {

// Registers the even/odd solver table.
void reodft_solvers_register(planner *plnr);

}  // namespace VREK_NS

#endif
