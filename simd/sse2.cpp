// The SSE2 vocabulary's data: the sign mask and the trial instruction of
// the availability check (simd/simd.cpp).
#include "simd/simd.h"

#if VREK_ISA == VREK_ISA_SSE2

namespace VREK_NS {

alignas(16) const real sse2_mp[2] = {-0.0, +0.0};

namespace {

// One packed-double exclusive-or of a vector with itself.  The vector is
// read twice from a volatile cell, so the compiler can neither fold the
// operation nor drop it; the result goes back to the cell.
volatile __m128d trial_cell;

}  // namespace

void simd_trial() {
  const __m128d a = trial_cell, b = trial_cell;
  trial_cell = _mm_xor_pd(a, b);
}

}  // namespace VREK_NS

#endif
