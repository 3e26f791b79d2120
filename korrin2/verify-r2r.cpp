// Verification and accuracy of real-to-real problems.  The verifier arrays
// are packed real arrays.  Three tests: the impulse response, predicted
// exactly as a product of one basis value per dimension; linearity; and a
// time shift, where every value is replaced by the sum of its neighbours
// under the kind's extension, which multiplies output k by a known cosine.
// Accuracy runs a 1-d transform on the symmetric complex sequence whose
// DFT it computes and compares the rebuilt DFT with the reference.
#include "korrin2/verify-r2r.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "korrin2/verify-copy.h"

namespace VREK_BENCH_NS {

// ------------------------------------------------------------- trigonometry

namespace {

// x * y modulo p > 0, with the sign of the product, for factors below 2^32
// in magnitude (their product fits 64 unsigned bits).  A nonzero multiple
// of p gives +-p rather than 0: folding the reduced value then ends on the
// same point, and on the same sign of a zero sine, as folding the full
// product would.
std::int64_t product_mod(std::int64_t x, std::int64_t y, std::int64_t p) {
  const bool negative = (x < 0) != (y < 0);
  const std::uint64_t ux =
      x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
  const std::uint64_t uy =
      y < 0 ? 0 - static_cast<std::uint64_t>(y) : static_cast<std::uint64_t>(y);
  const std::uint64_t up = static_cast<std::uint64_t>(p);
  std::uint64_t r = (ux * uy) % up;
  if (r == 0 && ux != 0 && uy != 0) r = up;
  return negative ? -static_cast<std::int64_t>(r) : static_cast<std::int64_t>(r);
}

// s * cos(2 pi x / n) (cosine state) or s * sin(2 pi x / n) (sine state),
// moved into [0, n/8] by the symmetries before the library call; |x| <= n.
double fold_2pi(bool sine, std::int64_t x_int, std::int64_t n_int) {
  const double n = static_cast<double>(n_int);
  const double half = 0.5 * n, quarter = 0.5 * half, eighth = 0.5 * quarter;
  double x = static_cast<double>(x_int), s = 1.0;
  for (;;) {
    if (!sine) {
      x = std::fabs(x);
      while (x > half) x = std::fabs(n - x);
      if (x <= eighth) return s * std::cos(x * 6.283185307179586 / n);
      x = quarter - x;
      sine = true;
    } else if (x < 0) {
      x = -x;
      s = -s;
    } else if (x > half) {
      x = n - x;
      s = -s;
    } else if (x > eighth) {
      x = quarter - x;
      sine = false;
    } else {
      return s * std::sin(x * 6.283185307179586 / n);
    }
  }
}

// cos or sin of 2 pi x y / n, the product reduced modulo the period first.
double trig_2pi(bool sine, std::int64_t x, std::int64_t y, std::int64_t n) {
  if (n <= 0) return std::nan("");
  return fold_2pi(sine, product_mod(x, y, n), n);
}

}  // namespace

double bench_cos_2pi(int m, int n) { return trig_2pi(false, m, 1, n); }
double bench_sin_2pi(int m, int n) { return trig_2pi(true, m, 1, n); }

// ------------------------------------------------------- basis functions

namespace {
inline std::int64_t twice_plus_one(int a) { return 2 * static_cast<std::int64_t>(a) + 1; }
}  // namespace

double r2r_basis_cos(int a, int b, int m) { return trig_2pi(false, a, b, m); }
double r2r_basis_cos_jhalf(int a, int b, int m) {
  return trig_2pi(false, a, twice_plus_one(b), 2 * static_cast<std::int64_t>(m));
}
double r2r_basis_cos_ihalf(int a, int b, int m) {
  return trig_2pi(false, twice_plus_one(a), b, 2 * static_cast<std::int64_t>(m));
}
double r2r_basis_cos_ihalf_jhalf(int a, int b, int m) {
  return trig_2pi(false, twice_plus_one(a), twice_plus_one(b), 4 * static_cast<std::int64_t>(m));
}
double r2r_basis_sin(int a, int b, int m) { return trig_2pi(true, a, b, m); }
double r2r_basis_sin_jhalf(int a, int b, int m) {
  return trig_2pi(true, a, twice_plus_one(b), 2 * static_cast<std::int64_t>(m));
}
double r2r_basis_sin_ihalf(int a, int b, int m) {
  return trig_2pi(true, twice_plus_one(a), b, 2 * static_cast<std::int64_t>(m));
}
double r2r_basis_sin_ihalf_jhalf(int a, int b, int m) {
  return trig_2pi(true, twice_plus_one(a), twice_plus_one(b), 4 * static_cast<std::int64_t>(m));
}
double r2r_basis_hc_select(int, int b, int m) {
  return b <= static_cast<std::int64_t>(m) - b ? 1.0 : 0.0;
}
double r2r_basis_hc(int a, int b, int m) {
  const std::int64_t mb = static_cast<std::int64_t>(m) - b;
  return trig_2pi(false, a, b <= mb ? b : mb, m);
}
double r2r_basis_one(int, int, int) { return 1.0; }

// ------------------------------------------------------------ real arrays

namespace {

void rarand(bench_real *a, int n) {
  for (int i = 0; i < n; ++i) a[i] = static_cast<bench_real>(random_real());
}

void raadd(bench_real *c, const bench_real *a, const bench_real *b, int n) {
  for (int i = 0; i < n; ++i) c[i] = a[i] + b[i];
}

void rasub(bench_real *c, const bench_real *a, const bench_real *b, int n) {
  for (int i = 0; i < n; ++i) c[i] = a[i] - b[i];
}

void rascale(bench_real *a, bench_real s, int n) {
  for (int i = 0; i < n; ++i) a[i] *= s;
}

// The comparison step: a is the computed array, b the expected one.
double racmp(const bench_real *a, const bench_real *b, int n, const char *test, double tol) {
  const double d = real_rel_error(a, b, n);
  if (d > tol) {
    std::fflush(stdout);
    std::fprintf(stderr, "Found relative error %e (%s)\n", d, test);
    for (int i = 0; i < n; ++i)
      std::fprintf(stderr, "%8d %16.12f   %16.12f\n", i, static_cast<double>(a[i]),
                   static_cast<double>(b[i]));
    std::fflush(stderr);
    std::_Exit(1);
  }
  return d;
}

}  // namespace

double real_rel_error(const bench_real *a, const bench_real *b, int n) {
  if (n <= 0) return 0.0;
  double e = 0.0, mag = 0.0;
  for (int i = 0; i < n; ++i) {
    // the difference is taken in the real type and widened
    const double d = std::fabs(static_cast<double>(a[i] - b[i]));
    // a NaN must reach the assertion: a running maximum would drop it
    if (std::isnan(d) || std::isnan(e)) {
      e = std::nan("");
    } else if (d > e) {
      e = d;
    }
    const double ma = std::fabs(static_cast<double>(a[i])),
                 mb = std::fabs(static_cast<double>(b[i]));
    const double mn = ma < mb ? ma : mb;
    if (mn > mag) mag = mn;
  }
  if (std::fabs(mag) < 1e-14 && std::fabs(e) < 1e-14)
    e = 0.0;
  else
    e /= mag;
  VREK_BENCH_ASSERT_TEXT(!std::isnan(e), "!isnan(e)");
  return e;
}

void real_array_shift_sum(bench_real *dst, const bench_real *src, int m, int nb, int na, int kind) {
  // The extension of the cosine and sine kinds: row -1 = p0 row 0 + p1 row 1
  // and row m = q0 row m-1 + q1 row m-2, from redft00 to rodft11.
  static const int ext[8][4] = {
      {0, 1, 0, 1}, {0, 1, 0, 0}, {1, 0, 1, 0},   {1, 0, -1, 0},
      {0, 0, 0, 0}, {0, 0, 0, 1}, {-1, 0, -1, 0}, {-1, 0, 1, 0},
  };
  for (int ib = 0; ib < nb; ++ib)
    for (int ia = 0; ia < na; ++ia) {
      const std::ptrdiff_t base = static_cast<std::ptrdiff_t>(ib) * m * na + ia;
      auto S = [&](int j) -> bench_real { return src[base + static_cast<std::ptrdiff_t>(j) * na]; };
      auto D = [&](int j) -> bench_real & {
        return dst[base + static_cast<std::ptrdiff_t>(j) * na];
      };
      // a row outside the block counts as 0
      auto S0 = [&](int j) -> bench_real { return j >= 0 && j < m ? S(j) : bench_real(0); };

      if (kind == R2R_R2HC || kind == R2R_DHT) {
        for (int j = 0; j < m; ++j) D(j) = S(j == 0 ? m - 1 : j - 1) + S(j + 1 == m ? 0 : j + 1);
      } else if (kind == R2R_HC2R) {
        // Real and imaginary parts of the spectrum at any k, extended as
        // that of a real sequence of length m.
        auto R = [&](int k) -> bench_real {
          k = ((k % m) + m) % m;
          return S(2 * k <= m ? k : m - k);
        };
        auto I = [&](int k) -> bench_real {
          k = ((k % m) + m) % m;
          if (k == 0 || 2 * k == m) return 0;
          return 2 * k < m ? S(m - k) : -S(k);
        };
        for (int k = 0; 2 * k <= m; ++k) D(k) = R(k - 1) + R(k + 1);
        for (int k = 1; 2 * k < m; ++k) D(m - k) = I(k - 1) + I(k + 1);
      } else {
        const int *e = ext[kind - R2R_REDFT00];
        const bench_real before = e[0] * S0(0) + e[1] * S0(1);
        const bench_real after = e[2] * S0(m - 1) + e[3] * S0(m - 2);
        for (int j = 0; j < m; ++j)
          D(j) = (j > 0 ? S(j - 1) : before) + (j + 1 < m ? S(j + 1) : after);
      }
    }
}

// ----------------------------------------------------------- verification

namespace {

struct r2r_dim {
  int n;
  int logical_n;      // the period the basis functions refer to
  int input_offset;   // added to the impulse's input index 0
  int output_offset;  // added to every output index
  r2r_basis impulse_basis;
  r2r_basis shift_basis;  // time-shift factor 2 shift_basis(1, k + output_offset, logical_n)
  int kind;
};

// logical_n = scale * (n + shift).
struct r2r_kind_row {
  int scale, shift;
  int input_offset, output_offset;
  r2r_basis impulse_basis, shift_basis;
  int factor;  // of the impulse scale; rodft01 of one point takes 1
};

const r2r_kind_row r2r_kind_table[11] = {
    {1, 0, 0, 0, r2r_basis_hc_select, r2r_basis_hc, 1},               // r2hc
    {1, 0, 0, 0, r2r_basis_one, r2r_basis_cos, 1},                    // hc2r
    {1, 0, 0, 0, r2r_basis_one, r2r_basis_cos, 1},                    // dht
    {2, -1, 0, 0, r2r_basis_cos, r2r_basis_cos, 1},                   // redft00
    {2, 0, 0, 0, r2r_basis_cos_jhalf, r2r_basis_cos_jhalf, 1},        // redft01
    {2, 0, 0, 0, r2r_basis_cos_ihalf, r2r_basis_cos, 2},              // redft10
    {2, 0, 0, 0, r2r_basis_cos_ihalf_jhalf, r2r_basis_cos_jhalf, 2},  // redft11
    {2, 1, 1, 1, r2r_basis_sin, r2r_basis_cos, 2},                    // rodft00
    {2, 0, 1, 0, r2r_basis_sin_jhalf, r2r_basis_cos_jhalf, 2},        // rodft01
    {2, 0, 0, 1, r2r_basis_sin_ihalf, r2r_basis_cos, 2},              // rodft10
    {2, 0, 0, 0, r2r_basis_sin_ihalf_jhalf, r2r_basis_cos_jhalf, 2},  // rodft11
};

struct r2r_verify_context {
  explicit r2r_verify_context(bench_problem *p)
      : problem(p),
        sz(p->sz),
        total(bench_tensor_append(p->vecsz, p->sz)),
        packed(bench_tensor_pack(total, 1)) {}
  ~r2r_verify_context() {
    bench_tensor_destroy(packed);
    bench_tensor_destroy(total);
  }
  r2r_verify_context(const r2r_verify_context &) = delete;
  r2r_verify_context &operator=(const r2r_verify_context &) = delete;

  bench_problem *problem;
  const bench_tensor *sz;
  bench_tensor *total;   // vecsz, then sz
  bench_tensor *packed;  // the verifier layout, in reals
};

// Runs the plan once on a packed real input, giving a packed real output.
void r2r_closure_apply(const r2r_verify_context *k, const bench_real *in, bench_real *out) {
  bench_problem *p = k->problem;
  real_tensor_copy(in, k->packed, p->in, k->total);
  closure_run_plan(p);
  real_tensor_copy(p->out, k->total, out, k->packed);
}

// The expected impulse response of one transform: a block of `block`
// values for the remaining r dimensions.  In the single-precision builds
// the running product is rounded to the real type at every dimension.
void r2r_basis_product(int r, const r2r_dim *d, bench_real *out, double value, int block) {
  if (r == 0) {
    *out = static_cast<bench_real>(value);
    return;
  }
  const int m = d->n, sub = block / m;
  for (int k = 0; k < m; ++k) {
    const double b = d->impulse_basis(d->input_offset, k + d->output_offset, d->logical_n);
    const double v = static_cast<bench_real>(value * b);
    r2r_basis_product(r - 1, d + 1, out + static_cast<std::ptrdiff_t>(k) * sub, v, sub);
  }
}

double r2r_impulse_test(const r2r_dim *dims, int n, int vecn, double scale,
                        const r2r_verify_context *k, bench_real *inA, bench_real *inB,
                        bench_real *inC, bench_real *outA, bench_real *outB, bench_real *outC,
                        bench_real *tmp, int rounds, double tol) {
  const int N = n * vecn;
  real_array_fill(inA, N, 0);
  for (int v = 0; v < vecn; ++v) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(v) * n;
    inA[at] = 1;
    r2r_basis_product(k->sz->rnk, dims, outA + at, scale, n);
  }
  r2r_closure_apply(k, inA, tmp);
  double e = racmp(tmp, outA, N, "impulse 1", tol);
  if (e < 0.0) e = 0.0;
  for (int r = 0; r < rounds; ++r) {
    rarand(inB, N);
    rasub(inC, inA, inB, N);
    r2r_closure_apply(k, inB, outB);
    r2r_closure_apply(k, inC, outC);
    raadd(tmp, outB, outC, N);
    const double d = racmp(tmp, outA, N, "impulse", tol);
    if (d > e) e = d;
  }
  return e;
}

double r2r_linear_test(int N, const r2r_verify_context *k, bench_real *inA, bench_real *inB,
                       bench_real *inC, bench_real *outA, bench_real *outB, bench_real *outC,
                       bench_real *tmp, int rounds, double tol) {
  double e = 0.0;
  for (int r = 0; r < rounds; ++r) {
    const bench_real alpha = static_cast<bench_real>(random_real());
    const bench_real beta = static_cast<bench_real>(random_real());
    rarand(inA, N);
    rarand(inB, N);
    r2r_closure_apply(k, inA, outA);
    r2r_closure_apply(k, inB, outB);
    rascale(outA, alpha, N);
    rascale(outB, beta, N);
    raadd(tmp, outA, outB, N);
    rascale(inA, alpha, N);
    rascale(inB, beta, N);
    raadd(inC, inA, inB, N);
    r2r_closure_apply(k, inC, outC);
    const double d = racmp(outC, tmp, N, "linear", tol);
    if (d > e) e = d;
  }
  return e;
}

double r2r_shift_test(int n, int vecn, const r2r_verify_context *k, bench_real *inA,
                      bench_real *inB, bench_real *outA, bench_real *outB, bench_real *tmp,
                      int rounds, double tol, const r2r_dim *dims) {
  const bench_tensor *sz = k->sz;
  if (sz->rnk == 0) return 0.0;
  const int N = n * vecn;
  double e = 0.0;
  int nb = 1, na = n;
  std::vector<double> factor;
  for (int dd = 0; dd < sz->rnk; ++dd) {
    const r2r_dim &d = dims[dd];
    const int m = d.n;
    na /= m;
    factor.resize(static_cast<std::size_t>(m));
    for (int row = 0; row < m; ++row)
      factor[row] = 2 * d.shift_basis(1, row + d.output_offset, d.logical_n);
    for (int r = 0; r < rounds; ++r) {
      rarand(inA, N);
      for (int v = 0; v < vecn; ++v) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(v) * n;
        real_array_shift_sum(inB + at, inA + at, m, nb, na, d.kind);
      }
      r2r_closure_apply(k, inA, outA);
      r2r_closure_apply(k, inB, outB);
      for (int v = 0; v < vecn; ++v)
        for (int ib = 0; ib < nb; ++ib)
          for (int row = 0; row < m; ++row)
            for (int ia = 0; ia < na; ++ia) {
              const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(v) * n +
                                       (static_cast<std::ptrdiff_t>(ib) * m + row) * na + ia;
              tmp[j] = static_cast<bench_real>(outA[j] * factor[row]);
            }
      const double s = racmp(tmp, outB, N, "time shift", tol);
      if (s > e) e = s;
    }
    nb *= m;
  }
  return e;
}

// The seven packed real arrays of one verification, freed together.
struct real_verifier_arrays {
  explicit real_verifier_arrays(int N)
      : inA(array(N)),
        inB(array(N)),
        inC(array(N)),
        outA(array(N)),
        outB(array(N)),
        outC(array(N)),
        tmp(array(N)) {}
  ~real_verifier_arrays() {
    bench_free(tmp);
    bench_free(outC);
    bench_free(outB);
    bench_free(outA);
    bench_free(inC);
    bench_free(inB);
    bench_free(inA);
  }
  real_verifier_arrays(const real_verifier_arrays &) = delete;
  real_verifier_arrays &operator=(const real_verifier_arrays &) = delete;

  static bench_real *array(int N) {
    return static_cast<bench_real *>(bench_malloc_array(N, sizeof(bench_real)));
  }

  bench_real *inA, *inB, *inC, *outA, *outB, *outC, *tmp;
};

}  // namespace

void verify_r2r(bench_problem *p, int rounds, double tol, verify_errors *e) {
  VREK_BENCH_ASSERT(p->kind == PROBLEM_R2R);
  if (rounds == 0) rounds = 20;
  double scale = 1.0;
  const int n = bench_tensor_size(p->sz), vecn = bench_tensor_size(p->vecsz);
  const int N = bench_problem_total_size(p);

  std::vector<r2r_dim> dims(static_cast<std::size_t>(p->sz->rnk));
  for (int i = 0; i < p->sz->rnk; ++i) {
    const int kind = p->r2r_kinds[i];
    if (kind < R2R_R2HC || kind > R2R_RODFT11) VREK_BENCH_ASSERT(0);
    const r2r_kind_row &row = r2r_kind_table[kind];
    r2r_dim &d = dims[i];
    d.n = p->sz->dims[i].n;
    const std::int64_t logical_n =
        static_cast<std::int64_t>(row.scale) * (static_cast<std::int64_t>(d.n) + row.shift);
    VREK_BENCH_ASSERT(logical_n <= INT_MAX);
    d.logical_n = static_cast<int>(logical_n);
    d.input_offset = row.input_offset;
    d.output_offset = row.output_offset;
    d.impulse_basis = row.impulse_basis;
    d.shift_basis = row.shift_basis;
    d.kind = kind;
    // a rodft01 of one point passes its input through
    scale *= (kind == R2R_RODFT01 && d.n == 1) ? 1 : row.factor;
  }

  real_verifier_arrays a(N);
  const r2r_verify_context k(p);
  e->impulse = r2r_impulse_test(dims.data(), n, vecn, scale, &k, a.inA, a.inB, a.inC, a.outA,
                                a.outB, a.outC, a.tmp, rounds, tol);
  e->linear =
      r2r_linear_test(N, &k, a.inA, a.inB, a.inC, a.outA, a.outB, a.outC, a.tmp, rounds, tol);
  e->shift =
      r2r_shift_test(n, vecn, &k, a.inA, a.inB, a.outA, a.outB, a.tmp, rounds, tol, dims.data());
}

// --------------------------------------------------------------- accuracy

namespace {

inline bench_real &re(bench_real *a, std::ptrdiff_t i) { return a[2 * i]; }
inline bench_real &im(bench_real *a, std::ptrdiff_t i) { return a[2 * i + 1]; }
inline bench_real re(const bench_real *a, std::ptrdiff_t i) { return a[2 * i]; }
inline bench_real im(const bench_real *a, std::ptrdiff_t i) { return a[2 * i + 1]; }

void zero_even_elements(bench_real *a, int n) {
  for (int i = 0; i < n; i += 2) re(a, i) = im(a, i) = 0;
}

void complex_array_make_real_even(bench_real *a, int n) {
  complex_array_make_real(a, n);
  for (int i = 1; 2 * i < n; ++i) re(a, n - i) = re(a, i);
}

void complex_array_make_real_odd(bench_real *a, int n) {
  complex_array_make_real(a, n);
  re(a, 0) = 0;
  for (int i = 1; 2 * i < n; ++i) re(a, n - i) = -re(a, i);
  if (n % 2 == 0) re(a, n / 2) = 0;
}

void complex_array_make_imag_odd(bench_real *a, int n) {
  for (int i = 0; i < n; ++i) re(a, i) = 0;
  im(a, 0) = 0;
  for (int i = 1; 2 * i < n; ++i) im(a, n - i) = -im(a, i);
  if (n % 2 == 0) im(a, n / 2) = 0;
}

void complex_array_make_imag_even_odd(bench_real *a, int n) {
  zero_even_elements(a, n);
  const int h = n / 2;
  for (int i = 1; 2 * i < h; ++i) im(a, h - i) = im(a, i);
  complex_array_make_imag_odd(a, n);
}

// Real, even about 0 and odd about n/4: the extension of redft01's input.
void redft01_fixup(bench_real *a, int n) {
  const int h = n / 2;
  for (int i = 1; 2 * i < h; ++i) re(a, h - i) = -re(a, i);
  if (h % 2 == 0) re(a, h / 2) = 0;
  re(a, h) = -re(a, 0);
  complex_array_make_real_even(a, n);
}

void redft10_fixup(bench_real *a, int n) {
  zero_even_elements(a, n);
  complex_array_make_real_even(a, n);
}

void redft11_fixup(bench_real *a, int n) {
  zero_even_elements(a, n);
  const int h = n / 2;
  re(a, 0) = 0;
  for (int i = 1; 2 * i < h; ++i) re(a, h - i) = -re(a, i);
  if (h % 2 == 0) re(a, h / 2) = 0;
  complex_array_make_real_even(a, n);
}

void rodft00_fixup(bench_real *a, int n) { complex_array_make_real_odd(a, n); }

void rodft01_fixup(bench_real *a, int n) {
  re(a, 0) = im(a, 0) = 0;
  complex_array_make_real_even(a, n / 2);
  complex_array_make_real_odd(a, n);
}

void rodft10_fixup(bench_real *a, int n) {
  zero_even_elements(a, n);
  complex_array_make_imag_odd(a, n);
}

void rodft11_fixup(bench_real *a, int n) {
  zero_even_elements(a, n);
  complex_array_make_real_even(a, n / 2);
  complex_array_make_real_odd(a, n);
}

// The problem as a complex DFT of length L: extracts the real-to-real
// input from the symmetric extension, runs the plan and rebuilds the DFT
// of the extension from the output.
struct r2r_extension_closure final : transform_closure {
  r2r_extension_closure(bench_problem *p, int L_) : transform_closure(p), L(L_) {}
  void apply(bench_real *in, bench_real *out) override;
  int L;
};

void r2r_extension_closure_apply(r2r_extension_closure *k, const bench_real *in, bench_real *out) {
  bench_problem *p = k->problem;
  const int n = p->sz->dims[0].n, L = k->L;
  const std::ptrdiff_t is = p->sz->dims[0].is, os = p->sz->dims[0].os;
  const int kind = p->r2r_kinds[0];
  auto x = [&](int j) -> bench_real & { return p->in[j * is]; };

  for (int j = 0; j < n; ++j) {
    switch (kind) {
      case R2R_R2HC:
      case R2R_REDFT00:
      case R2R_REDFT01:
        x(j) = re(in, j);
        break;
      case R2R_HC2R:
        x(j) = 2 * j <= n ? re(in, j) : im(in, j);
        break;
      case R2R_REDFT10:
      case R2R_REDFT11:
      case R2R_RODFT11:
        x(j) = re(in, 2 * j + 1);
        break;
      case R2R_RODFT00:
      case R2R_RODFT01:
        x(j) = re(in, j + 1);
        break;
      case R2R_RODFT10:
        x(j) = im(in, 2 * j + 1);
        break;
      default:
        VREK_BENCH_ASSERT(0);
    }
  }

  closure_run_plan(p);

  auto y = [&](int j) -> bench_real { return p->out[j * os]; };
  switch (kind) {
    case R2R_R2HC:
      for (int j = 0; 2 * j <= n; ++j) re(out, j) = y(j);
      for (int j = 1; 2 * j < n; ++j) im(out, j) = y(n - j);
      im(out, 0) = 0;
      if (n % 2 == 0) im(out, n / 2) = 0;
      complex_array_make_hermitian_1d(out, n);
      break;
    case R2R_HC2R:
      for (int j = 0; j < n; ++j) re(out, j) = y(j);
      complex_array_make_real(out, n);
      break;
    case R2R_REDFT00:
      for (int j = 0; j < n; ++j) re(out, j) = y(j);
      complex_array_make_real_even(out, L);
      break;
    case R2R_REDFT01:
      for (int j = 0; j < n; ++j) re(out, 2 * j + 1) = 2 * y(j);
      redft10_fixup(out, L);
      break;
    case R2R_REDFT10:
      for (int j = 0; j < n; ++j) re(out, j) = y(j);
      redft01_fixup(out, L);
      break;
    case R2R_REDFT11:
      for (int j = 0; j < n; ++j) re(out, 2 * j + 1) = 2 * y(j);
      redft11_fixup(out, L);
      break;
    case R2R_RODFT00:
      for (int j = 0; j < n; ++j) im(out, j + 1) = -y(j);
      complex_array_make_imag_odd(out, L);
      break;
    case R2R_RODFT01:
      for (int j = 0; j < n; ++j) im(out, 2 * j + 1) = -2 * y(j);
      rodft10_fixup(out, L);
      break;
    case R2R_RODFT10:
      for (int j = 0; j < n; ++j) re(out, j + 1) = y(j);
      rodft01_fixup(out, L);
      break;
    case R2R_RODFT11:
      for (int j = 0; j < n; ++j) im(out, 2 * j + 1) = -2 * y(j);
      complex_array_make_imag_even_odd(out, L);
      break;
    default:
      VREK_BENCH_ASSERT(0);
  }
}

void r2r_extension_closure::apply(bench_real *in, bench_real *out) {
  r2r_extension_closure_apply(this, in, out);
}

}  // namespace

void accuracy_r2r(bench_problem *p, int rounds, int impulse_rounds, accuracy_errors t) {
  VREK_BENCH_ASSERT(p->kind == PROBLEM_R2R);
  VREK_BENCH_ASSERT(p->sz->rnk == 1);
  VREK_BENCH_ASSERT(p->vecsz->rnk == 0);
  const std::int64_t n = bench_tensor_size(p->sz);
  std::int64_t L = 0;
  fixup_fn fixup = nullptr;
  switch (p->r2r_kinds[0]) {
    case R2R_R2HC:
      L = n;
      fixup = complex_array_make_real;
      break;
    case R2R_HC2R:
      L = n;
      fixup = complex_array_make_hermitian_1d;
      break;
    case R2R_REDFT00:
      L = 2 * n - 2;
      fixup = complex_array_make_real_even;
      break;
    case R2R_REDFT01:
      L = 4 * n;
      fixup = redft01_fixup;
      break;
    case R2R_REDFT10:
      L = 4 * n;
      fixup = redft10_fixup;
      break;
    case R2R_REDFT11:
      L = 8 * n;
      fixup = redft11_fixup;
      break;
    case R2R_RODFT00:
      L = 2 * n + 2;
      fixup = rodft00_fixup;
      break;
    case R2R_RODFT01:
      L = 4 * n;
      fixup = rodft01_fixup;
      break;
    case R2R_RODFT10:
      L = 4 * n;
      fixup = rodft10_fixup;
      break;
    case R2R_RODFT11:
      L = 8 * n;
      fixup = rodft11_fixup;
      break;
    default:
      VREK_BENCH_ASSERT(0);
  }
  // (a redft00 of one point has no extension)
  VREK_BENCH_ASSERT(L >= 1 && L <= INT_MAX);
  r2r_extension_closure k(p, static_cast<int>(L));
  bench_real *a = verifier_array(k.L), *b = verifier_array(k.L);
  accuracy_test(&k, fixup, -1, k.L, a, b, rounds, impulse_rounds, t);
  bench_free(b);
  bench_free(a);
}

}  // namespace VREK_BENCH_NS
