// rdft-indirect: a transform whose strides are poor on one side runs in
// place on the other side, with a rank-0 copy moving the reals between the
// arrays.
#include "kernel/indirect-inl.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"

namespace VREK_NS {

namespace {

const indirect_variant indirect_variants[] = {
    {"rdft-indirect-before", 0},
    {"rdft-indirect-after", 1},
};

}  // namespace

void VREK_X(rdft_indirect_register)(planner *plnr) {
  indirect_register<rdft_kind_desc>(plnr, indirect_variants);
}

}  // namespace VREK_NS
