// r2hc-dht and hc2r-dht: the halfcomplex transforms through a Hartley
// transform of the same size.  For real x, H[k] = Re X[k] - Im X[k] and
// H[n - k] = Re X[k] + Im X[k], so a pass over the pairs (k, n - k) after
// the child (r2hc) or before it (hc2r) converts between the two forms.
#include <utility>

#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"
#include "rdft/steps.h"

namespace VREK_NS {

namespace {

struct rdft_dht_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

struct rdft_dht_plan : rdft_plan {
  void print(printer *p) const override {
    p->print("(%s-dht-%d%(%p%))", is_r2hc() ? "r2hc" : "hc2r", n, cld.get());
  }
  virtual bool is_r2hc() const { return false; }

  plan_handle<rdft_plan> cld;
  int is = 0, os = 0;
  int n = 0;

 protected:
  void do_awake(int flag) override { plan_awake(cld.get(), flag); }
};

struct r2hc_dht_plan final : rdft_dht_plan {
  bool is_r2hc() const override { return true; }
  void apply(real *I, real *O) override {
    cld->apply(I, O);
    const std::ptrdiff_t s = os;
    for (int k = 1; k < n - k; ++k) {
      // Each half taken before the sum.
      const real a = real(0.5) * O[k * s], b = real(0.5) * O[(n - k) * s];
      O[k * s] = a + b;
      O[(n - k) * s] = b - a;
    }
  }
};

// The pass in place on the input, which it overwrites; then the child from
// the input to the output.
struct hc2r_dht_inplace_plan final : rdft_dht_plan {
  void apply(real *I, real *O) override {
    const std::ptrdiff_t s = is;
    for (int k = 1; k < n - k; ++k) {
      const real a = I[k * s], b = I[(n - k) * s];
      I[k * s] = a - b;
      I[(n - k) * s] = a + b;
    }
    cld->apply(I, O);
  }
};

// The pass from the input into the output, which the child then transforms
// in place: the input is only read.
struct hc2r_dht_plan final : rdft_dht_plan {
  void apply(real *I, real *O) override {
    const std::ptrdiff_t si = is, so = os;
    O[0] = I[0];
    int k = 1;
    for (; k < n - k; ++k) {
      const real a = I[k * si], b = I[(n - k) * si];
      O[k * so] = a - b;
      O[(n - k) * so] = a + b;
    }
    if (k == n - k) O[k * so] = I[k * si];
    cld->apply(O, O);
  }
};

plan_ptr rdft_dht_solver::make_plan(const problem *p_, planner *plnr) const {
  if (plnr->planner_flags & PRUNE_POOR) return nullptr;
  if (!problem_is_rdft(p_)) return nullptr;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  if (p->sz->rnk != 1 || p->vecsz->rnk != 0) return nullptr;
  if (p->kind[0] != R2HC && p->kind[0] != HC2R) return nullptr;
  const tensor_dim &d = p->sz->dims[0];
  if (d.n <= 2) return nullptr;

  // The copying pass reads every pair before it writes it, which serves in
  // place only with equal strides; an in-place problem with unequal ones
  // takes the pass on its input, which it overwrites anyway.
  const bool r2hc = p->kind[0] == R2HC;
  const bool on_input =
      !r2hc && ((plnr->problem_flags & DESTROY_INPUT) || (p->I == p->O && d.is != d.os));
  plan_ptr cld = planner_make_plan_consuming(
      plnr, r2hc || on_input
                ? rdft_problem_create_1(p->sz, p->vecsz, p->I, p->O, DHT)
                : rdft_problem_create_1_consuming(tensor_copy_same_strides(p->sz, 1),
                                                  tensor_create_0d(), p->O, p->O, DHT));
  if (!cld) return nullptr;

  plan_handle<rdft_dht_plan> pln;
  if (r2hc)
    pln = plan_create<r2hc_dht_plan>();
  else if (on_input)
    pln = plan_create<hc2r_dht_inplace_plan>();
  else
    pln = plan_create<hc2r_dht_plan>();
  pln->cld = plan_cast<rdft_plan>(std::move(cld));
  pln->is = d.is;
  pln->os = d.os;
  pln->n = d.n;

  pln->ops = pln->cld->ops;
  const double e = 2.0 * ((d.n - 1) / 2);
  pln->ops.add += e;
  if (r2hc) pln->ops.mul += e;
  pln->ops.other += 2 * e;
  if (!r2hc && !on_input) pln->ops.other += d.n % 2 ? 2 : 4;
  return pln;
}

}  // namespace

void VREK_X(rdft_dht_register)(planner *plnr) { solver_register(plnr, new rdft_dht_solver); }

}  // namespace VREK_NS
