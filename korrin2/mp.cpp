// The multi-precision reference transform.  Numbers are ten base-65536
// digits with a sign and an exponent; every operation chops to ten digits,
// and the only floating-point steps are the conversions, the first estimate
// of a reciprocal and the octant reduction of angles (integers or quarters).
#include "korrin2/mp.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

namespace {

constexpr int kDigits = 10;
constexpr std::int16_t kZeroExpt = -32768;

mp_number mp_zero() {
  mp_number z;
  z.sign = 1;
  z.expt = kZeroExpt;
  std::memset(z.digits, 0, sizeof z.digits);
  return z;
}

inline bool mp_is_zero(const mp_number &a) { return a.digits[kDigits - 1] == 0; }

inline mp_number mp_neg(mp_number a) {
  a.sign = static_cast<std::int16_t>(-a.sign);
  return a;
}

// The number 0.acc[top] acc[top-1] ... acc[0] * 65536^expt with sign s:
// leading zero digits are skipped, ten digits kept, the rest dropped.
mp_number mp_normalise(const std::uint16_t *acc, int top, int expt, int s) {
  while (top >= 0 && acc[top] == 0) {
    --top;
    --expt;
  }
  if (top < 0) return mp_zero();
  mp_number r;
  r.sign = static_cast<std::int16_t>(s);
  r.expt = static_cast<std::int16_t>(expt);
  for (int i = kDigits - 1; i >= 0; --i, --top) r.digits[i] = top >= 0 ? acc[top] : 0;
  return r;
}

mp_number mp_make(int sign, int expt, std::initializer_list<std::uint16_t> msd_first) {
  mp_number r = mp_zero();
  r.sign = static_cast<std::int16_t>(sign);
  r.expt = static_cast<std::int16_t>(expt);
  int i = kDigits - 1;
  for (std::uint16_t d : msd_first) r.digits[i--] = d;
  return r;
}

// |a| + |b|: the sum keeps its carry as an eleventh digit.
mp_number mp_add_mag(int s, const mp_number &a, const mp_number &b) {
  const bool a_larger = mp_compare(a, b) == 1;
  const mp_number &L = a_larger ? a : b;
  const mp_number &S = a_larger ? b : a;
  const int d = L.expt - S.expt;
  std::uint16_t acc[kDigits + 1];
  std::uint32_t carry = 0;
  for (int i = 0; i < kDigits; ++i) {
    std::uint32_t t = L.digits[i] + carry;
    if (d <= kDigits - 1 && i <= kDigits - 1 - d) t += S.digits[i + d];
    acc[i] = static_cast<std::uint16_t>(t & 0xffff);
    carry = t >> 16;
  }
  acc[kDigits] = static_cast<std::uint16_t>(carry);
  return mp_normalise(acc, kDigits, L.expt + 1, a_larger ? a.sign : s * b.sign);
}

// The larger magnitude minus the smaller.
mp_number mp_sub_mag(int s, const mp_number &a, const mp_number &b) {
  const bool a_larger = mp_compare(a, b) == 1;
  const mp_number &L = a_larger ? a : b;
  const mp_number &S = a_larger ? b : a;
  const int d = L.expt - S.expt;
  std::uint16_t acc[kDigits];
  std::int32_t borrow = 0;
  for (int i = 0; i < kDigits; ++i) {
    std::int32_t t = static_cast<std::int32_t>(L.digits[i]) - borrow;
    if (d <= kDigits - 1 && i <= kDigits - 1 - d) t -= S.digits[i + d];
    borrow = t < 0;
    acc[i] = static_cast<std::uint16_t>(t + (borrow << 16));
  }
  return mp_normalise(acc, kDigits - 1, L.expt, a_larger ? a.sign : s * b.sign);
}

constexpr double kTwoToMinus16 = 1.0 / 65536.0;

}  // namespace

const mp_number mp_one = mp_make(1, 1, {0x0001});
const mp_number mp_two = mp_make(1, 1, {0x0002});
const mp_number mp_2pi =
    mp_make(1, 1, {0x0006, 0x487E, 0xD511, 0x0B46, 0x11A6, 0x2633, 0x145C, 0x06E0, 0xE689, 0x4812});
const mp_number mp_inv_fact31 = mp_make(
    1, -7, {0xA1A6, 0x973C, 0x1FAD, 0xE217, 0x0F72, 0x37D3, 0x5FE1, 0xC89D, 0xB179, 0x6DB7});
const mp_number mp_inv_fact32 = mp_make(
    1, -7, {0x050D, 0x34B9, 0xE0FD, 0x6F10, 0xB87B, 0x91BE, 0x9AFF, 0x0E44, 0xED8B, 0xCB6E});

// ------------------------------------------------------------- arithmetic

mp_number mp_from_real(double v) {
  // A broken plan may write infinities or NaNs; the scaling loops below
  // would never end on them.
  VREK_BENCH_ASSERT(std::isfinite(v));
  // A floating-point compare, so that a subnormal read as zero (denormals-
  // are-zero mode) converts to zero instead of scaling for ever.
  if (v == 0.0) return mp_zero();
  mp_number a = mp_zero();
  a.sign = v < 0.0 ? -1 : 1;
  if (v < 0.0) v = -v;
  int e = 0;
  while (v >= 1.0) {
    v *= kTwoToMinus16;
    ++e;
  }
  while (v < kTwoToMinus16) {
    v *= 65536.0;
    --e;
    // Flush-to-zero mode can lose a subnormal on the way up.
    if (v == 0.0) return mp_zero();
  }
  a.expt = static_cast<std::int16_t>(e);
  for (int i = kDigits - 1; i >= 0 && v != 0.0; --i) {
    v *= 65536.0;
    const double d = std::floor(v);
    a.digits[i] = static_cast<std::uint16_t>(d);
    v -= d;
  }
  return a;
}

bench_real mp_to_real(const mp_number &a) {
  if (mp_is_zero(a)) return 0;
    // The leading digits are summed exactly until they hold more than
    // (precision - 16) bits; the digits that decide the rounding follow in a
    // second exact sum, with half a unit of its last digit standing for any
    // nonzero digit further down (the sticky bit, still exact in the sum);
    // one addition then rounds to the nearest.
#if VREK_SINGLE
  constexpr int head_bits = 8, round_digits = 1;
#else
  constexpr int head_bits = 37, round_digits = 3;
#endif
  int i = kDigits - 1;
  double scale = kTwoToMinus16;
  double head = a.digits[i] * scale;
  int bits = 0;
  for (unsigned d = a.digits[i]; d; d >>= 1) ++bits;
  while (bits <= head_bits) {
    scale *= kTwoToMinus16;
    head += a.digits[--i] * scale;
    bits += 16;
  }
  double tail = 0.0;
  for (int k = 0; k < round_digits; ++k) {
    scale *= kTwoToMinus16;
    tail += a.digits[--i] * scale;
  }
  for (int k = i - 1; k >= 0; --k) {
    if (a.digits[k]) {
      tail += 0.5 * scale;
      break;
    }
  }
  double x = head + tail;
  for (int e = a.expt; e > 0; --e) x *= 65536.0;
  for (int e = a.expt; e < 0; ++e) x *= kTwoToMinus16;
  return static_cast<bench_real>(a.sign < 0 ? -x : x);
}

int mp_compare(const mp_number &a, const mp_number &b) {
  if (a.expt != b.expt) return a.expt > b.expt ? 1 : -1;
  for (int i = kDigits - 1; i >= 0; --i)
    if (a.digits[i] != b.digits[i]) return a.digits[i] > b.digits[i] ? 1 : -1;
  return 0;
}

bool mp_equal(const mp_number &a, const mp_number &b) {
  return a.sign == b.sign && mp_compare(a, b) == 0;
}

mp_number mp_from_int(int k) {
  mp_number r = mp_zero();
  r.sign = k < 0 ? -1 : 1;
  r.expt = 1;
  r.digits[kDigits - 1] = static_cast<std::uint16_t>(k < 0 ? -k : k);
  return r;
}

mp_number mp_mul(const mp_number &a, const mp_number &b) {
  std::uint16_t acc[2 * kDigits] = {};
  for (int i = 0; i < kDigits; ++i) {
    if (!a.digits[i]) continue;
    std::uint32_t carry = 0;
    for (int k = 0; k < kDigits; ++k) {
      // At most 65535 * 65535 + 2 * 65535: fits in 32 bits.
      const std::uint32_t t =
          static_cast<std::uint32_t>(a.digits[i]) * b.digits[k] + carry + acc[i + k];
      acc[i + k] = static_cast<std::uint16_t>(t & 0xffff);
      carry = t >> 16;
    }
    acc[i + kDigits] = static_cast<std::uint16_t>(carry);
  }
  return mp_normalise(acc, 2 * kDigits - 1, a.expt + b.expt, a.sign * b.sign);
}

mp_number mp_add(const mp_number &a, const mp_number &b) {
  return a.sign == b.sign ? mp_add_mag(1, a, b) : mp_sub_mag(1, a, b);
}

mp_number mp_sub(const mp_number &a, const mp_number &b) {
  return a.sign == b.sign ? mp_sub_mag(-1, a, b) : mp_add_mag(-1, a, b);
}

mp_number mp_inv(const mp_number &a) {
  // Newton's iteration y = y (2 - a y) from an estimate in the real type.
  // It ends when 2 - a y is exactly one, after at most three steps for the
  // sizes that occur; the cap only keeps a pathological case finite.
  mp_number y = mp_from_real(static_cast<bench_real>(1) / mp_to_real(a));
  for (int step = 0; step < 10; ++step) {
    const mp_number u = mp_sub(mp_two, mp_mul(a, y));
    if (mp_equal(u, mp_one)) break;
    y = mp_mul(y, u);
  }
  return y;
}

// ------------------------------------------------------------ trigonometry

namespace {

mp_number mp_angle(double m, double n) {
  return mp_mul(mp_mul(mp_inv(mp_from_real(n)), mp_from_real(m)), mp_2pi);
}

// Taylor series from the highest term, for |x| <= pi/4.
mp_number mp_sin_series(const mp_number &x) {
  const mp_number x2 = mp_mul(x, x);
  mp_number s = mp_inv_fact31, f = mp_inv_fact31;
  for (int k = 31; k > 1; k -= 2) {
    f = mp_mul(f, mp_from_int(k * (k - 1)));
    s = mp_sub(f, mp_mul(x2, s));
  }
  return mp_mul(x, s);
}

mp_number mp_cos_series(const mp_number &x) {
  const mp_number x2 = mp_mul(x, x);
  mp_number s = mp_inv_fact32, f = mp_inv_fact32;
  for (int k = 32; k > 0; k -= 2) {
    f = mp_mul(f, mp_from_int(k * (k - 1)));
    s = mp_sub(f, mp_mul(x2, s));
  }
  return s;
}

}  // namespace

// The argument is folded into the first octant, where the series are
// accurate; the comparisons are strict, so the octant boundaries reduce to
// exact zeros and to the series at pi/4.
mp_number mp_sin(double m, double n) {
  if (m < 0) return mp_neg(mp_sin(-m, n));
  if (m > n * 0.5) return mp_neg(mp_sin(n - m, n));
  if (m > n * 0.25) return mp_cos(m - n * 0.25, n);
  if (m > n * 0.125) return mp_cos(n * 0.25 - m, n);
  return mp_sin_series(mp_angle(m, n));
}

mp_number mp_cos(double m, double n) {
  if (m < 0) return mp_cos(-m, n);
  if (m > n * 0.5) return mp_cos(n - m, n);
  if (m > n * 0.25) return mp_neg(mp_sin(m - n * 0.25, n));
  if (m > n * 0.125) return mp_sin(n * 0.25 - m, n);
  return mp_cos_series(mp_angle(m, n));
}

// ---------------------------------------------------------------- twiddles

namespace {

// z * w and z * conj(w); the result may replace either operand.
mp_complex mp_cmul(const mp_complex &w, const mp_complex &z) {
  mp_complex r;
  r.re = mp_sub(mp_mul(w.re, z.re), mp_mul(w.im, z.im));
  r.im = mp_add(mp_mul(w.re, z.im), mp_mul(w.im, z.re));
  return r;
}

mp_complex mp_cmul_conj(const mp_complex &w, const mp_complex &z) {
  mp_complex r;
  r.re = mp_add(mp_mul(w.re, z.re), mp_mul(w.im, z.im));
  r.im = mp_sub(mp_mul(w.re, z.im), mp_mul(w.im, z.re));
  return r;
}

// Slot j holds exp(2 pi i 2^j / n_tw) for every 2^j < n_tw.
mp_complex twiddle_slots[64];
int n_tw = -1;

// The Bluestein tables of size n_bl: the chirp and the transformed kernel.
mp_complex *bl_chirp = nullptr;
mp_complex *bl_kernel = nullptr;
int n_bl = -1;

mp_complex *mp_complex_alloc(std::ptrdiff_t n) {
  return static_cast<mp_complex *>(bench_malloc_array(n, sizeof(mp_complex)));
}

}  // namespace

mp_complex mp_twiddle(int m, int n) {
  if (n != n_tw) {
    for (int j = 0; (std::int64_t{1} << j) < n; ++j) {
      const double p = static_cast<double>(std::int64_t{1} << j);
      twiddle_slots[j].re = mp_cos(p, n);
      twiddle_slots[j].im = mp_sin(p, n);
    }
    n_tw = n;
  }
  mp_complex w{mp_one, mp_zero()};
  if (m > 0) {
    for (int j = 0; m >> j; ++j)
      if ((m >> j) & 1) w = mp_cmul(twiddle_slots[j], w);
  } else if (m < 0) {
    const std::int64_t mm = -static_cast<std::int64_t>(m);
    for (int j = 0; mm >> j; ++j)
      if ((mm >> j) & 1) w = mp_cmul_conj(twiddle_slots[j], w);
  }
  return w;
}

// -------------------------------------------------------------- transforms

namespace {

void mp_fft_radix2(mp_complex *x, int n, int sign) {
  if (n <= 1) return;
  int lg = 0;
  while ((1 << lg) < n) ++lg;
  for (int i = 0; i < n - 1; ++i) {
    int j = 0;
    for (int b = 0; b < lg; ++b)
      if (i & (1 << b)) j |= 1 << (lg - 1 - b);
    if (i < j) {
      const mp_complex t = x[i];
      x[i] = x[j];
      x[j] = t;
    }
  }
  for (int h = 1; h < n; h *= 2) {
    for (int i = 0; i < h; ++i) {
      const mp_complex w = mp_twiddle(sign * i, 2 * h);
      for (int k = i; k < n; k += 2 * h) {
        const mp_complex &y = x[k + h];
        mp_complex t;
        t.re = mp_sub(mp_mul(y.re, w.re), mp_mul(y.im, w.im));
        t.im = mp_add(mp_mul(y.re, w.im), mp_mul(y.im, w.re));
        x[k + h].re = mp_sub(x[k].re, t.re);
        x[k + h].im = mp_sub(x[k].im, t.im);
        x[k].re = mp_add(x[k].re, t.re);
        x[k].im = mp_add(x[k].im, t.im);
      }
    }
  }
}

void mp_free_bluestein() {
  bench_free(bl_chirp);
  bench_free(bl_kernel);
  bl_chirp = bl_kernel = nullptr;
  n_bl = -1;
}

// The forward transform of any size as a convolution with the chirp
// c_k = exp(pi i k^2 / n), through radix-2 transforms of length N >= 2n.
void mp_bluestein(mp_complex *x, int n) {
  // Larger sizes would overflow the int indices of the chirp and kernel.
  VREK_BENCH_ASSERT(n < (1 << 29));
  int N = 1;
  while (N < 2 * n) N *= 2;
  if (n != n_bl) {
    mp_free_bluestein();
    bl_chirp = mp_complex_alloc(n);
    // q_k = k^2 mod 2n in (0, 2n], kept without overflow.
    std::int64_t q = 0;
    for (int k = 0; k < n; ++k) {
      if (k > 0) {
        q += 2 * static_cast<std::int64_t>(k) - 1;
        while (q > 2 * static_cast<std::int64_t>(n)) q -= 2 * static_cast<std::int64_t>(n);
      }
      bl_chirp[k] = mp_twiddle(static_cast<int>(q), 2 * n);
    }
    bl_kernel = mp_complex_alloc(N);
    for (int k = 0; k < N; ++k) bl_kernel[k].re = bl_kernel[k].im = mp_zero();
    for (int k = 0; k < n; ++k) bl_kernel[k] = bl_chirp[k];
    for (int k = 1; k < n; ++k) bl_kernel[N - k] = bl_chirp[k];
    mp_fft_radix2(bl_kernel, N, -1);
    n_bl = n;
  }
  mp_complex *work = mp_complex_alloc(N);
  for (int k = 0; k < N; ++k) work[k].re = work[k].im = mp_zero();
  for (int k = 0; k < n; ++k) work[k] = mp_cmul_conj(bl_chirp[k], x[k]);
  mp_fft_radix2(work, N, -1);
  for (int k = 0; k < N; ++k) work[k] = mp_cmul(work[k], bl_kernel[k]);
  mp_fft_radix2(work, N, 1);
  const mp_number inv_N = mp_from_real(1.0 / N);
  for (int k = 0; k < n; ++k) {
    x[k] = mp_cmul_conj(bl_chirp[k], work[k]);
    x[k].re = mp_mul(x[k].re, inv_N);
    x[k].im = mp_mul(x[k].im, inv_N);
  }
  bench_free(work);
}

void mp_swap_parts(mp_complex *x, int n) {
  for (int k = 0; k < n; ++k) {
    const mp_number t = x[k].re;
    x[k].re = x[k].im;
    x[k].im = t;
  }
}

void mp_load(mp_complex *x, const bench_real *v, int n) {
  for (int k = 0; k < n; ++k) {
    x[k].re = mp_from_real(v[2 * k]);
    x[k].im = mp_from_real(v[2 * k + 1]);
  }
}

}  // namespace

void mp_fft(mp_complex *x, int n, int sign) {
  if (power_of_two(n)) {
    mp_fft_radix2(x, n, sign);
  } else if (sign == -1) {
    mp_bluestein(x, n);
  } else {
    // The backward transform is the forward one with the parts exchanged.
    mp_swap_parts(x, n);
    mp_bluestein(x, n);
    mp_swap_parts(x, n);
  }
}

// ------------------------------------------------------------------ errors

void mp_rel_errors(const mp_complex *ref, const mp_complex *x, int n, double e[3]) {
  double sum_r = 0, sum_r2 = 0, max_r = 0, sum_q = 0, sum_q2 = 0, max_q = 0;
  for (int k = 0; k < 2 * n; ++k) {
    const mp_number &a = (k & 1) ? ref[k / 2].im : ref[k / 2].re;
    const mp_number &b = (k & 1) ? x[k / 2].im : x[k / 2].re;
    const double r = std::fabs(static_cast<double>(mp_to_real(a)));
    const double q = std::fabs(static_cast<double>(mp_to_real(mp_sub(a, b))));
    sum_r += r;
    sum_r2 += r * r;
    sum_q += q;
    sum_q2 += q * q;
    if (r > max_r) max_r = r;
    if (q > max_q) max_q = q;
  }
  e[0] = sum_q / sum_r;
  e[1] = std::sqrt(sum_q2 / sum_r2);
  e[2] = max_q / max_r;
}

void mp_fft_accuracy(int n, const bench_real *in, const bench_real *out, int sign, double errs[6]) {
  mp_complex *p = mp_complex_alloc(n);
  mp_complex *q = mp_complex_alloc(n);
  const mp_number inv_n = mp_inv(mp_from_real(n));

  mp_load(p, in, n);
  mp_load(q, out, n);
  mp_fft(p, n, sign);
  mp_rel_errors(p, q, n, errs);

  mp_load(p, in, n);
  mp_load(q, out, n);
  for (int k = 0; k < n; ++k) {
    q[k].re = mp_mul(q[k].re, inv_n);
    q[k].im = mp_mul(q[k].im, inv_n);
  }
  mp_fft(q, n, -sign);
  mp_rel_errors(p, q, n, errs + 3);

  bench_free(q);
  bench_free(p);
}

void mp_cleanup() { mp_free_bluestein(); }

}  // namespace VREK_BENCH_NS
