// dft-buffered: a one-dimensional transform with at most one loop, done a
// batch of vectors at a time into a contiguous skewed buffer of
// interleaved complex values and copied out, for output strides that are
// poor or for transforms that must run in place.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/kind_desc.h"
#include "kernel/buffered-inl.h"

namespace VREK_NS {

namespace {

// Vector builds skew the buffer by 6 complex values modulo 8, scalar builds
// by 5.
const buffered_params dft_buffered_params = {8, BUFFERED_MAX_BUFFER, 8, VREK_SIMD ? 6 : 5,
                                             "dft-buffered"};

}  // namespace

void VREK_X(dft_buffered_register)(planner *plnr) {
  buffered_copy_register<dft_kind_desc>(plnr, &dft_buffered_params);
}

}  // namespace VREK_NS
