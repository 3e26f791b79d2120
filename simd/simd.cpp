// The vector module of every vector build: the availability check of the
// build's instruction set, written once over its feature bit, trial
// instruction and sign mask (simd/NAME.h and simd/NAME.cpp give them), and
// the out-of-line twiddle products.
#include "simd/simd.h"

#include "kernel/kernel.h"
#include "simd/check.h"

namespace VREK_NS {

namespace {

// The check runs once per process; planning is single-threaded, so the
// state needs no lock.
simd_check_state check_state;

}  // namespace

void simd_sign_mask_check(const void *mask) {
  if (!ALIGNED(mask))
    assertion_failed(simd_sign_mask_text, sign_mask_assertion_line, "simd/" VREK_ISA_NAME);
}

int simd_probe() { return sigill_probe(simd_trial); }

int have_simd() {
  simd_sign_mask_check(simd_sign_mask);
  return simd_check(&check_state, cpu_feature_word, simd_feature_bit, simd_probe);
}

simd_vector simd_twiddle_mul(const real *w, simd_vector x) { return simd_twiddle_mul_inline(w, x); }
simd_vector simd_twiddle_mul_conj(const real *w, simd_vector x) {
  return simd_twiddle_mul_conj_inline(w, x);
}

}  // namespace VREK_NS
