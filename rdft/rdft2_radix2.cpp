// The rdft2 radix-2 solvers: a real-input transform of even length n = 2M
// from a child of length M and one pass over the pairs of frequencies
// (k, M - k).  Forward, the child transforms the even and odd samples,
// either as one complex sequence z = x_even + i x_odd (r2hc2-dft) or as two
// real ones (r2hc2-rdft), and the pass after it combines them with the
// twiddles; backward, the pass first splits the spectrum into the spectra
// of the even and odd samples, which the child then inverts.  The passes
// work in place on the complex arrays, so the backward ones overwrite their
// input.
#include <climits>
#include <cstdint>

#include "kernel/twiddle.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"
#if VREK_SIMD
#include "rdft/simd/radix2_pairs.h"
#endif

namespace VREK_NS {

namespace {

bool fits_int32(std::int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// Column k holds (cos, sin)(2 pi k / n).
const twiddle_step radix2_twiddle[] = {{twop_all_powers, 0, 2}, {twop_next, 1, 0}};

struct radix2_plan;

// One of the four solvers.
struct radix2_variant {
  bool forward;
  bool complex_child;  // a dft child of length M, else an rdft child over the two halves
  void (*pass)(const radix2_plan *pln, real *rio, real *iio);
  op_counts ops;  // per pair of frequencies
  const char *name;
};

struct radix2_solver final : solver {
  explicit radix2_solver(const radix2_variant *v) : adt(v) {}
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
  const radix2_variant *adt;
};

struct radix2_plan final : rdft2_plan {
  void apply(real *r, real *rio, real *iio) override;
  void print(printer *p) const override {
    p->print("(%s-%d%v%(%p%))", slv->adt->name, n, vl, static_cast<const plan *>(cld.get()));
  }

  plan_ptr cld;
  twiddle_table *td = nullptr;
  int is = 0, os = 0, ivs = 0, ovs = 0, n = 0, vl = 1;
  // The pair loop of the dft variants may run on vectors (when the array
  // turns out interleaved).
  bool vector_pairs = false;
  const radix2_solver *slv = nullptr;

 protected:
  void do_awake(int flag) override {
    plan_awake(cld.get(), flag);
    twiddle_awake(flag, &td, radix2_twiddle, n, 2, (n / 2 + 1) / 2);
  }
};

// ------------------------------------------------------------------ passes

// The first pair the scalar loop of a pass takes: past those the vector
// loop of a dft variant did, on an interleaved array of adjacent elements.
int first_scalar_pair(const radix2_plan *pln, real *xr, const real *xi, std::ptrdiff_t s) {
#if VREK_SIMD
  if (pln->vector_pairs && s == 2 && xi == xr + 1)
    return pln->slv->adt->forward ? r2hc2_dft_pairs(pln->n / 2, pln->td->W, xr)
                                  : hc2r2_dft_pairs(pln->n / 2, pln->td->W, xr);
#else
  (void)pln, (void)xr, (void)xi, (void)s;
#endif
  return 1;
}

// The forward passes: frequencies 0 and M come from the first pair, the
// pairs k, M - k from pair(xr, xi, p, q, wr, wi) at positions p and q, and
// the imaginary part of the middle frequency of even M is negated.
template <class Pair>
void r2hc2_pass(const radix2_plan *pln, real *rio, real *iio, Pair pair) {
  const int M = pln->n / 2;
  const std::ptrdiff_t os = pln->os, vs = pln->ovs;
  const real *const W = pln->td->W;
  for (int v = 0; v < pln->vl; ++v) {
    real *const xr = rio + v * vs, *const xi = iio + v * vs;
    const real a = xr[0], b = xi[0];
    xr[0] = a + b;
    xr[M * os] = a - b;
    xi[0] = 0;
    xi[M * os] = 0;
    for (int k = first_scalar_pair(pln, xr, xi, os); 2 * k < M; ++k)
      pair(xr, xi, k * os, (M - k) * os, W[2 * k], W[2 * k + 1]);
    if (M % 2 == 0) xi[(M / 2) * os] = -xi[(M / 2) * os];
  }
}

void r2hc2_dft_pass(const radix2_plan *pln, real *rio, real *iio) {
  r2hc2_pass(pln, rio, iio,
             [](real *xr, real *xi, std::ptrdiff_t p, std::ptrdiff_t q, real wr, real wi) {
               const real half = 0.5;
               const real r0 = xr[p], i0 = xi[p], r1 = xr[q], i1 = xi[q];
               const real dr = r1 - r0, si = i0 + i1;
               const real S = dr * wi + si * wr, T = wr * dr - wi * si;
               const real sr = r0 + r1, di = i0 - i1;
               xr[p] = (sr + S) * half;
               xi[p] = (di + T) * half;
               xr[q] = (sr - S) * half;
               xi[q] = (T - di) * half;
             });
}

// rio: the halfcomplex spectrum of the even samples, iio: of the odd.
void r2hc2_rdft_pass(const radix2_plan *pln, real *rio, real *iio) {
  r2hc2_pass(pln, rio, iio,
             [](real *e, real *o, std::ptrdiff_t p, std::ptrdiff_t q, real wr, real wi) {
               const real er = e[p], ei = e[q], orr = o[p], oi = o[q];
               const real S = orr * wr + oi * wi, T = oi * wr - orr * wi;
               e[p] = er + S;
               o[p] = ei + T;
               e[q] = er - S;
               o[q] = T - ei;
             });
}

// The backward passes: element 0 and M are real (their imaginary parts are
// not read); the pairs k, M - k go through pair(xr, xi, p, q, wr, wi); the
// middle element of even M is doubled (real part) and multiplied by -2
// (imaginary part).
template <class Pair>
void hc2r2_pass(const radix2_plan *pln, real *rio, real *iio, Pair pair) {
  const int M = pln->n / 2;
  const std::ptrdiff_t is = pln->is, vs = pln->ivs;
  const real *const W = pln->td->W;
  const real two = 2;
  for (int v = 0; v < pln->vl; ++v) {
    real *const xr = rio + v * vs, *const xi = iio + v * vs;
    const real a = xr[0], b = xr[M * is];
    xr[0] = a + b;
    xi[0] = a - b;
    for (int k = first_scalar_pair(pln, xr, xi, is); 2 * k < M; ++k)
      pair(xr, xi, k * is, (M - k) * is, W[2 * k], W[2 * k + 1]);
    if (M % 2 == 0) {
      xr[(M / 2) * is] = two * xr[(M / 2) * is];
      xi[(M / 2) * is] = -two * xi[(M / 2) * is];
    }
  }
}

void hc2r2_dft_pass(const radix2_plan *pln, real *rio, real *iio) {
  hc2r2_pass(pln, rio, iio,
             [](real *xr, real *xi, std::ptrdiff_t p, std::ptrdiff_t q, real wr, real wi) {
               const real ar = xr[p], ai = xi[p], br = xr[q], bi = xi[q];
               const real dr = ar - br, si = ai + bi;
               const real S = wi * dr + wr * si, T = wr * dr - wi * si;
               const real sr = ar + br, di = ai - bi;
               xr[p] = sr - S;
               xi[p] = di + T;
               xr[q] = sr + S;
               xi[q] = T - di;
             });
}

// rio: the halfcomplex spectrum of the even samples, iio: of the odd.
void hc2r2_rdft_pass(const radix2_plan *pln, real *rio, real *iio) {
  hc2r2_pass(pln, rio, iio,
             [](real *xr, real *xi, std::ptrdiff_t p, std::ptrdiff_t q, real wr, real wi) {
               const real ar = xr[p], ai = xi[p], br = xr[q], bi = xi[q];
               const real dr = ar - br, si = ai + bi;
               xr[p] = ar + br;
               xr[q] = ai - bi;
               xi[p] = wr * dr - wi * si;
               xi[q] = wi * dr + wr * si;
             });
}

void radix2_plan::apply(real *r, real *rio, real *iio) {
  const radix2_variant *v = slv->adt;
  if (v->forward) {
    if (v->complex_child)
      static_cast<dft_plan *>(cld.get())->apply(r, r + is, rio, iio);
    else
      static_cast<rdft_plan *>(cld.get())->apply(r, rio);
    v->pass(this, rio, iio);
  } else {
    v->pass(this, rio, iio);
    if (v->complex_child)
      static_cast<dft_plan *>(cld.get())->apply(iio, rio, r + os, r);
    else
      static_cast<rdft_plan *>(cld.get())->apply(rio, r);
  }
}

const radix2_variant radix2_variants[] = {
    {true, true, r2hc2_dft_pass, {10, 8, 0, 0}, "r2hc2-dft"},
    {true, false, r2hc2_rdft_pass, {6, 4, 0, 0}, "r2hc2-rdft"},
    {false, true, hc2r2_dft_pass, {10, 8, 0, 0}, "hc2r2-dft"},
    {false, false, hc2r2_rdft_pass, {6, 4, 0, 0}, "hc2r2-rdft"},
};

// ------------------------------------------------------------ applicability

// The distance between two pointers of a problem in reals, their marks
// cleared.
std::ptrdiff_t reals_between(const real *from, const real *to) {
  return ptr_diff_reals(misalign_unmark(const_cast<real *>(to)),
                        misalign_unmark(const_cast<real *>(from)));
}

bool applicable(const radix2_variant *v, const rdft2_problem *p, const planner *plnr) {
  if (p->kind != (v->forward ? R2HC : HC2R)) return false;
  // Backward, the pass overwrites the complex input.
  if (!v->forward && !(p->r == p->rio || (plnr->problem_flags & DESTROY_INPUT))) return false;
  if (!FINITE_RNK(p->vecsz->rnk) || p->vecsz->rnk > 1) return false;
  if (p->sz->rnk != 1 || p->sz->dims[0].n % 2 != 0) return false;
  const tensor_dim &d = p->sz->dims[0];
  // The child's strides: twice the real stride; for the rdft child, the
  // distance between the complex parts too.
  const std::int64_t rs = v->forward ? d.is : d.os;
  if (!fits_int32(2 * rs)) return false;
  if (!v->complex_child && !fits_int32(reals_between(p->rio, p->iio))) return false;
  if (v->complex_child && p->r == p->rio) {
    // In place the child dft runs on the interleaved complex array.
    const int s = v->forward ? d.is : d.os, c = v->forward ? d.os : d.is;
    if (reals_between(p->rio, p->iio) != s || static_cast<std::int64_t>(c) != 2 * rs) return false;
  }
  return true;
}

problem_ptr child_problem(const radix2_variant *v, const rdft2_problem *p) {
  const tensor_dim &d = p->sz->dims[0];
  const int M = d.n / 2;
  if (v->forward) {
    tensor_ptr sz(tensor_create_1d(M, 2 * d.is, d.os));
    if (v->complex_child)
      return dft_problem_create_consuming(std::move(sz), tensor_copy(p->vecsz), p->r,
                                          ptr_add_reals(p->r, d.is), p->rio, p->iio);
    // The even samples to rio, the odd ones to iio.
    const tensor_ptr halves(
        tensor_create_1d(2, d.is, static_cast<int>(reals_between(p->rio, p->iio))));
    return rdft_problem_create_1_consuming(std::move(sz), tensor_append(halves.get(), p->vecsz),
                                           p->r, p->rio, R2HC);
  }
  tensor_ptr sz(tensor_create_1d(M, d.is, 2 * d.os));
  if (v->complex_child)
    return dft_problem_create_consuming(std::move(sz), tensor_copy(p->vecsz), p->iio, p->rio,
                                        ptr_add_reals(p->r, d.os), p->r);
  // rio's spectrum to the even samples, iio's to the odd ones.
  const tensor_ptr halves(
      tensor_create_1d(2, static_cast<int>(reals_between(p->rio, p->iio)), d.os));
  return rdft_problem_create_1_consuming(std::move(sz), tensor_append(halves.get(), p->vecsz),
                                         p->rio, p->r, HC2R);
}

plan_ptr radix2_solver::make_plan(const problem *p_, planner *plnr) const {
  const rdft2_problem *p = problem_of_kind<rdft2_kind_desc>(p_);
  if (!p || !applicable(adt, p, plnr)) return nullptr;
  plan_ptr cld = planner_make_plan_consuming(plnr, child_problem(adt, p));
  if (!cld) return nullptr;

  auto pln = plan_create<radix2_plan>();
  const tensor_dim &d = p->sz->dims[0];
  pln->n = d.n;
  pln->is = d.is;
  pln->os = d.os;
  tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
  pln->slv = this;
#if VREK_SIMD
  pln->vector_pairs =
      adt->complex_child && !(plnr->problem_flags & NO_SIMD) && radix2_pairs_available();
#endif
  // One pass step per pair and vector, counted in floating point: the
  // product may pass an int.
  const double steps = static_cast<double>((d.n / 2 + 1) / 2) * pln->vl;
  pln->ops.add = steps * adt->ops.add + cld->ops.add;
  pln->ops.mul = steps * adt->ops.mul + cld->ops.mul;
  pln->ops.fma = steps * adt->ops.fma + cld->ops.fma;
  pln->ops.other = steps * adt->ops.other + cld->ops.other;
  pln->cld = std::move(cld);
  return pln;
}

}  // namespace

void VREK_X(rdft2_radix2_register)(planner *plnr) {
  for (const radix2_variant &v : radix2_variants) solver_register(plnr, new radix2_solver(&v));
}

}  // namespace VREK_NS
