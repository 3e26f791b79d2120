// rdft-nop and rdft2-nop: problems with nothing to compute, either no
// element at all or a copy of every element onto itself.
#include "kernel/nop-inl.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"

namespace VREK_NS {

void VREK_X(rdft_nop_register)(planner *plnr) { nop_register<rdft_kind_desc>(plnr); }
void VREK_X(rdft2_nop_register)(planner *plnr) { nop_register<rdft2_kind_desc>(plnr); }

}  // namespace VREK_NS
