// SSE2 vocabulary of the double-precision vector build: one vector holds
// one complex double, (re, im) in lanes (0, 1).  Every data access is an
// aligned 16-byte load or store, so the applicability tests admit only
// pointers and strides that keep each complex value on a 16-byte boundary.
// Included through simd/simd.h.
#ifndef VREK_SIMD_SSE2_H
#define VREK_SIMD_SSE2_H

#include <emmintrin.h>

#include <cstdint>

#include "kernel/precision.h"

namespace VREK_NS {

static_assert(sizeof(real) == 8, "simd/sse2 is the double-precision vocabulary");

using simd_vector = __m128d;

// A kernel constant: the same value in both lanes.
struct alignas(16) simd_constant {
  real lane[2];
};
constexpr simd_constant simd_constant_all(real k) { return simd_constant{{k, k}}; }

// The sign mask of simd_times_i: -0.0 in lane 0, +0.0 in lane 1.
alignas(16) extern const real sse2_mp[2];

// ------------------------------------------------------------ predicates
//
// On marked array pointers (bit 0: the complex mark, bit 1: the vector
// mark) and on strides in reals.  In this build the two marks always come
// together and one complex value is a whole vector, so ALIGNED and
// ALIGNED_VECTOR ask the same of an unmarked address; each ignores the
// other's mark.

inline bool ALIGNED(const void *p) { return (reinterpret_cast<std::uintptr_t>(p) & 0xD) == 0; }
inline bool ALIGNED_VECTOR(const void *p) {
  return (reinterpret_cast<std::uintptr_t>(p) & 0xE) == 0;
}
inline bool ALIGNED_STRIDE(int s) { return s % 2 == 0; }
inline bool ALIGNED_VECTOR_STRIDE(int s) { return s % 2 == 0; }

// ------------------------------------------------------------ primitives

inline simd_vector simd_load(const real *p) { return _mm_load_pd(p); }
inline void simd_store(real *p, simd_vector x) { _mm_store_pd(p, x); }
inline simd_vector simd_add(simd_vector a, simd_vector b) { return _mm_add_pd(a, b); }
inline simd_vector simd_sub(simd_vector a, simd_vector b) { return _mm_sub_pd(a, b); }
inline simd_vector simd_mul_const(const simd_constant &k, simd_vector a) {
  return _mm_mul_pd(_mm_load_pd(k.lane), a);
}
// (re, im) -> (-im, re): a lane swap and a sign flip, exact to the signed
// zero.
inline simd_vector simd_times_i(simd_vector a) {
  return _mm_xor_pd(_mm_shuffle_pd(a, a, 1), _mm_load_pd(sse2_mp));
}

// x * w and x * conj(w) for the twiddle w = (cos, sin) at w (16-byte
// aligned): (cos, cos) * x +- (sin, sin) * simd_times_i(x).  The _inline
// forms are for kernels that multiply in their own body, the plain forms
// are out of line; both do the same operations in the same order.
inline simd_vector simd_twiddle_mul_inline(const real *w, simd_vector x) {
  const simd_vector W = simd_load(w);
  const simd_vector Wc = _mm_unpacklo_pd(W, W), Ws = _mm_unpackhi_pd(W, W);
  return simd_add(_mm_mul_pd(Wc, x), _mm_mul_pd(Ws, simd_times_i(x)));
}
inline simd_vector simd_twiddle_mul_conj_inline(const real *w, simd_vector x) {
  const simd_vector W = simd_load(w);
  const simd_vector Wc = _mm_unpacklo_pd(W, W), Ws = _mm_unpackhi_pd(W, W);
  return simd_sub(_mm_mul_pd(Wc, x), _mm_mul_pd(Ws, simd_times_i(x)));
}

// ------------------------------------------------------- availability
//
// What the check (have_simd, simd/simd.h) asks of SSE2: feature leaf 1,
// EDX bit 26, then one packed-double exclusive-or (simd/sse2.cpp).
constexpr int simd_feature_bit = 26;
constexpr const real *simd_sign_mask = sse2_mp;
constexpr const char *simd_sign_mask_text = "ALIGNED(&X(sse2_mp))";

// The check and its probe under the names of this set.
inline int have_simd_sse2() { return have_simd(); }
inline int sse2_probe() { return simd_probe(); }

}  // namespace VREK_NS

#endif
