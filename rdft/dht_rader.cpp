// dht-rader: the Hartley transform of prime size n as a cyclic convolution
// of length N = n - 1.  The inputs reordered by powers of a primitive root
// g are transformed by one r2hc child, multiplied by the transform of the
// Hartley kernel at the powers of g^-1 (a table built once per (n, g^-1)
// through an r2hc child planned by estimate, and shared), transformed back
// by a second r2hc child and put out in the order of the powers of g^-1.
#include <cstdint>
#include <utility>

#include "kernel/scratch.h"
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

struct dht_rader_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

struct dht_rader_plan final : rdft_plan {
  void apply(real *I, real *O) override {
    const int N = n - 1;
    const std::ptrdiff_t si = is, so = os;
    apply_scratch<small_scratch_reals> scratch(static_cast<std::size_t>(N));
    real *b = scratch.get();
    const int *P = powers.get();  // g^i; g^-j = g^(N - j)
    for (int i = 0; i < N; ++i) b[i] = I[P[i] * si];
    const real x0 = I[0];

    // q[k] = O[(1 + k) os]: the halfcomplex transform of the reordered inputs.
    real *q = O + so;
    auto Q = [=](int k) -> real & { return q[k * so]; };
    cld1->apply(b, q);
    O[0] = Q(0) + x0;  // the sum of all inputs

    // The product with the table, left in Hartley order.
    Q(0) = Q(0) * omega[0];
    for (int k = 1; k < N - k; ++k) {
      const real ar = Q(k), ai = Q(N - k), wr = omega[k], wi = omega[N - k];
      const real s = wr * ar - wi * ai, t = wi * ar + wr * ai;
      Q(k) = s + t;
      Q(N - k) = s - t;
    }
    Q(N / 2) = Q(N / 2) * omega[N / 2];
    Q(0) = Q(0) + x0;
    cld2->apply(q, b);

    // Output g^-j takes the Hartley value of b at j (N is even).
    O[so] = b[0];
    for (int j = 1; 2 * j < N; ++j) O[P[N - j] * so] = b[j] + b[N - j];
    O[P[N / 2] * so] = b[N / 2];
    for (int j = N / 2 + 1; j < N; ++j) O[P[N - j] * so] = b[N - j] - b[j];
  }

  void print(printer *p) const override {
    p->print("(dht-rader-%d%ois=%oos=%(%p%)", n, is, os, cld1.get());
    if (cld2 != cld1) p->print("%(%p%)", cld2.get());
    if (cld_omega != cld1 && cld_omega != cld2) p->print("%(%p%)", cld_omega.get());
    p->putchr(')');
  }

  // Destroyed in reverse: the omega child, the second, the first.
  plan_handle<rdft_plan> cld1;  // buffer to O + os
  plan_handle<rdft_plan> cld2;  // O + os to buffer
  real *omega = nullptr;        // N reals, while awake
  kernel_array<int> powers;     // g^i mod n, i < N, while awake
  int n = 0;
  int g = 0, ginv = 0;
  int is = 0, os = 0;
  plan_handle<rdft_plan> cld_omega;  // transforms the table when it is built

 protected:
  // The Hartley kernel cas(2 pi g^-i / n) / N at i = 0 .. N - 1, in
  // halfcomplex order after the omega child.
  real *make_omega() const {
    const int N = n - 1;
    real *W = kernel_new_array<real>(static_cast<std::size_t>(N));
    for (int i = 0, p = 1; i < N; ++i, p = mul_mod(p, ginv, n))
      W[i] = static_cast<real>((cos2pi(p, n) + sin2pi(p, n)) / (n - 1.0));
    plan_awake(cld_omega.get(), 1);
    cld_omega->apply(W, W);
    plan_awake(cld_omega.get(), 0);
    return W;
  }

  void do_awake(int flag) override {
    plan_awake(cld1.get(), flag);
    plan_awake(cld2.get(), flag);
    if (!flag) {
      rader_table_release(omega, &rader_hartley_omegas);
      omega = nullptr;
      powers.reset();
      return;
    }
    if (!powers) powers = powers_mod(g, n - 1, n);
    if (omega) return;
    omega = rader_table_find(n, n, ginv, &rader_hartley_omegas);
    if (!omega) {
      omega = make_omega();
      rader_table_insert(n, n, ginv, omega, &rader_hartley_omegas);
    }
  }
};

plan_ptr dht_rader_solver::make_plan(const problem *p_, planner *plnr) const {
  if (plnr->planner_flags & PRUNE_POOR) return nullptr;
  if (!problem_is_rdft(p_)) return nullptr;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  if (p->sz->rnk != 1 || p->vecsz->rnk != 0 || p->kind[0] != DHT) return nullptr;
  const tensor_dim &d = p->sz->dims[0];
  if (!is_prime(d.n) || d.n <= 2) return nullptr;

  const int N = d.n - 1;
  const kernel_array<real> buffer(kernel_new_array<real>(static_cast<std::size_t>(N)));
  real *b = buffer.get();
  real *q = ptr_add_reals(p->O, d.os);
  plan_ptr cld1 = planner_make_plan_consuming(
      plnr, rdft_problem_create_1_consuming(tensor_create_1d(N, 1, d.os), tensor_create_0d(), b, q,
                                            R2HC));
  if (!cld1) return nullptr;
  plan_ptr cld2 = planner_make_plan_consuming(
      plnr, rdft_problem_create_1_consuming(tensor_create_1d(N, d.os, 1), tensor_create_0d(), q, b,
                                            R2HC));
  if (!cld2) return nullptr;
  // The table's transform runs once per table built: costed from its counts.
  plnr->planner_flags |= ESTIMATE;
  plan_ptr cld_omega = planner_make_plan_consuming(
      plnr,
      rdft_problem_create_1_consuming(tensor_create_1d(N, 1, 1), tensor_create_0d(), b, b, R2HC));
  if (!cld_omega) return nullptr;

  auto pln = plan_create<dht_rader_plan>();
  op_counts_add(&cld1->ops, &cld2->ops, &pln->ops);
  pln->ops.add += 3.0 * d.n - 8;
  pln->ops.mul += 2.0 * d.n - 4;
  pln->ops.other += 6.0 * d.n - 6;
  pln->cld1 = plan_cast<rdft_plan>(std::move(cld1));
  pln->cld2 = plan_cast<rdft_plan>(std::move(cld2));
  pln->cld_omega = plan_cast<rdft_plan>(std::move(cld_omega));
  pln->n = d.n;
  pln->g = primitive_root(d.n);
  pln->ginv = power_mod(pln->g, d.n - 2, d.n);
  pln->is = d.is;
  pln->os = d.os;
  return pln;
}

}  // namespace

void VREK_X(dht_rader_register)(planner *plnr) { solver_register(plnr, new dht_rader_solver); }

}  // namespace VREK_NS
