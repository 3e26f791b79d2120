// The real-data recipes: the networks of the real-data kernels, written over
// graph values so that any family can run them on the values it loads (the
// vector no-twiddle kernels run the r2hc networks lane-wise and add a last
// pass).  Like the complex recipes they build on, they are explicit
// algorithms over the hash-consed graph: nothing is reassociated, so the
// counted operations are those of the recipe as written.
#ifndef VREK_GEN_RECIPES_REAL_H
#define VREK_GEN_RECIPES_REAL_H

#include <vector>

#include "dag.h"
#include "recipes.h"

namespace gen {

using Reals = std::vector<V>;

// Halfcomplex spectra use HalfSpectrum (recipes.h).  Plain kind (r2hc,
// hc2r): re[k] = Re X_k for k = 0 .. n/2, im[k] = Im X_k for k = 1 ..
// (n-1)/2, im[0] unused.  Shifted kind (r2hcII, hc2rIII; frequencies k + 1/2):
// re[k] for k = 0 .. (n-1)/2 and im[k] for k = 0 .. n/2 - 1.

// Real to halfcomplex, X_k = sum x_j exp(-2 pi i j k / n): the conjugate-pair
// split radix for powers of two, symmetric pairs for 3, 5, 7 and 11, halves
// (r2hc and r2hcII of n/2) for 6, 10 and 14, prime factor for 12 and 15
// (the sqrt 3 / 2 of 15 folded into its five-point constants), 3 x 3 for 9,
// Rader for 13.
HalfSpectrum r2hc(const Reals &x);

// Shifted real to halfcomplex, X_k = sum x_j exp(-2 pi i j (k + 1/2) / n).
HalfSpectrum r2hcII(const Reals &x);

// Halfcomplex to real, unnormalised: x_j = sum over all k of X_k exp(+2 pi i
// j k / n) for the Hermitian spectrum held by X (imaginary parts of 0 and
// n/2 never read).  n >= 2.
Reals hc2r(int n, const HalfSpectrum &X);

// The inverse of r2hcII up to the factor n: x_j = sum X_k exp(+2 pi i j
// (k + 1/2) / n) with X_(n-1-k) = conj(X_k).
Reals hc2rIII(int n, const HalfSpectrum &X);

// redft01 and redft10 of size 8, unnormalised.
Reals e01_8(const Reals &x);
Reals e10_8(const Reals &x);

// One column pair of a radix-r halfcomplex twiddle step.  a[j] and b[j] are
// the values at A[ios[j]] and B[-ios[j]]; w[j] (j = 1 .. r-1) the twiddle
// pair (cos, sin) of point j.  The results go back to the same slots.
struct ColumnPair {
  Reals a, b;
};
// Forward (hf, hf2): Y_j = a[j] + i b[r-1-j], T_j = conj(w_j) Y_j, X = DFT_r(T);
// X(k) goes to (a[k], b[k]) for 2k < r and to (b[k], -a[k]) otherwise.
ColumnPair hf_step(const ColumnPair &in, const Cxs &w);
// Backward (hb): X(k) read as (a[k], b[k]) for 2k < r and (b[k], -a[k])
// otherwise, Y = w_j * backward DFT_r(X); Y_j goes to a[j] and b[r-1-j].
ColumnPair hb_step(const ColumnPair &in, const Cxs &w);

}  // namespace gen

#endif
