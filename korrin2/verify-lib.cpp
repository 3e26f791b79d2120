// The black-box tests on packed complex arrays, the error metric with its
// failure report, the Hermitian fixers and the accuracy driver.  The order
// of every random draw is fixed, so a failing run is reproduced by its seed.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "korrin2/mp.h"
#include "korrin2/verify.h"

namespace VREK_BENCH_NS {

namespace {

// Element i of a packed complex array.
inline bench_real &re(bench_real *a, std::ptrdiff_t i) { return a[2 * i]; }
inline bench_real &im(bench_real *a, std::ptrdiff_t i) { return a[2 * i + 1]; }
inline bench_real re(const bench_real *a, std::ptrdiff_t i) { return a[2 * i]; }
inline bench_real im(const bench_real *a, std::ptrdiff_t i) { return a[2 * i + 1]; }

double double_max(double a, double b) { return a > b ? a : b; }
double double_abs(double a) { return a < 0.0 ? -a : a; }

struct complex_value {
  bench_real re, im;
};

void arand(bench_real *a, int n) {
  for (int i = 0; i < n; ++i) {
    // two statements: the real part is drawn first
    re(a, i) = static_cast<bench_real>(random_real());
    im(a, i) = static_cast<bench_real>(random_real());
  }
}

void afill(bench_real *a, int n, bench_real r, bench_real i) {
  const bench_real v[2] = {r, i};
  complex_array_fill(a, n, v);
}

// c = a + b, c = a - b, and a *= s, in the real type.
void aadd(bench_real *c, const bench_real *a, const bench_real *b, int n) {
  for (int i = 0; i < n; ++i) {
    re(c, i) = re(a, i) + re(b, i);
    im(c, i) = im(a, i) + im(b, i);
  }
}

void asub(bench_real *c, const bench_real *a, const bench_real *b, int n) {
  for (int i = 0; i < n; ++i) {
    re(c, i) = re(a, i) - re(b, i);
    im(c, i) = im(a, i) - im(b, i);
  }
}

void ascale(bench_real *a, complex_value s, int n) {
  for (int i = 0; i < n; ++i) {
    const bench_real xr = re(a, i), xi = im(a, i);
    re(a, i) = xr * s.re - xi * s.im;
    im(a, i) = xr * s.im + xi * s.re;
  }
}

void acopy(bench_real *b, const bench_real *a, int n) {
  for (int i = 0; i < 2 * n; ++i) b[i] = a[i];
}

// The comparison step: a is the computed array, b the expected one.
double acmp(const bench_real *a, const bench_real *b, int n, const char *test, double tol) {
  const double d = complex_rel_error(a, b, n);
  if (d > tol) {
    std::fflush(stdout);
    std::fprintf(stderr, "Found relative error %e (%s)\n", d, test);
    for (int i = 0; i < n; ++i)
      std::fprintf(stderr, "%8d %16.12f %16.12f   %16.12f %16.12f\n", i,
                   static_cast<double>(re(a, i)), static_cast<double>(im(a, i)),
                   static_cast<double>(re(b, i)), static_cast<double>(im(b, i)));
    std::fflush(stderr);
    std::_Exit(1);
  }
  return d;
}

// Within each of the vecn transforms of n elements, index (ib*m + i)*na + ia
// runs over the dimension of length m at i.

// b = a rotated left by one along the dimension.
void arol(bench_real *b, const bench_real *a, int nb, int m, int na) {
  for (int ib = 0; ib < nb; ++ib)
    for (int i = 0; i < m; ++i) {
      const int from = (i + 1 < m) ? i + 1 : 0;
      for (int ia = 0; ia < na; ++ia) {
        const std::ptrdiff_t to = (static_cast<std::ptrdiff_t>(ib) * m + i) * na + ia;
        const std::ptrdiff_t src = (static_cast<std::ptrdiff_t>(ib) * m + from) * na + ia;
        re(b, to) = re(a, src);
        im(b, to) = im(a, src);
      }
    }
}

// b = a times exp(sign 2 pi i k / m) along the dimension; the phase is
// double and each product is rounded on store.
void aphase_shift(bench_real *b, const bench_real *a, int nb, int m, int na, double sign) {
  const double w = 6.283185307179586 / m;
  for (int ib = 0; ib < nb; ++ib)
    for (int i = 0; i < m; ++i) {
      const double co = std::cos(i * w), si = sign * std::sin(i * w);
      for (int ia = 0; ia < na; ++ia) {
        const std::ptrdiff_t j = (static_cast<std::ptrdiff_t>(ib) * m + i) * na + ia;
        const double xr = re(a, j), xi = im(a, j);
        re(b, j) = static_cast<bench_real>(xr * co - xi * si);
        im(b, j) = static_cast<bench_real>(xr * si + xi * co);
      }
    }
}

double impulse_check(transform_closure *k, int n, int vecn, bench_real *inA, bench_real *inB,
                     bench_real *inC, bench_real *outA, bench_real *outB, bench_real *outC,
                     bench_real *tmp, int rounds, double tol) {
  const int N = n * vecn;
  k->apply(inA, tmp);
  double e = double_max(0.0, acmp(tmp, outA, N, "impulse 1", tol));
  for (int r = 0; r < rounds; ++r) {
    arand(inB, N);
    asub(inC, inA, inB, N);
    k->apply(inB, outB);
    k->apply(inC, outC);
    aadd(tmp, outB, outC, N);
    e = double_max(e, acmp(tmp, outA, N, "impulse", tol));
  }
  return e;
}

void hermitian_mirror_recurse(bench_real *D, const bench_real *S, int rnk,
                              const bench_tensor_dim *dims, std::ptrdiff_t stride) {
  if (rnk == 0) {
    re(D, 0) = re(S, 0);
    im(D, 0) = -im(S, 0);
    return;
  }
  const int m = dims[rnk - 1].n;
  const std::ptrdiff_t s = stride;
  hermitian_mirror_recurse(D, S, rnk - 1, dims, s * m);
  for (int i = 1; i < m; ++i)
    hermitian_mirror_recurse(D + 2 * (m - i) * s, S + 2 * i * s, rnk - 1, dims, s * m);
}

void make_hermitian(bench_real *A, int rnk, const bench_tensor_dim *dims, std::ptrdiff_t stride) {
  if (rnk == 0) {
    im(A, 0) = 0;
    return;
  }
  const int m = dims[rnk - 1].n;
  const std::ptrdiff_t s = stride;
  make_hermitian(A, rnk - 1, dims, s * m);
  int i;
  for (i = 1; 2 * i < m; ++i)
    hermitian_mirror_recurse(A + 2 * (m - i) * s, A + 2 * i * s, rnk - 1, dims, s * m);
  if (2 * i == m) make_hermitian(A + 2 * i * s, rnk - 1, dims, s * m);
}

}  // namespace

double random_real() { return bench_rand() / 32767.0 - 0.5; }

double complex_rel_error(const bench_real *a, const bench_real *b, int n) {
  if (n <= 0) return 0.0;
  double e = 0.0, mag = 0.0;
  for (int i = 0; i < n; ++i) {
    // the differences are taken in the real type and widened
    const double dr = static_cast<double>(re(a, i) - re(b, i));
    const double di = static_cast<double>(im(a, i) - im(b, i));
    // A NaN anywhere must reach the assertion below: the maximum alone
    // would drop it at the next element.
    const double d = double_max(double_abs(dr), double_abs(di));
    if (std::isnan(dr) || std::isnan(di) || std::isnan(e)) {
      e = std::nan("");
    } else {
      e = double_max(e, d);
    }
    const double ma = double_max(double_abs(re(a, i)), double_abs(im(a, i)));
    const double mb = double_max(double_abs(re(b, i)), double_abs(im(b, i)));
    mag = double_max(mag, ma < mb ? ma : mb);
  }
  e /= mag;
  VREK_BENCH_ASSERT(!std::isnan(e));
  return e;
}

void complex_array_make_real(bench_real *a, int n) {
  for (int i = 0; i < n; ++i) im(a, i) = 0;
}

void complex_array_make_hermitian_1d(bench_real *a, int n) {
  if (n <= 0) return;  // an empty vector loop has no element 0 to touch
  im(a, 0) = 0;
  for (int i = 1; 2 * i < n; ++i) {
    re(a, n - i) = re(a, i);
    im(a, n - i) = -im(a, i);
  }
  if (n % 2 == 0) im(a, n / 2) = 0;
}

void complex_array_make_hermitian(bench_real *a, int rnk, const bench_tensor_dim *dims,
                                  int stride) {
  make_hermitian(a, rnk, dims, stride);
}

bench_tensor *bench_tensor_pack(const bench_tensor *t, int s) {
  bench_tensor *x = bench_tensor_copy(t);
  if (bench_finite_rnk(x->rnk) && x->rnk > 0) {
    // The strides of a tensor without elements are never used: beyond an
    // empty dimension they may be left 0 where they would not fit an int.
    bool empty = false;
    for (int i = 0; i < x->rnk; ++i) empty = empty || x->dims[i].n <= 0;
    std::int64_t stride = s;  // kept once it no longer fits
    for (int i = x->rnk - 1; i >= 0; --i) {
      const bool fits = stride >= INT_MIN && stride <= INT_MAX;
      VREK_BENCH_ASSERT(fits || empty);
      x->dims[i].is = x->dims[i].os = fits ? static_cast<int>(stride) : 0;
      if (fits) stride *= x->dims[i].n;
    }
  }
  return x;
}

double impulse_test(transform_closure *k, int n, int vecn, bench_real *inA, bench_real *inB,
                    bench_real *inC, bench_real *outA, bench_real *outB, bench_real *outC,
                    bench_real *tmp, int rounds, double tol) {
  const int N = n * vecn;
  afill(inA, N, 0, 0);
  afill(outA, N, 1, 0);
  // a unit impulse at the start of every transform: its transform is all ones
  for (int j = 0; j < vecn; ++j) {
    re(inA, static_cast<std::ptrdiff_t>(j) * n) = 1;
    im(inA, static_cast<std::ptrdiff_t>(j) * n) = 0;
  }
  double e =
      double_max(0.0, impulse_check(k, n, vecn, inA, inB, inC, outA, outB, outC, tmp, rounds, tol));
  // and the transform of all ones is n at the start of every transform
  for (int j = 0; j < vecn; ++j) {
    re(inA, static_cast<std::ptrdiff_t>(j) * n) = static_cast<bench_real>(n);
    im(inA, static_cast<std::ptrdiff_t>(j) * n) = 0;
  }
  e = double_max(e, impulse_check(k, n, vecn, outA, inB, inC, inA, outB, outC, tmp, rounds, tol));
  return e;
}

double linear_test(transform_closure *k, int realp, int N, bench_real *inA, bench_real *inB,
                   bench_real *inC, bench_real *outA, bench_real *outB, bench_real *outC,
                   bench_real *tmp, int rounds, double tol) {
  double e = 0.0;
  for (int r = 0; r < rounds; ++r) {
    complex_value alpha, beta;
    alpha.re = static_cast<bench_real>(random_real());
    alpha.im = realp ? 0 : static_cast<bench_real>(random_real());
    beta.re = static_cast<bench_real>(random_real());
    beta.im = realp ? 0 : static_cast<bench_real>(random_real());
    arand(inA, N);
    arand(inB, N);
    k->apply(inA, outA);
    k->apply(inB, outB);
    ascale(outA, alpha, N);
    ascale(outB, beta, N);
    aadd(tmp, outA, outB, N);
    ascale(inA, alpha, N);
    ascale(inB, beta, N);
    aadd(inC, inA, inB, N);
    k->apply(inC, outC);
    e = double_max(e, acmp(outC, tmp, N, "linear", tol));
  }
  return e;
}

double shift_test(transform_closure *k, int realp, const bench_tensor *sz, int n, int vecn,
                  double sign, bench_real *inA, bench_real *inB, bench_real *outA, bench_real *outB,
                  bench_real *tmp, int rounds, double tol, shift_kind which) {
  if (sz->rnk == 0) return 0.0;
  const int N = n * vecn;
  double e = 0.0;
  int nb = 1, na = n;
  for (int d = 0; d < sz->rnk; ++d) {
    const int m = sz->dims[d].n;
    na /= m;
    for (int r = 0; r < rounds; ++r) {
      arand(inA, N);
      // Along a dimension of length 1 both shifts are the identity and the
      // round would compare a transform with itself.  Its draws stay, so
      // that the later dimensions see the same data.
      if (m == 1) continue;
      for (int v = 0; v < vecn; ++v) {
        bench_real *a = inA + 2 * static_cast<std::ptrdiff_t>(v) * n;
        bench_real *b = inB + 2 * static_cast<std::ptrdiff_t>(v) * n;
        if (which == TIME_SHIFT) {
          if (realp) complex_array_make_real(a, n);
          arol(b, a, nb, m, na);
        } else {
          if (realp) complex_array_make_hermitian(a, sz->rnk, sz->dims, 1);
          aphase_shift(b, a, nb, m, na, -sign);
        }
      }
      k->apply(inA, outA);
      k->apply(inB, outB);
      for (int v = 0; v < vecn; ++v) {
        const std::ptrdiff_t off = 2 * static_cast<std::ptrdiff_t>(v) * n;
        if (which == TIME_SHIFT)
          aphase_shift(tmp + off, outB + off, nb, m, na, sign);
        else
          arol(tmp + off, outB + off, nb, m, na);
      }
      e = double_max(e, acmp(tmp, outA, N, which == TIME_SHIFT ? "time shift" : "freq shift", tol));
    }
    nb *= m;
  }
  return e;
}

void preserves_input_test(transform_closure *k, fixup_fn fixup, int N, bench_real *inA,
                          bench_real *inB, bench_real *outB, int rounds) {
  k->copy_back_input = true;
  for (int r = 0; r < rounds; ++r) {
    arand(inA, N);
    if (fixup) fixup(inA, N);
    acopy(inB, inA, N);
    k->apply(inB, outB);
    acmp(inB, inA, N, "preserves_input", 0.0);
  }
  k->copy_back_input = false;
}

void accuracy_test(transform_closure *k, fixup_fn fixup, int sign, int n, bench_real *a,
                   bench_real *b, int rounds, int impulse_rounds, accuracy_errors t) {
  for (int i = 0; i < 6; ++i) t[i] = 0.0;
  int count = 0;

  auto test = [&] {
    if (fixup) fixup(a, n);
    bool zero = true;
    for (int i = 0; i < n && zero; ++i) zero = re(a, i) == 0 && im(a, i) == 0;
    if (zero) return;
    k->apply(a, b);
    double e[6];
    mp_fft_accuracy(n, a, b, sign, e);
    t[0] += e[0];
    t[1] += e[1] * e[1];
    t[2] = double_max(t[2], e[2]);
    t[3] += e[3];
    t[4] += e[4] * e[4];
    t[5] = double_max(t[5], e[5]);
    ++count;
  };
  auto impulse_at = [&](int pos) {
    afill(a, n, 0, 0);
    re(a, pos) = 1;
    im(a, pos) = 1;
    test();
  };

  for (int r = 0; r < rounds; ++r) {
    arand(a, n);
    test();
  }
  // impulses at the start of the array, one per position of the lower half
  for (int r = 0; r < impulse_rounds; ++r)
    if (r < n - r) impulse_at(r);
  // impulses at n-1-r for the rounds with r >= n-r, which walks the lower
  // half down again from floor(n/2)-1; rounds with r >= n would fall
  // outside the array and are skipped
  for (int r = 0; r < impulse_rounds; ++r)
    if (r >= n - r && r < n) impulse_at(n - 1 - r);
  // impulses at random positions, drawn after the array is cleared
  for (int r = 0; r < impulse_rounds; ++r) {
    afill(a, n, 0, 0);
    const int pos = bench_rand() % n;
    re(a, pos) = 1;
    im(a, pos) = 1;
    test();
  }

  t[0] /= count;
  t[1] = std::sqrt(t[1] / count);
  t[3] /= count;
  t[4] = std::sqrt(t[4] / count);
  mp_cleanup();
}

}  // namespace VREK_BENCH_NS
