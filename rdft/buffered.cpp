// rdft-buffered: a one-dimensional real-data transform with at most one
// loop, done a batch of vectors at a time into a contiguous skewed buffer
// and copied out, for output strides that are poor or for transforms that
// must run in place.
#include "kernel/buffered-inl.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"

namespace VREK_NS {

namespace {

const buffered_params rdft_buffered_params = {8, BUFFERED_MAX_BUFFER, 8, 5, "rdft-buffered"};

}  // namespace

void VREK_X(rdft_buffered_register)(planner *plnr) {
  buffered_copy_register<rdft_kind_desc>(plnr, &rdft_buffered_params);
}

}  // namespace VREK_NS
