// The recipe of the vector kernels: a complex DFT on vectors that hold one
// complex value each, computed as two real transforms at once.  The real
// network of the r2hc kernel of the same size (recipes_real.h; for size 9
// the same network with one product fused less) runs on the vectors
// lane-wise, which gives the halfcomplex spectrum of each lane, and
// a last pass joins the two spectra with one multiplication by i per pair of
// outputs.  Backward outputs come from the same values with the signs of
// the last pass exchanged, so output k of a backward kernel is bit for bit
// output (n - k) mod n of its forward twin.
#ifndef VREK_GEN_RECIPES_SIMD_H
#define VREK_GEN_RECIPES_SIMD_H

#include <vector>

#include "dag.h"

namespace gen {

// X_k = sum_j x_j exp(sign 2 pi i j k / n) for vector values x (graphs
// over complex vectors only).
std::vector<V> simd_dft(const std::vector<V> &x, int sign);

}  // namespace gen

#endif
