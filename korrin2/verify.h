// Verification and accuracy of a transform seen as a black box: algebraic
// identities every discrete Fourier transform satisfies (impulse response,
// linearity, time and frequency shift, untouched input), checked on random
// data, and errors measured against the multi-precision reference.
#ifndef VREK_KORRIN2_VERIFY_H
#define VREK_KORRIN2_VERIFY_H

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

// Verifier arrays are packed complex arrays (real part, then imaginary part,
// element after element): transform j of a vector of transforms of n points
// is elements j*n .. j*n + n - 1, its dimensions row-major.

// The problem as a transform of verifier arrays: apply reads in and writes
// out, and leaves in alone unless copy_back_input is set.
struct transform_closure {
  explicit transform_closure(bench_problem *p) : problem(p) {}
  virtual void apply(bench_real *in, bench_real *out) = 0;

  bench_problem *problem;
  // Set by the input-preservation test: apply then also copies the
  // problem's input, as the plan left it, back into in.
  bool copy_back_input = false;

 protected:
  ~transform_closure() = default;
};

struct verify_errors {
  double linear;
  double impulse;
  double shift;
};

// Forward L1, L2, L-infinity, then inverse L1, L2, L-infinity.
using accuracy_errors = double[6];

// Turns random values into a valid input of the transform, in place.
using fixup_fn = void (*)(bench_real *a, int n);

// ----------------------------------------------------- verification library

double random_real();  // bench_rand() / 32767.0 - 0.5

// max over i of max(|a.re - b.re|, |a.im - b.im|), divided by max over i of
// min(max(|a.re|, |a.im|), max(|b.re|, |b.im|)); 0 for n <= 0.
double complex_rel_error(const bench_real *a, const bench_real *b, int n);

void complex_array_make_real(bench_real *a, int n);
void complex_array_make_hermitian_1d(bench_real *a, int n);
// a[k] = conj(a[-k]) for every multi-index k over the dimensions' lengths,
// with element stride `stride` for the innermost one.
void complex_array_make_hermitian(bench_real *a, int rnk, const bench_tensor_dim *dims, int stride);

// A copy of t with packed row-major strides, innermost stride s.
bench_tensor *bench_tensor_pack(const bench_tensor *t, int s);

// Every array holds N = n * vecn elements and is scratch.  A comparison above
// the tolerance prints the report and ends the program with status 1.
double impulse_test(transform_closure *k, int n, int vecn, bench_real *inA, bench_real *inB,
                    bench_real *inC, bench_real *outA, bench_real *outB, bench_real *outC,
                    bench_real *tmp, int rounds, double tol);
double linear_test(transform_closure *k, int realp, int N, bench_real *inA, bench_real *inB,
                   bench_real *inC, bench_real *outA, bench_real *outB, bench_real *outC,
                   bench_real *tmp, int rounds, double tol);

enum shift_kind { TIME_SHIFT = 0, FREQ_SHIFT = 1 };
double shift_test(transform_closure *k, int realp, const bench_tensor *sz, int n, int vecn,
                  double sign, bench_real *inA, bench_real *inB, bench_real *outA, bench_real *outB,
                  bench_real *tmp, int rounds, double tol, shift_kind which);
void preserves_input_test(transform_closure *k, fixup_fn fixup, int N, bench_real *inA,
                          bench_real *inB, bench_real *outB, int rounds);

// Errors of the closure's outputs against the reference transform over
// random and impulse inputs of n elements: mean L1, root-mean-square L2 and
// largest L-infinity, forward and inverse.
void accuracy_test(transform_closure *k, fixup_fn fixup, int sign, int n, bench_real *a,
                   bench_real *b, int rounds, int impulse_rounds, accuracy_errors t);

// ------------------------------------------------- copies between layouts

// dst[input position in dst_t] = src[output position in src_t], reals.
void real_tensor_copy(const bench_real *src, const bench_tensor *src_t, bench_real *dst,
                      const bench_tensor *dst_t);

// ------------------------------------------------------------ the drivers

// The --verify and --accuracy options.
void verify_run(const char *text, int rounds, double tol);
void accuracy_run(const char *text, int rounds, int impulse_rounds);

// Verifies a problem whose plan is set up; prints "%g %g %g" (linear,
// impulse, shift) when verbose_level is not 0.  The planner hook checks
// every plan through it.
void verify_problem(bench_problem *p, int rounds, double tol);
void accuracy_problem(bench_problem *p, int rounds, int impulse_rounds);

void verify_dft(bench_problem *p, int rounds, double tol, verify_errors *e);
void accuracy_dft(bench_problem *p, int rounds, int impulse_rounds, accuracy_errors t);
void verify_rdft2(bench_problem *p, int rounds, double tol, verify_errors *e);
void accuracy_rdft2(bench_problem *p, int rounds, int impulse_rounds, accuracy_errors t);

}  // namespace VREK_BENCH_NS

#endif
