// The vector vocabulary of the build: the one header that vector codelets
// and the vector applicability tests include.  The double-precision vector
// build works on SSE2 vectors of one complex double (simd/sse2.h), the
// single-precision one on SSE vectors of two complex floats (simd/sse.h);
// both offer the same names, so a kernel reads the same in both builds.
#ifndef VREK_SIMD_SIMD_H
#define VREK_SIMD_SIMD_H

#include "kernel/precision.h"

#if !VREK_SIMD
#error "simd/simd.h belongs to the vector builds only"
#endif

#if VREK_SINGLE
#include "simd/sse.h"
#else
#include "simd/sse2.h"
#endif

// An all-lane constant vector of a kernel, in read-only data on a 16-byte
// boundary.  The value is written as a decimal literal with more digits
// than long double holds and rounded once to the build's real type, as the
// scalar kernels' constants are:
//   VREK_SIMD_CONSTANT(KP866025403, 0.866025403784438646763723170752936183);
//   ... simd_mul_const(KP866025403, x) ...
#define VREK_SIMD_CONSTANT(name, value) \
  static constexpr ::VREK_NS::simd_constant name = ::VREK_NS::simd_constant_all(static_cast<::VREK_NS::real>(value##L))

#endif
