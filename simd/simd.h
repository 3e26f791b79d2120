// The vector vocabulary of the build: the one header that vector codelets
// and the vector applicability tests include.  VREK_ISA names the build's
// instruction set, one row of the generator's target table (simd_isa.h,
// written by the generator): the row gives the vocabulary header
// (simd/NAME.h), the complex values per vector and the alignment; the
// precision only gives the real type.  Every vocabulary offers the same
// names, so a kernel reads the same in every vector build: a double-sse2
// vector holds one complex double (simd/sse2.h), a single-sse vector two
// complex floats (simd/sse.h).
#ifndef VREK_SIMD_SIMD_H
#define VREK_SIMD_SIMD_H

#include "kernel/precision.h"

#if !VREK_SIMD
#error "simd/simd.h belongs to the vector builds only"
#endif

#include "simd_isa.h"

namespace VREK_NS {

// Complex values per vector, and the bytes of one complex value: the
// alignment every pointer and stride of a vector kernel keeps.
constexpr int simd_vector_length = VREK_ISA_LANES;
constexpr int simd_alignment = VREK_ISA_ALIGNMENT;

// ------------------------------------------------------- availability
//
// The check of the build's instruction set, written once (simd/simd.cpp)
// over what its vocabulary gives: simd_feature_bit, the bit of processor
// feature leaf 1 (EDX) that announces the set; simd_trial, one instruction
// of the set; simd_sign_mask and simd_sign_mask_text, the mask that
// simd_times_i reads and the condition a failed alignment assertion on it
// prints (module simd/NAME).

// 1 when this processor runs the build's vector kernels: the feature bit,
// then the trial instruction.  Computed on the first call and cached; only
// the vector applicability tests call it.  Each vocabulary also offers it
// under the name of its set (have_simd_sse2).
int have_simd();
// 1 when the trial instruction executed, 0 when it raised SIGILL.
int simd_probe();
// The check's first step, on every call: ends the process through the
// library's assertion unless the sign mask is ALIGNED.
void simd_sign_mask_check(const void *mask);
// The vocabulary's trial instruction (in simd/NAME.cpp).
void simd_trial();

}  // namespace VREK_NS

#include VREK_ISA_HEADER

namespace VREK_NS {

static_assert(sizeof(simd_vector) == 2 * sizeof(real) * simd_vector_length,
              "a vector of the vocabulary holds the lanes of its row in the target table");
static_assert(simd_alignment == 2 * sizeof(real),
              "the alignment of the target table is that of one complex value");

// x * w and x * conj(w) for the twiddle vector at w, out of line (the
// vocabulary's _inline forms, simd/simd.cpp).
simd_vector simd_twiddle_mul(const real *w, simd_vector x);
simd_vector simd_twiddle_mul_conj(const real *w, simd_vector x);

}  // namespace VREK_NS

// An all-lane constant vector of a kernel, in read-only data on a 16-byte
// boundary.  The value is written as a decimal literal with more digits
// than long double holds and rounded once to the build's real type, as the
// scalar kernels' constants are:
//   VREK_SIMD_CONSTANT(KP866025403, 0.866025403784438646763723170752936183);
//   ... simd_mul_const(KP866025403, x) ...
#define VREK_SIMD_CONSTANT(name, value)            \
  static constexpr ::VREK_NS::simd_constant name = \
      ::VREK_NS::simd_constant_all(static_cast<::VREK_NS::real>(value##L))

#endif
