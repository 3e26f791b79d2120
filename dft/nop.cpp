// dft-nop: problems with nothing to compute, either no element at all or an
// in-place copy of every element onto itself.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/kind_desc.h"
#include "kernel/nop-inl.h"

namespace VREK_NS {

void VREK_X(dft_nop_register)(planner *plnr) { nop_register<dft_kind_desc>(plnr); }

}  // namespace VREK_NS
