// Verification and accuracy of real-to-real problems.  Verification knows
// each kind's basis functions: it predicts the response to an impulse
// exactly and the effect of summing every value's two neighbours under the
// kind's symmetric or periodic extension.  Accuracy embeds a 1-d transform
// in a longer complex DFT of a symmetric sequence.
#ifndef VREK_KORRIN2_VERIFY_R2R_H
#define VREK_KORRIN2_VERIFY_R2R_H

#include "korrin2/bench.h"
#include "korrin2/verify.h"

namespace VREK_BENCH_NS {

void verify_r2r(bench_problem *p, int rounds, double tol, verify_errors *e);
void accuracy_r2r(bench_problem *p, int rounds, int impulse_rounds, accuracy_errors t);

// ------------------------------------------------------------------------
// The pieces, declared here for the unit tests.

// cos(2 pi m / n) and sin(2 pi m / n), folded into [0, n/8] before the
// library call, so that multiples of n/4 give exact zeros and ones.  m is
// reduced modulo n first; a period n <= 0 has no value (NaN).
double bench_cos_2pi(int m, int n);
double bench_sin_2pi(int m, int n);

// The basis functions of the kinds: (a, b, m) -> value.  Their products are
// formed in 64 bits and reduced modulo the period.
using r2r_basis = double (*)(int a, int b, int m);
double r2r_basis_cos(int a, int b, int m);              // cos 2pi ab/m
double r2r_basis_cos_jhalf(int a, int b, int m);        // cos 2pi a(b+1/2)/m
double r2r_basis_cos_ihalf(int a, int b, int m);        // cos 2pi (a+1/2)b/m
double r2r_basis_cos_ihalf_jhalf(int a, int b, int m);  // cos 2pi (a+1/2)(b+1/2)/m
double r2r_basis_sin(int a, int b, int m);
double r2r_basis_sin_jhalf(int a, int b, int m);
double r2r_basis_sin_ihalf(int a, int b, int m);
double r2r_basis_sin_ihalf_jhalf(int a, int b, int m);
double r2r_basis_hc_select(int a, int b, int m);  // 1 in the real half
double r2r_basis_hc(int a, int b, int m);         // cos 2pi a min(b, m-b)/m
double r2r_basis_one(int a, int b, int m);

// max |a[i] - b[i]| over max min(|a[i]|, |b[i]|); 0 when both are below
// 1e-14, or for n <= 0.  A NaN anywhere is the assertion "!isnan(e)".
double real_rel_error(const bench_real *a, const bench_real *b, int n);

// dst row j = src row j-1 + src row j+1 along a dimension of m rows, at
// index (ib*m + row)*na + ia, the rows beyond the ends taken from the
// kind's extension.
void real_array_shift_sum(bench_real *dst, const bench_real *src, int m, int nb, int na, int kind);

}  // namespace VREK_BENCH_NS

#endif
