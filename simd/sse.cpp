// The SSE vocabulary's data: the sign mask and the trial instruction of
// the availability check (simd/simd.cpp).
#include "simd/simd.h"

#if VREK_ISA == VREK_ISA_SSE

namespace VREK_NS {

alignas(16) const real sse_mpmp[4] = {-0.0f, +0.0f, -0.0f, +0.0f};

namespace {

// One packed-single exclusive-or of a vector with itself.  The vector is
// read twice from a volatile cell, so the compiler can neither fold the
// operation nor drop it; the result goes back to the cell.
volatile __m128 trial_cell;

}  // namespace

void simd_trial() {
  const __m128 a = trial_cell, b = trial_cell;
  trial_cell = _mm_xor_ps(a, b);
}

}  // namespace VREK_NS

#endif
