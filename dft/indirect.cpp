// dft-indirect: a transform whose strides are poor on one side runs in place
// on the other side, with a rank-0 copy moving the data between the arrays.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/kind_desc.h"
#include "kernel/indirect-inl.h"

namespace VREK_NS {

namespace {

const indirect_variant indirect_variants[] = {
    {"dft-indirect-before", 0},
    {"dft-indirect-after", 1},
};

}  // namespace

void VREK_X(dft_indirect_register)(planner *plnr) {
  indirect_register<dft_kind_desc>(plnr, indirect_variants);
}

}  // namespace VREK_NS
