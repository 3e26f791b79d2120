// The pair loops of the radix-2 real-input passes with vectors, for the
// vector builds: the complex child's array interleaved (imaginary part one
// real after the real part, complex elements adjacent), which is how an
// r2c or c2r of interleaved complex arrays reaches these solvers.  Each
// computes the same operations in the same order as the scalar loop of
// rdft/rdft2_radix2.cpp, so the results are bit for bit the same; the
// loads and stores are unaligned ones, so any address will do.
#ifndef VREK_RDFT_SIMD_RADIX2_PAIRS_H
#define VREK_RDFT_SIMD_RADIX2_PAIRS_H

#include "kernel/precision.h"

namespace VREK_NS {

// 1 when this processor runs the build's vector instructions.
int radix2_pairs_available();

// The pairs (k, M - k) for k = 1, 2, ... of x (element k at x + 2k), with
// the twiddle (cos, sin)(2 pi k / 2M) at W + 2k.  Each returns the first k
// it left to the caller's scalar loop (the pairs go two at a time in the
// single-precision build).
int r2hc2_dft_pairs(int M, const real *W, real *x);
int hc2r2_dft_pairs(int M, const real *W, real *x);

}  // namespace VREK_NS

#endif
