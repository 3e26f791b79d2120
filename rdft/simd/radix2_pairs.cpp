// The pair loops of the radix-2 real-input passes on vectors of complex
// values (rdft/simd/radix2_pairs.h).  With z_k the child's element k,
// c = conj(z_{M-k}) and w = (cos, sin) the twiddle of k:
//   forward   A = z_k + c, D = z_k - c, ST = (D1 cos - D0 sin, -D0 cos - D1 sin)
//             z_k <- (A + ST) / 2, z_{M-k} <- conj(A - ST) / 2
//   backward  A = z_k + c, D = z_k - c, U = (-D1 cos - D0 sin, D0 cos - D1 sin)
//             z_k <- A + U, z_{M-k} <- conj(A - U)
// which are the scalar loop's sums and products, each rounded once.
#include "rdft/simd/radix2_pairs.h"

#include "simd/simd.h"

namespace VREK_NS {

int radix2_pairs_available() { return have_simd(); }

#if VREK_ISA == VREK_ISA_SSE

namespace {

// Two complex values per vector: the pairs k, k + 1 against M - k, M - k - 1,
// whose vector is loaded with its halves exchanged.
inline __m128 halves_swapped(__m128 a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 0, 3, 2)); }
inline __m128 parts_swapped(__m128 a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)); }

}  // namespace

int r2hc2_dft_pairs(int M, const real *W, real *x) {
  const __m128 conj = _mm_set_ps(-0.0f, 0.0f, -0.0f, 0.0f);
  const __m128 half = _mm_set1_ps(0.5f), half_conj = _mm_set_ps(-0.5f, 0.5f, -0.5f, 0.5f);
  int k = 1;
  for (; 2 * (k + 1) < M; k += 2) {
    real *const p = x + 2 * k, *const q = x + 2 * (M - k - 1);
    const __m128 zk = _mm_loadu_ps(p), c = _mm_xor_ps(halves_swapped(_mm_loadu_ps(q)), conj);
    const __m128 A = _mm_add_ps(zk, c), D = _mm_sub_ps(zk, c);
    const __m128 w = _mm_loadu_ps(W + 2 * k);
    const __m128 wc = _mm_shuffle_ps(w, w, _MM_SHUFFLE(2, 2, 0, 0)),
                 ws = _mm_shuffle_ps(w, w, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128 ST =
        _mm_sub_ps(_mm_mul_ps(parts_swapped(D), _mm_xor_ps(wc, conj)), _mm_mul_ps(D, ws));
    _mm_storeu_ps(p, _mm_mul_ps(_mm_add_ps(A, ST), half));
    _mm_storeu_ps(q, halves_swapped(_mm_mul_ps(_mm_sub_ps(A, ST), half_conj)));
  }
  return k;
}

int hc2r2_dft_pairs(int M, const real *W, real *x) {
  const __m128 conj = _mm_set_ps(-0.0f, 0.0f, -0.0f, 0.0f),
               first = _mm_set_ps(0.0f, -0.0f, 0.0f, -0.0f);
  int k = 1;
  for (; 2 * (k + 1) < M; k += 2) {
    real *const p = x + 2 * k, *const q = x + 2 * (M - k - 1);
    const __m128 zk = _mm_loadu_ps(p), c = _mm_xor_ps(halves_swapped(_mm_loadu_ps(q)), conj);
    const __m128 A = _mm_add_ps(zk, c), D = _mm_sub_ps(zk, c);
    const __m128 w = _mm_loadu_ps(W + 2 * k);
    const __m128 wc = _mm_shuffle_ps(w, w, _MM_SHUFFLE(2, 2, 0, 0)),
                 ws = _mm_shuffle_ps(w, w, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128 U =
        _mm_sub_ps(_mm_mul_ps(parts_swapped(D), _mm_xor_ps(wc, first)), _mm_mul_ps(D, ws));
    _mm_storeu_ps(p, _mm_add_ps(A, U));
    _mm_storeu_ps(q, halves_swapped(_mm_xor_ps(_mm_sub_ps(A, U), conj)));
  }
  return k;
}

#elif VREK_ISA == VREK_ISA_SSE2

namespace {

inline __m128d parts_swapped(__m128d a) { return _mm_shuffle_pd(a, a, 1); }

}  // namespace

int r2hc2_dft_pairs(int M, const real *W, real *x) {
  const __m128d conj = _mm_set_pd(-0.0, 0.0);
  const __m128d half = _mm_set1_pd(0.5), half_conj = _mm_set_pd(-0.5, 0.5);
  int k = 1;
  for (; 2 * k < M; ++k) {
    real *const p = x + 2 * k, *const q = x + 2 * (M - k);
    const __m128d zk = _mm_loadu_pd(p), c = _mm_xor_pd(_mm_loadu_pd(q), conj);
    const __m128d A = _mm_add_pd(zk, c), D = _mm_sub_pd(zk, c);
    const __m128d w = _mm_loadu_pd(W + 2 * k);
    const __m128d wc = _mm_unpacklo_pd(w, w), ws = _mm_unpackhi_pd(w, w);
    const __m128d ST =
        _mm_sub_pd(_mm_mul_pd(parts_swapped(D), _mm_xor_pd(wc, conj)), _mm_mul_pd(D, ws));
    _mm_storeu_pd(p, _mm_mul_pd(_mm_add_pd(A, ST), half));
    _mm_storeu_pd(q, _mm_mul_pd(_mm_sub_pd(A, ST), half_conj));
  }
  return k;
}

int hc2r2_dft_pairs(int M, const real *W, real *x) {
  const __m128d conj = _mm_set_pd(-0.0, 0.0), first = _mm_set_pd(0.0, -0.0);
  int k = 1;
  for (; 2 * k < M; ++k) {
    real *const p = x + 2 * k, *const q = x + 2 * (M - k);
    const __m128d zk = _mm_loadu_pd(p), c = _mm_xor_pd(_mm_loadu_pd(q), conj);
    const __m128d A = _mm_add_pd(zk, c), D = _mm_sub_pd(zk, c);
    const __m128d w = _mm_loadu_pd(W + 2 * k);
    const __m128d wc = _mm_unpacklo_pd(w, w), ws = _mm_unpackhi_pd(w, w);
    const __m128d U =
        _mm_sub_pd(_mm_mul_pd(parts_swapped(D), _mm_xor_pd(wc, first)), _mm_mul_pd(D, ws));
    _mm_storeu_pd(p, _mm_add_pd(A, U));
    _mm_storeu_pd(q, _mm_xor_pd(_mm_sub_pd(A, U), conj));
  }
  return k;
}

#else
// A new instruction set writes its pair loops here, or returns 1 from
// both: the caller's scalar loop then does every pair.
#error "no radix-2 pair loops for this instruction set"
#endif

}  // namespace VREK_NS
