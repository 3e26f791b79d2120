// The exact reference transform of the accuracy tests: a multi-precision
// arithmetic of ten base-65536 digits (160 bits, every operation chops),
// sines and cosines by octant reduction and Taylor series, and a radix-2 FFT
// for powers of two with Bluestein's convolution for every other size.
#ifndef VREK_KORRIN2_MP_H
#define VREK_KORRIN2_MP_H

#include <cstdint>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

// The six relative errors of out, the library's unscaled transform of in
// with the given sign, n >= 1 interleaved complex values each: forward L1,
// L2 and L-infinity against the reference transform of in, then the same
// for the reference inverse of out divided by n against in.
void mp_fft_accuracy(int n, const bench_real *in, const bench_real *out, int sign, double errs[6]);

// Frees the cached Bluestein tables; the next transform rebuilds them.
void mp_cleanup();

// ------------------------------------------------------------------------
// The arithmetic itself, declared here for the unit tests.

// sign * 0.d9 d8 ... d0 (base 65536) * 65536^expt; d9 != 0 unless zero,
// which has expt -32768 and all digits 0.
struct mp_number {
  std::int16_t sign;
  std::int16_t expt;
  std::uint16_t digits[10];
};

struct mp_complex {
  mp_number re;
  mp_number im;
};

extern const mp_number mp_one, mp_two, mp_2pi, mp_inv_fact31, mp_inv_fact32;

// Exact for every finite value of the real type (floats widen exactly); a
// value that is not finite stops the program with a harness assertion.
mp_number mp_from_real(double v);
// Rounded to the nearest value of the real type, ties to even.
bench_real mp_to_real(const mp_number &a);
mp_number mp_from_int(int k);                            // 1 <= |k| < 65536
int mp_compare(const mp_number &a, const mp_number &b);  // by magnitude
bool mp_equal(const mp_number &a, const mp_number &b);
mp_number mp_mul(const mp_number &a, const mp_number &b);
mp_number mp_add(const mp_number &a, const mp_number &b);
mp_number mp_sub(const mp_number &a, const mp_number &b);
mp_number mp_inv(const mp_number &a);
mp_number mp_sin(double m, double n);  // sin(2 pi m / n)
mp_number mp_cos(double m, double n);
mp_complex mp_twiddle(int m, int n);  // exp(+2 pi i m / n)
// x replaced by its unscaled transform with exp(sign 2 pi i j k / n).
void mp_fft(mp_complex *x, int n, int sign);
// Relative L1, L2 and L-infinity distance of x from ref, over the 2n parts.
void mp_rel_errors(const mp_complex *ref, const mp_complex *x, int n, double e[3]);

}  // namespace VREK_BENCH_NS

#endif
