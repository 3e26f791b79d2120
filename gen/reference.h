// Reference transforms for the generator's numeric self-check: naive sums
// in long double, independent of the recipes, and the reproducible input
// values the check feeds every kernel.
#ifndef VREK_GEN_REFERENCE_H
#define VREK_GEN_REFERENCE_H

#include <vector>

namespace gen {

struct C {
  long double re = 0, im = 0;
};
C cmul(C a, C b);
C conj(C a);
C expi(long double t);

// Reproducible pseudo-random value in [-1, 1) for a slot.
long double noise(int arr, int idx, int salt);

// sum_j x_j exp(sign 2 pi i j k / n), k = 0..n-1.
std::vector<C> naive_dft(const std::vector<C> &x, int sign = -1);

// The halfcomplex transform of n reals: X_k = sum_j x_j exp(-2 pi i j (k + shift) / n)
// for k = 0..n-1, shift 0 (r2hc) or 1/2 (the shifted kind).
std::vector<C> naive_r2hc(const std::vector<long double> &x, bool shifted = false);
// Its unnormalised inverse: y_j = sum_k X_k exp(+2 pi i j (k + shift) / n),
// X given for every k (Hermitian for real results).
std::vector<long double> naive_hc2r(const std::vector<C> &X, bool shifted = false);

}  // namespace gen

#endif
