// Definitions of the vector families: graphs over complex vectors, one
// complex value per vector (the targets lay two transforms, columns or
// blocks side by side where the build's vectors hold two).  The f members
// load through the real-part pointer and compute the forward transform of
// the loaded pairs; the b members load through the imaginary-part pointer,
// so the pairs they load are the problem's values with the parts exchanged,
// and compute the backward transform of them, which is the forward one in
// the problem's terms.  The self-check reads the graphs lane by lane.
#ifndef VREK_GEN_DEFINITION_SIMD_H
#define VREK_GEN_DEFINITION_SIMD_H

#include <string>

#include "definition.h"

namespace gen {

// No twiddle: the DFT of n vectors (RI, k) into (RO, k); b: (II, k) into
// (IO, k).  n1fv, n2fv, m1fv, m2fv and their b twins.
Definition define_simd_direct_f(const std::string &name, const Member &m);
Definition define_simd_direct_b(const std::string &name, const Member &m);
// Twiddle, in place on (RI, k) (b: (II, k)): point k times the conjugate of
// twiddle vector k - 1 (b: times that vector), then the DFT.  t1fv, t1bv.
Definition define_simd_twiddle_f(const std::string &name, const Member &m);
Definition define_simd_twiddle_b(const std::string &name, const Member &m);
// Square twiddle on r rows of r vectors at (RI, j*r + k) (b: II): the row
// DFTs, outputs q >= 1 times the conjugate of twiddle vector q - 1 (b:
// times it), stored transposed.  q1fv, q1bv.
Definition define_simd_square_f(const std::string &name, const Member &m);
Definition define_simd_square_b(const std::string &name, const Member &m);

}  // namespace gen

#endif
