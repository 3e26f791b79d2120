// Recipes: the algorithms the kernels are built from, written once over the
// complex value layer.  sign is the exponent sign of the transform (-1 for
// the forward transform).
#ifndef VREK_GEN_RECIPES_H
#define VREK_GEN_RECIPES_H

#include <vector>

#include "dag.h"

namespace gen {

using Cxs = std::vector<Cx>;

// The DFT of size n of x by the algorithm the kernels of that size use:
// butterfly (2), symmetric odd-prime forms (3, 7, 11, 13), the five-point
// form (5), split radix (4, 8, 16, 32, 64), prime factor (6, 10, 12, 14,
// 15) and Cooley-Tukey 3 x 3 (9).
Cxs dft(int n, const Cxs &x, int sign);

// The forward transform of 13 real values by Rader's algorithm: the twelve
// nonzero inputs in the order of the powers of 2 make a cyclic convolution
// with the roots, split into its periodic half (real parts, over 2 x 3) and
// its antiperiodic half (imaginary parts, over 4 x 3).  re[k] = Re X_k for
// k = 0..6, im[k] = Im X_k for k = 1..6 (im[0] unused).
struct HalfSpectrum {
  std::vector<V> re, im;
};
HalfSpectrum r2hc_13(const std::vector<V> &x);

// z times exp(sign * 2*pi*i * m / n): free for 1, -1, i, -i, two
// multiplications for odd powers of the eighth root, four otherwise.
Cx rotate(Cx z, int m, int n, int sign);

// The powers w^1 .. w^(r-1) of one root from the stored powers (in list
// order), derived in stages: each stored t makes t - d and t + d from the
// powers 1..R at hand.  Result index k holds w^k (index 0 unused).
Cxs derive_powers(int r, const std::vector<int> &stored, const Cxs &loaded);

}  // namespace gen

#endif
