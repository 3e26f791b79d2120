// dft-vrank>=1: an explicit loop over one dimension of the loop tensor
// around a child planned once for the rest of the problem.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/traits.h"
#include "kernel/vrank_geq1-inl.h"

namespace VREK_NS {

void VREK_X(dft_vrank_geq1_register)(planner *plnr) { vrank_geq1_register<dft_traits>(plnr); }

}  // namespace VREK_NS
