// The Rader solvers.  dft-rader computes a transform of prime size p as a
// cyclic convolution of length p - 1: the inputs reordered by powers of a
// primitive root g, against a table of roots of unity transformed once per
// wake, through two child transforms of size p - 1.  dft-rader-dit is a
// decimation-in-time step of radix r (the smallest prime factor) whose
// r-point butterflies are such convolutions, with the column twiddles folded
// into the reordering.
#include <cstdint>
#include <utility>

#include "dft/dft.h"
#include "kernel/scratch.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/primes.h"
#include "kernel/print.h"
#include "kernel/rader.h"
#include "kernel/trig.h"

namespace VREK_NS {

namespace {

// Column twiddle tables of dft-rader-dit, keyed (m, r, g).
rader_table_list rader_twiddles;

inline int mul_mod(int a, int b, int p) {
  return static_cast<int>(static_cast<std::int64_t>(a) * b % p);
}

struct rader_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

struct rader_dit_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

// The Rader step of prime size n with strides is and os, working from a
// buffer of the n - 1 reordered inputs.
struct rader_plan : dft_plan {
  // With b holding the reordered inputs x[g^k] and (x0r, x0i) = x[0], the
  // transform of the n points at (ro, io) + k os.  Convolution by the
  // transform of b times the transformed table, inverted as the forward
  // transform of the conjugate.
  void convolve(real *ro, real *io, real *b, real x0r, real x0i) const {
    const std::ptrdiff_t os = this->os;
    const int n = this->n;
    cld1->apply(b, b + 1, ro + os, io + os);
    // The sum of all inputs.
    ro[0] = ro[os] + x0r;
    io[0] = io[os] + x0i;
    const real *W = omega;
    for (int k = 0; k < n - 1; ++k) {
      real *pr = ro + (k + 1) * os, *pi = io + (k + 1) * os;
      const real R = *pr, I = *pi, c = W[2 * k], s = W[2 * k + 1];
      *pr = c * R - s * I;
      *pi = -(s * R + c * I);
    }
    ro[os] = ro[os] + x0r;
    io[os] = io[os] - x0i;
    cld2->apply(ro + os, io + os, b, b + 1);
    // Output g^-k = g^(n - 1 - k) receives element k, conjugated back.
    const int *P = powers.get();
    ro[os] = b[0];
    io[os] = -b[1];
    for (int k = 1; k < n - 1; ++k) {
      const std::ptrdiff_t h = P[n - 1 - k];
      ro[h * os] = b[2 * k];
      io[h * os] = -b[2 * k + 1];
    }
  }

  void print_head(printer *p, const char *name) const {
    p->print("(%s-%d%ois=%oos=%(%p%)", name, n, is, os, cld1.get());
    if (cld2 != cld1) p->print("%(%p%)", cld2.get());
    if (cld_omega != cld1 && cld_omega != cld2) p->print("%(%p%)", cld_omega.get());
  }

  // Destroyed in reverse: the omega child, the second, the first.
  plan_handle<dft_plan> cld1;  // size n - 1: buffer to output
  plan_handle<dft_plan> cld2;  // size n - 1: output to buffer
  real *omega = nullptr;       // the transformed table, while awake
  kernel_array<int> powers;    // g^k mod n, k < n - 1, while awake; g^-k = g^(n - 1 - k)
  int n = 0;
  int g = 0, ginv = 0;
  int is = 0, os = 0;
  plan_handle<dft_plan> cld_omega;  // transforms the table at wake time

 protected:
  void do_awake(int flag) override { rader_awake(flag); }

  void rader_awake(int flag) {
    plan_awake(cld1.get(), flag);
    plan_awake(cld2.get(), flag);
    if (!flag) {
      rader_omega_release(&omega);
      powers.reset();
      return;
    }
    if (!powers) powers = powers_mod(g, n - 1, n);
    if (!omega) omega = rader_omega_acquire(cld_omega.get(), dft_transform_interleaved, n, ginv);
  }
};

struct dft_rader_plan final : rader_plan {
  void apply(real *ri, real *ii, real *ro, real *io) override {
    const int p = n;
    const std::ptrdiff_t is = this->is;
    apply_scratch<small_scratch_reals> scratch(2 * static_cast<std::size_t>(p - 1));
    real *b = scratch.get();
    // Every input is read before the first output is written, so the plan
    // serves in place too.
    const int *P = powers.get();
    for (int k = 0; k < p - 1; ++k) {
      const std::ptrdiff_t e = P[k];
      b[2 * k] = ri[e * is];
      b[2 * k + 1] = ii[e * is];
    }
    convolve(ro, io, b, ri[0], ii[0]);
  }

  void print(printer *p) const override {
    print_head(p, "dft-rader");
    p->putchr(')');
  }
};

struct rader_dit_plan final : rader_plan {
  // Entry i (r - 1) + j: the twiddle of point g^j in column i.
  real *make_twiddles() const {
    const int r = n, nn = r * m;
    real *T = kernel_new_array<real>(2 * static_cast<std::size_t>(r - 1) * m);
    for (int i = 0; i < m; ++i)
      for (int j = 0, e = 1; j < r - 1; ++j, e = mul_mod(e, g, r)) {
        const std::size_t at = 2 * (static_cast<std::size_t>(i) * (r - 1) + j);
        T[at] = static_cast<real>(cos2pi(i * e, nn));
        T[at + 1] = static_cast<real>(-sin2pi(i * e, nn));
      }
    return T;
  }

  void apply(real *ri, real *ii, real *ro, real *io) override {
    cld->apply(ri, ii, ro, io);
    const int r = n;
    const std::ptrdiff_t s = os;  // along a column
    apply_scratch<small_scratch_reals> scratch(2 * static_cast<std::size_t>(r - 1));
    real *b = scratch.get();
    const int *P = powers.get();
    for (int i = 0; i < m; ++i) {
      real *cr = ro + i * static_cast<std::ptrdiff_t>(dit_os);
      real *ci = io + i * static_cast<std::ptrdiff_t>(dit_os);
      const real *T = W + 2 * static_cast<std::ptrdiff_t>(i) * (r - 1);
      for (int j = 0; j < r - 1; ++j) {
        const std::ptrdiff_t e = P[j];
        const real R = cr[e * s], I = ci[e * s], c = T[2 * j], d = T[2 * j + 1];
        b[2 * j] = c * R - d * I;
        b[2 * j + 1] = c * I + d * R;
      }
      convolve(cr, ci, b, cr[0], ci[0]);
    }
  }

  void print(printer *p) const override {
    print_head(p, "dft-rader-dit");
    p->print("%(%p%))", cld.get());
  }

  plan_handle<dft_plan> cld;  // the decimation-in-time child, destroyed first
  real *W = nullptr;          // column twiddles, while awake
  int dit_os = 0;             // the problem's output stride
  int m = 0;

 protected:
  void do_awake(int flag) override {
    plan_awake(cld.get(), flag);
    if (flag) {
      W = rader_table_find(m, n, g, &rader_twiddles);
      if (!W) {
        W = make_twiddles();
        rader_table_insert(m, n, g, W, &rader_twiddles);
      }
    } else {
      rader_table_release(W, &rader_twiddles);
      W = nullptr;
    }
    rader_awake(flag);
  }
};

// Plans the children of a Rader step of prime size p in place along the
// output (ro, io) + k os.  The output side of the children is marked for
// mark_stride, the step between the columns it runs at.
bool rader_make_children(rader_plan *pln, planner *plnr, int p, int is, int os, real *ro, real *io,
                         int mark_stride) {
  const kernel_array<real> scratch(kernel_new_array<real>(2 * static_cast<std::size_t>(p - 1)));
  real *buf = scratch.get();
  // The children see the output from its second element on; while only
  // planning, the output may be a placeholder.
  real *cro = misalign_mark(ptr_add_reals(ro, os), mark_stride);
  real *cio = misalign_mark(ptr_add_reals(io, os), mark_stride);

  plan_ptr cld1 = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_create_1d(p - 1, 2, os), tensor_create_0d(), buf,
                                         buf + 1, cro, cio));
  plan_ptr cld2 = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_create_1d(p - 1, os, 2), tensor_create_0d(), cro,
                                         cio, buf, buf + 1));
  // The table's transform runs once per wake: costed from its counts.
  plnr->planner_flags |= ESTIMATE;
  plan_ptr cld_omega = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_create_1d(p - 1, 2, 2), tensor_create_0d(), buf,
                                         buf + 1, buf, buf + 1));
  if (!cld1 || !cld2 || !cld_omega) return false;

  op_counts_add(&cld1->ops, &cld2->ops, &pln->ops);
  pln->ops.add += 2.0 * p + 2;
  pln->ops.mul += 4.0 * p - 4;
  pln->ops.other += 14.0 * p - 8;

  pln->cld1 = plan_cast<dft_plan>(std::move(cld1));
  pln->cld2 = plan_cast<dft_plan>(std::move(cld2));
  pln->cld_omega = plan_cast<dft_plan>(std::move(cld_omega));
  pln->omega = nullptr;
  pln->n = p;
  pln->is = is;
  pln->os = os;
  pln->g = primitive_root(p);
  pln->ginv = power_mod(pln->g, p - 2, p);
  return true;
}

bool applicable_rank1(const problem *p_, const planner *plnr) {
  if (plnr->planner_flags & PRUNE_POOR) return 0;
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  return p->sz->rnk == 1 && p->vecsz->rnk == 0;
}

plan_ptr rader_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable_rank1(p_, plnr)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim &d = p->sz->dims[0];
  if (!is_prime(d.n)) return nullptr;

  plan_handle<dft_rader_plan> pln(new dft_rader_plan);
  if (!rader_make_children(pln.get(), plnr, d.n, d.is, d.os, p->ro, p->io, 0)) return nullptr;
  return pln;
}

plan_ptr rader_dit_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable_rank1(p_, plnr)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim &d = p->sz->dims[0];
  if (d.n <= 1) return nullptr;
  const int r = first_divisor(d.n), m = d.n / r;

  // A copy when n is prime.
  plan_ptr cld = dft_plan_decimated(plnr, p, r, m);
  if (!cld) return nullptr;

  // The Rader step runs in place down every column: its children, planned
  // at column 0, also run at the offsets of the other columns.
  plan_handle<rader_dit_plan> pln(new rader_dit_plan);
  if (!rader_make_children(pln.get(), plnr, r, m * d.os, m * d.os, p->ro, p->io, d.os))
    return nullptr;
  pln->W = nullptr;
  pln->dit_os = d.os;
  pln->m = m;

  pln->ops.add += 2.0 * r - 2;
  pln->ops.mul += 4.0 * r - 4;
  op_counts column = pln->ops;
  op_counts_madd(m, &column, &cld->ops, &pln->ops);
  pln->cld = plan_cast<dft_plan>(std::move(cld));
  return pln;
}

}  // namespace

void dft_transform_interleaved(plan *pln, real *W) {
  static_cast<dft_plan *>(pln)->apply(W, W + 1, W, W + 1);
}

void VREK_X(dft_rader_register)(planner *plnr) {
  solver_register(plnr, new rader_solver);
  solver_register(plnr, new rader_dit_solver);
}

}  // namespace VREK_NS
