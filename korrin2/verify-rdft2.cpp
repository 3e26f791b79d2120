// Verification and accuracy of real-input and real-output problems.  The
// verifier arrays are full complex arrays on both sides: forward, the real
// parts go in and the stored half of every row comes out, completed by
// conjugate symmetry; backward, the first half of every row goes in and the
// real output comes back as a complex array with zero imaginary parts.
#include "korrin2/verify-copy.h"
#include "korrin2/verify.h"

namespace VREK_BENCH_NS {

void real_tensor_copy(const bench_real *src, const bench_tensor *src_t, bench_real *dst,
                      const bench_tensor *dst_t) {
  copy_real_elem k(src, dst);
  dotens2(src_t, dst_t, &k);
}

namespace {

// The m/2 + 1 stored values of one row of length m, at the last dimension's
// stride, to and from consecutive elements of the verifier's row (whose
// position counts reals, hence 2j).
struct copy_hc_to_complex_elem final : dotens2_closure {
  void apply(int, int ondx0, int indx1, int) override {
    for (int j = 0; j <= n / 2; ++j) {
      const std::ptrdiff_t from =
          (static_cast<std::ptrdiff_t>(ondx0) + static_cast<std::ptrdiff_t>(j) * stride) * scale;
      ra[indx1 + 2 * static_cast<std::ptrdiff_t>(j)] = ro[from];
      ia[indx1 + 2 * static_cast<std::ptrdiff_t>(j)] = io[from];
    }
  }
  int n, stride, scale;
  const bench_real *ro, *io;
  bench_real *ra, *ia;
};

struct copy_complex_to_hc_elem final : dotens2_closure {
  void apply(int indx0, int, int, int ondx1) override {
    for (int j = 0; j <= n / 2; ++j) {
      const std::ptrdiff_t to =
          (static_cast<std::ptrdiff_t>(indx0) + static_cast<std::ptrdiff_t>(j) * stride) * scale;
      ri[to] = ra[ondx1 + 2 * static_cast<std::ptrdiff_t>(j)];
      ii[to] = ia[ondx1 + 2 * static_cast<std::ptrdiff_t>(j)];
    }
  }
  int n, stride, scale;
  bench_real *ri, *ii;
  const bench_real *ra, *ia;
};

void hc_to_complex_copy(const bench_real *ro, const bench_real *io, const bench_tensor *sza,
                        const bench_tensor *szb, int scale, bench_real *ra, bench_real *ia,
                        const bench_tensor *szb_packed) {
  VREK_BENCH_ASSERT(sza->rnk <= 1);
  copy_hc_to_complex_elem k;
  k.n = bench_tensor_size(sza);
  k.stride = sza->rnk == 1 ? sza->dims[0].os : 0;
  k.scale = scale;
  k.ro = ro;
  k.io = io;
  k.ra = ra;
  k.ia = ia;
  dotens2(szb, szb_packed, &k);
}

void complex_to_hc_copy(bench_real *ri, bench_real *ii, const bench_tensor *sza,
                        const bench_tensor *szb, int scale, const bench_real *ra,
                        const bench_real *ia, const bench_tensor *szb_packed) {
  VREK_BENCH_ASSERT(sza->rnk <= 1);
  copy_complex_to_hc_elem k;
  k.n = bench_tensor_size(sza);
  k.stride = sza->rnk == 1 ? sza->dims[0].is : 0;
  k.scale = scale;
  k.ri = ri;
  k.ii = ii;
  k.ra = ra;
  k.ia = ia;
  dotens2(szb, szb_packed, &k);
}

void rdft2_closure_apply(transform_closure *k, bench_real *in, bench_real *out) {
  bench_problem *p = k->problem;
  const closure_tensors t(p);
  const int r = p->sz->rnk;
  int N2;
  bench_tensor *last, *total0, *packed0;
  if (bench_finite_rnk(r) && r >= 1) {
    const int m = p->sz->dims[r - 1].n;
    N2 = (t.N / m) * (m / 2 + 1);
    last = bench_tensor_copy_sub(p->sz, r - 1, 1);
    total0 = bench_tensor_copy_sub(t.total, 0, t.total->rnk - 1);
    packed0 = bench_tensor_copy_sub(t.packed, 0, t.packed->rnk - 1);
  } else {
    N2 = t.N;
    last = bench_tensor_create(0);
    total0 = bench_tensor_copy(t.total);
    packed0 = bench_tensor_copy(t.packed);
  }
  const complex_layout l(p, N2);

  if (p->sign < 0) {
    real_tensor_copy(in, t.packed, p->in, t.total);
    closure_run_plan(p);
    hc_to_complex_copy(p->out, l.out_imag, last, total0, l.scale, out, out + 1, packed0);
    const int n = bench_tensor_size(p->sz), vecn = bench_tensor_size(p->vecsz);
    for (int v = 0; v < vecn; ++v)
      complex_array_make_hermitian(out + 2 * static_cast<std::ptrdiff_t>(v) * n, p->sz->rnk,
                                   p->sz->dims, 1);
    if (k->copy_back_input) {
      restore_elem restore(in, nullptr, p->in, nullptr, 1, 1);
      dotens2(t.packed, t.total, &restore);
    }
  } else {
    complex_to_hc_copy(p->in, l.in_imag, last, total0, l.scale, in, in + 1, packed0);
    closure_run_plan(p);
    complex_array_make_real(out, bench_tensor_size(t.packed));
    real_tensor_copy(p->out, t.total, out, t.packed);
    // No input to copy back: a backward problem is always set up to
    // destroy its input, or runs in place.
  }

  bench_tensor_destroy(last);
  bench_tensor_destroy(total0);
  bench_tensor_destroy(packed0);
}

struct rdft2_closure final : transform_closure {
  using transform_closure::transform_closure;
  void apply(bench_real *in, bench_real *out) override { rdft2_closure_apply(this, in, out); }
};

// Forward, the inputs are made real and shifted in time; backward, they
// are made conjugate-symmetric and shifted in frequency.
fixup_fn rdft2_fixup(const bench_problem *p) {
  return p->sign < 0 ? complex_array_make_real : complex_array_make_hermitian_1d;
}

}  // namespace

void verify_rdft2(bench_problem *p, int rounds, double tol, verify_errors *e) {
  VREK_BENCH_ASSERT(p->kind == PROBLEM_REAL);
  rdft2_closure k(p);
  verify_closure(&k, {1, {p->sign < 0 ? TIME_SHIFT : FREQ_SHIFT}, 1, rdft2_fixup(p)}, rounds, tol,
                 e);
}

void accuracy_rdft2(bench_problem *p, int rounds, int impulse_rounds, accuracy_errors t) {
  VREK_BENCH_ASSERT(p->kind == PROBLEM_REAL);
  VREK_BENCH_ASSERT(p->sz->rnk == 1);
  VREK_BENCH_ASSERT(p->vecsz->rnk == 0);
  rdft2_closure k(p);
  accuracy_closure(&k, rdft2_fixup(p), rounds, impulse_rounds, t);
}

}  // namespace VREK_BENCH_NS
