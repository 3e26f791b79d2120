// SSE vocabulary of the single-precision vector build: one vector holds two
// complex floats of two transforms (or columns, or blocks) computed side
// by side, (re, im) of the first in lanes (0, 1) and of the second in
// lanes (2, 3).  Whole-vector accesses need 16-byte alignment; the pair
// accesses read or write each complex value as one 8-byte half.  Included
// through simd/simd.h.
#ifndef VREK_SIMD_SSE_H
#define VREK_SIMD_SSE_H

#include <xmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "kernel/precision.h"

namespace VREK_NS {

static_assert(sizeof(real) == 4, "simd/sse is the single-precision vocabulary");

using simd_vector = __m128;

// A kernel constant: the same value in all four lanes.
struct alignas(16) simd_constant {
  real lane[4];
};
constexpr simd_constant simd_constant_all(real k) { return simd_constant{{k, k, k, k}}; }

// The sign mask of simd_times_i: -0.0 in lanes 0 and 2, +0.0 in 1 and 3.
alignas(16) extern const real sse_mpmp[4];

// ------------------------------------------------------------ predicates
//
// On marked array pointers (bit 0: the complex mark, set for strides that
// are not a whole number of complex values; bit 1: the vector mark, for
// strides that are not a multiple of 16 bytes) and on strides in reals.
// ALIGNED asks for 8 bytes and ignores the vector mark; ALIGNED_VECTOR
// asks for 16 bytes and ignores the complex mark.

inline bool ALIGNED(const void *p) { return (reinterpret_cast<std::uintptr_t>(p) & 0x5) == 0; }
inline bool ALIGNED_VECTOR(const void *p) {
  return (reinterpret_cast<std::uintptr_t>(p) & 0xE) == 0;
}
inline bool ALIGNED_STRIDE(int s) { return s % 2 == 0; }
inline bool ALIGNED_VECTOR_STRIDE(int s) { return s % 4 == 0; }

// ------------------------------------------------------------ primitives

inline simd_vector simd_load(const real *p) { return _mm_load_ps(p); }
inline void simd_store(real *p, simd_vector x) { _mm_store_ps(p, x); }
// The first complex value from p, the second from p + d (d in reals); two
// 8-byte accesses.
inline simd_vector simd_load_pair(const real *p, std::ptrdiff_t d) {
  const simd_vector lo = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64 *>(p));
  return _mm_loadh_pi(lo, reinterpret_cast<const __m64 *>(p + d));
}
inline void simd_store_pair(real *p, std::ptrdiff_t d, simd_vector x) {
  _mm_storel_pi(reinterpret_cast<__m64 *>(p), x);
  _mm_storeh_pi(reinterpret_cast<__m64 *>(p + d), x);
}
inline simd_vector simd_add(simd_vector a, simd_vector b) { return _mm_add_ps(a, b); }
inline simd_vector simd_sub(simd_vector a, simd_vector b) { return _mm_sub_ps(a, b); }
inline simd_vector simd_mul_const(const simd_constant &k, simd_vector a) {
  return _mm_mul_ps(_mm_load_ps(k.lane), a);
}
// (re, im) -> (-im, re) in each complex value: a swap within each pair of
// lanes and a sign flip, exact to the signed zero.
inline simd_vector simd_times_i(simd_vector a) {
  return _mm_xor_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)), _mm_load_ps(sse_mpmp));
}

// x * w and x * conj(w) for the twiddle vector (cos a, cos b, sin a, sin b)
// at w (16-byte aligned) of the two columns a, b that x carries:
// (ca, ca, cb, cb) * x +- (sa, sa, sb, sb) * simd_times_i(x).  The _inline
// forms are for kernels that multiply in their own body, the plain forms
// are out of line; both do the same operations in the same order.
inline simd_vector simd_twiddle_mul_inline(const real *w, simd_vector x) {
  const simd_vector W = simd_load(w);
  const simd_vector Wc = _mm_unpacklo_ps(W, W), Ws = _mm_unpackhi_ps(W, W);
  return simd_add(_mm_mul_ps(Wc, x), _mm_mul_ps(Ws, simd_times_i(x)));
}
inline simd_vector simd_twiddle_mul_conj_inline(const real *w, simd_vector x) {
  const simd_vector W = simd_load(w);
  const simd_vector Wc = _mm_unpacklo_ps(W, W), Ws = _mm_unpackhi_ps(W, W);
  return simd_sub(_mm_mul_ps(Wc, x), _mm_mul_ps(Ws, simd_times_i(x)));
}

// ------------------------------------------------------- availability
//
// What the check (have_simd, simd/simd.h) asks of SSE: feature leaf 1,
// EDX bit 25, then one packed-single exclusive-or (simd/sse.cpp).
constexpr int simd_feature_bit = 25;
constexpr const real *simd_sign_mask = sse_mpmp;
constexpr const char *simd_sign_mask_text = "ALIGNED(&X(sse_mpmp))";

// The check and its probe under the names of this set.
inline int have_simd_sse() { return have_simd(); }
inline int sse_probe() { return simd_probe(); }

}  // namespace VREK_NS

#endif
