// The SSE2 module of the double-precision vector build: the sign mask,
// the availability check with its trial instruction, and the out-of-line
// twiddle products.
#if VREK_SIMD && !VREK_SINGLE

#include "simd/sse2.h"

#include "kernel/kernel.h"
#include "simd/check.h"

namespace VREK_NS {

alignas(16) const real sse2_mp[2] = {-0.0, +0.0};

namespace {

// The check runs once per process; planning is single-threaded, so the
// state needs no lock.
simd_check_state check_state;

constexpr int sse2_feature_bit = 26;

// One packed-double exclusive-or of a vector with itself.  The vector is
// read twice from a volatile cell, so the compiler can neither fold the
// operation nor drop it; the result goes back to the cell.
volatile __m128d trial_cell;

void sse2_trial() {
  const __m128d a = trial_cell, b = trial_cell;
  trial_cell = _mm_xor_pd(a, b);
}

}  // namespace

void simd_sign_mask_check(const void *mask) {
  if (!ALIGNED(mask)) assertion_failed("ALIGNED(&X(sse2_mp))", sign_mask_assertion_line, "simd/sse2");
}

int sse2_probe() { return sigill_probe(sse2_trial); }

int have_simd_sse2() {
  simd_sign_mask_check(sse2_mp);
  return simd_check(&check_state, cpu_feature_word, sse2_feature_bit, sse2_probe);
}

simd_vector simd_twiddle_mul(const real *w, simd_vector x) { return simd_twiddle_mul_inline(w, x); }
simd_vector simd_twiddle_mul_conj(const real *w, simd_vector x) { return simd_twiddle_mul_conj_inline(w, x); }

}  // namespace VREK_NS

#endif
