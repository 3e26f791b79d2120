// rdft-rader: one halfcomplex Cooley-Tukey step of radix r = first_divisor(n)
// whose r-point butterflies are Rader convolutions.  A main child does the r
// transforms of size m = n / r, a first-column child the real butterfly of
// column 0, and for each column pair j the r - 1 twiddled points, reordered
// by powers of a primitive root g of r, are convolved with the complex omega
// table through two runs of one in-place complex transform of size r - 1.
// The r2hc step runs the main child first (decimation in time), the hc2r
// step its butterflies first and the main child last (decimation in
// frequency), overwriting its input.
#include <cstdint>
#include <utility>

#include "dft/dft.h"
#include "kernel/scratch.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/primes.h"
#include "kernel/print.h"
#include "kernel/rader.h"
#include "kernel/tensor.h"
#include "kernel/trig.h"
#include "rdft/rdft.h"
#include "rdft/steps.h"

namespace VREK_NS {

namespace {

inline int mul_mod(int a, int b, int p) {
  return static_cast<int>(static_cast<std::int64_t>(a) * b % p);
}

struct rader_hc2hc_solver final : solver {
  explicit rader_hc2hc_solver(rdft_kind k) : kind(k) {}
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
  const rdft_kind kind;  // R2HC: the dit step; HC2R: the dif step
};

struct rader_hc2hc_plan : rdft_plan {
  void print(printer *p) const override {
    p->print("(rdft-rader-%s-%d%(%p%)%(%p%)%(%p%))", kind != R2HC ? "hc2r-dif" : "r2hc-dit", r,
             first.get(), dft.get(), main.get());
  }

  // Destroyed in reverse: the main child, the dft child, the first column.
  plan_handle<rdft_plan> first;  // size r, in place on column 0
  plan_handle<dft_plan> dft;     // size r - 1, in place on an interleaved buffer
  plan_handle<rdft_plan> main;   // size m over a vector of r
  real *twiddles = nullptr;      // column twiddles, while awake
  real *omega = nullptr;         // the transformed omega table, while awake
  kernel_array<int> powers;      // g^p mod r, p < r - 1, while awake; g^-q = g^(r - 1 - q)
  int m = 0, r = 0, g = 0, ginv = 0;
  int s = 0;  // element stride: os (dit), is (dif)
  rdft_kind kind = R2HC;

 protected:
  // Entry (r - 1)(j - 1) + p, column j = 1 .. (m - 1) / 2: w^(j g^p) with
  // w = exp(-2 pi i / n).
  real *make_twiddles() const {
    const int n = r * m, columns = (m - 1) / 2;
    real *T = kernel_new_array<real>(2 * static_cast<std::size_t>(columns) * (r - 1));
    for (int j = 1; j <= columns; ++j)
      for (int p = 0, h = 1; p < r - 1; ++p, h = mul_mod(h, g, r)) {
        const std::size_t at = 2 * (static_cast<std::size_t>(r - 1) * (j - 1) + p);
        T[at] = static_cast<real>(cos2pi(j * h, n));
        T[at + 1] = static_cast<real>(-sin2pi(j * h, n));
      }
    return T;
  }

  void do_awake(int flag) override {
    plan_awake(first.get(), flag);
    plan_awake(dft.get(), flag);
    plan_awake(main.get(), flag);
    if (!flag) {
      rader_omega_release(&omega);
      rader_table_release(twiddles, &rader_halfcomplex_twiddles);
      twiddles = nullptr;
      powers.reset();
      return;
    }
    if (!powers) powers = powers_mod(g, r - 1, r);
    if (!omega) omega = rader_omega_acquire(dft.get(), dft_transform_interleaved, r, ginv);
    if (twiddles) return;
    twiddles = rader_table_find(m, r, g, &rader_halfcomplex_twiddles);
    if (!twiddles) {
      twiddles = make_twiddles();
      rader_table_insert(m, r, g, twiddles, &rader_halfcomplex_twiddles);
    }
  }

  // b[q] = conj(omega[q] b[q]) for the r - 1 interleaved values of b.
  void times_omega_conj(real *b) const {
    for (int q = 0; q < r - 1; ++q) {
      const real ar = b[2 * q], ai = b[2 * q + 1], c = omega[2 * q], d = omega[2 * q + 1];
      b[2 * q] = c * ar - d * ai;
      b[2 * q + 1] = -(d * ar + c * ai);
    }
  }
};

struct rader_dit_plan final : rader_hc2hc_plan {
  void apply(real *I, real *O) override {
    main->apply(I, O);
    first->apply(O, O);
    const int n = r * m;
    const std::ptrdiff_t st = s;
    auto X = [=](int k) -> real & { return O[k * st]; };
    apply_scratch<small_scratch_reals> scratch(2 * static_cast<std::size_t>(r - 1));
    real *b = scratch.get();
    const int *P = powers.get();
    for (int j = 1; 2 * j < m; ++j) {
      const real *T = twiddles + 2 * static_cast<std::ptrdiff_t>(r - 1) * (j - 1);
      // Column j of block g^p, twiddled.
      for (int p = 0; p < r - 1; ++p) {
        const int h = P[p];
        const real yr = X(h * m + j), yi = X(h * m + m - j), wr = T[2 * p], wi = T[2 * p + 1];
        b[2 * p] = wr * yr - wi * yi;
        b[2 * p + 1] = wr * yi + wi * yr;
      }
      const real y0r = X(j), y0i = X(m - j);
      dft->apply(b, b + 1, b, b + 1);
      X(j) = b[0] + y0r;
      X(n - j) = b[1] + y0i;
      times_omega_conj(b);
      b[0] += y0r;
      b[1] -= y0i;
      dft->apply(b, b + 1, b, b + 1);
      for (int q = 0; q < r - 1; ++q) {
        const int h = P[q ? r - 1 - q : 0];  // g^-q
        X(h * m + j) = b[2 * q];
        X(n - h * m - j) = -b[2 * q + 1];
      }
      // Frequencies above n / 2 are stored as the conjugates of their mirrors.
      for (int h = (r + 1) / 2; h < r; ++h) {
        const real t = X(h * m + j);
        X(h * m + j) = -X(n - h * m - j);
        X(n - h * m - j) = t;
      }
    }
  }
};

struct rader_dif_plan final : rader_hc2hc_plan {
  void apply(real *I, real *O) override {
    first->apply(I, I);
    const int n = r * m;
    const std::ptrdiff_t st = s;
    auto X = [=](int k) -> real & { return I[k * st]; };
    apply_scratch<small_scratch_reals> scratch(2 * static_cast<std::size_t>(r - 1));
    real *b = scratch.get();
    const int *P = powers.get();
    for (int j = 1; 2 * j < m; ++j) {
      const real *T = twiddles + 2 * static_cast<std::ptrdiff_t>(r - 1) * (j - 1);
      // Now X[j + h m] = I[h m + j] + i I[n - h m - j] for every h.
      for (int h = (r + 1) / 2; h < r; ++h) {
        const real t = X(h * m + j);
        X(h * m + j) = X(n - h * m - j);
        X(n - h * m - j) = -t;
      }
      for (int p = 0; p < r - 1; ++p) {
        const int h = P[p];
        b[2 * p] = X(h * m + j);
        b[2 * p + 1] = -X(n - h * m - j);
      }
      const real u = X(n - j);
      dft->apply(b, b + 1, b, b + 1);
      const real v = X(j);
      X(j) = b[0] + v;
      X(m - j) = b[1] - u;
      times_omega_conj(b);
      b[0] += v;
      b[1] += u;
      dft->apply(b, b + 1, b, b + 1);
      X(m - j) = -X(m - j);
      // Block h, column j: times the conjugate of the twiddle of power h.
      for (int q = 0; q < r - 1; ++q) {
        const int e = q ? r - 1 - q : 0, h = P[e];  // h = g^-q, w = w^(j h)
        const real *w = T + 2 * e;
        const real a = b[2 * q], c = b[2 * q + 1];
        X(h * m + j) = a * w[0] + c * w[1];
        X(h * m + m - j) = c * w[0] - a * w[1];
      }
    }
    main->apply(I, O);
  }
};

// The applicability test; the dif step also needs leave to overwrite an
// input that is not its output.
bool applicable(const rader_hc2hc_solver *slv, const problem *p_, const planner *plnr) {
  if (plnr->planner_flags & PRUNE_POOR) return false;
  if (!problem_is_rdft(p_)) return false;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  if (p->sz->rnk != 1 || p->vecsz->rnk != 0) return false;
  const int n = p->sz->dims[0].n;
  if (n <= 1 || n % 4 == 0 || p->kind[0] != slv->kind || is_prime(n)) return false;
  if (slv->kind == HC2R && p->I != p->O && !(plnr->problem_flags & DESTROY_INPUT)) return false;
  return true;
}

// The first-column and dft children and the fields and counts of one
// column pair; false when a child gets no plan.
bool make_common(rader_hc2hc_plan *pln, planner *plnr, int r, real *A, int block, rdft_kind kind) {
  plan_ptr first = planner_make_plan_consuming(
      plnr, rdft_problem_create_1_consuming(tensor_create_1d(r, block, block), tensor_create_0d(),
                                            A, A, kind));
  if (!first) return false;

  const kernel_array<real> buffer(kernel_new_array<real>(2 * static_cast<std::size_t>(r - 1)));
  real *b = buffer.get();
  plan_ptr dft = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_create_1d(r - 1, 2, 2), tensor_create_0d(), b,
                                         b + 1, b, b + 1));
  if (!dft) return false;

  op_counts_add(&dft->ops, &dft->ops, &pln->ops);
  pln->ops.add += 4.0 * r;
  pln->ops.mul += 8.0 * r - 8;
  pln->ops.other += 14.0 * r - 8;

  pln->first = plan_cast<rdft_plan>(std::move(first));
  pln->dft = plan_cast<dft_plan>(std::move(dft));
  pln->r = r;
  pln->g = primitive_root(r);
  pln->ginv = power_mod(pln->g, r - 2, r);
  pln->kind = kind;
  pln->omega = nullptr;
  return true;
}

plan_ptr rader_hc2hc_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable(this, p_, plnr)) return nullptr;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  const tensor_dim &d = p->sz->dims[0];
  const int r = first_divisor(d.n), m = d.n / r;
  const bool dit = kind == R2HC;
  plan_ptr main = rdft_hc2hc_child(plnr, p, r, dit);
  if (!main) return nullptr;

  const int s = dit ? d.os : d.is;
  plan_handle<rader_hc2hc_plan> pln;
  if (dit)
    pln = plan_create<rader_dit_plan>();
  else
    pln = plan_create<rader_dif_plan>();
  if (!make_common(pln.get(), plnr, r, dit ? p->O : p->I, m * s, kind)) return nullptr;

  pln->twiddles = nullptr;
  pln->m = m;
  pln->s = s;
  op_counts column = pln->ops;
  op_counts_madd((m - 1) / 2, &column, &main->ops, &pln->ops);
  pln->main = plan_cast<rdft_plan>(std::move(main));
  return pln;
}

}  // namespace

void VREK_X(rdft_rader_hc2hc_register)(planner *plnr) {
  solver_register(plnr, new rader_hc2hc_solver(R2HC));
  solver_register(plnr, new rader_hc2hc_solver(HC2R));
}

}  // namespace VREK_NS
