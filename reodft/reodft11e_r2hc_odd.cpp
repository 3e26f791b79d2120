// reodft11e-r2hc-odd: the type-IV transforms redft11 and rodft11 of odd
// length n through one r2hc of length n.  For odd n the type-IV transform
// is, up to signs, a permutation of a real DFT: the input is gathered with
// stride 4 around the period 4n (reflected and negated where the index
// leaves 0 .. n - 1), transformed, and each output is read off as sqrt 2
// times a signed sum or difference of one real and one imaginary part, the
// signs following the output position modulo 4.  No table is needed.
// rodft11 is redft11 of the reversed input with every odd output negated.
#include <utility>

#include "kernel/print.h"
#include "kernel/solvers_common.h"
#include "reodft/common.h"
#include "reodft/reodft.h"

namespace VREK_NS {
namespace {

struct odd_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

struct odd_plan : reodft_r2hc_plan {
  void print(printer *p) const override {
    p->print("(%se-r2hc-odd-%d%v%(%p%))", rdft_kind_name(kind), n, vl, cld.get());
  }

 protected:
  void do_awake(int flag) override { plan_awake_child(cld.get(), flag); }
};

// v for an even e, -v for an odd e.
inline real sgn(real v, int e) { return e % 2 == 0 ? v : -v; }

// Odd: rodft11, read through the reversed input, the output at position p
// multiplied by (-1)^p.
template <bool Odd>
struct odd_kind_plan final : odd_plan {
  void apply(real *I, real *O) override {
    const std::ptrdiff_t is = this->is, os = this->os;
    const int n = this->n, H = n / 2;
    const real sqrt2 = static_cast<real>(1.4142135623730951);
    const reodft_scratch buf(n);
    real *t = buf.get();
    rdft_plan *const transform = cld.get();
    reodft_for_each_vector(I, O, vl, ivs, ovs, [&](const real *in, real *out) {
      auto X = [=](int j) { return in[(Odd ? n - 1 - j : j) * is]; };
      // Output p with the sign pattern e of its line, and for rodft11 the
      // parity of p on top.
      auto Y = [=](int p, real v) { out[p * os] = Odd && p % 2 ? -v : v; };

      // Sample m = H, H + 4, .. of the period-4n extension, which is x
      // on [0, n), -x reflected on [n, 2n), -x on [2n, 3n) and x reflected
      // on [3n, 4n); past 4n the walk wraps to m - 4n.
      int i = 0, m = H;
      for (; m < n; ++i, m += 4) t[i] = X(m);
      for (; m < 2 * n; ++i, m += 4) t[i] = -X(2 * n - m - 1);
      for (; m < 3 * n; ++i, m += 4) t[i] = -X(m - 2 * n);
      for (; m < 4 * n; ++i, m += 4) t[i] = X(4 * n - m - 1);
      for (m -= 4 * n; i < n; ++i, m += 4) t[i] = X(m);

      transform->apply(t, t);

      i = 0;
      for (; 2 * i + 1 < H; ++i) {
        const int k = 2 * i + 1;
        const real c1 = t[k], c2 = t[k + 1], s2 = t[n - k - 1], s1 = t[n - k];
        Y(i, sqrt2 * (sgn(c1, (i + 1) / 2) + sgn(s1, i / 2)));
        Y(n - 1 - i, sqrt2 * (sgn(c1, (n - i) / 2) - sgn(s1, (n - i - 1) / 2)));
        Y(H - 1 - i, sqrt2 * (sgn(c2, (H - i) / 2) - sgn(s2, (H - i - 1) / 2)));
        Y(H + 1 + i, sqrt2 * (sgn(c2, (H + i + 2) / 2) + sgn(s2, (H + i + 1) / 2)));
      }
      if (2 * i + 1 == H) {
        const real c1 = t[H], s1 = t[n - H];
        Y(i, sqrt2 * (sgn(c1, (i + 1) / 2) + sgn(s1, i / 2)));
        Y(n - 1 - i, sqrt2 * (sgn(c1, (i + 2) / 2) + sgn(s1, (i + 1) / 2)));
      }
      Y(H, sqrt2 * sgn(t[0], (H + 1) / 2));
    });
  }
};

plan_ptr odd_solver::make_plan(const problem *p, planner *plnr) const {
  reodft_shape s;
  if (!reodft_applicable_basic(p, plnr, &s)) return nullptr;
  if (s.n % 2 != 1 || !(s.kind == REDFT11 || s.kind == RODFT11)) return nullptr;
  // the gather walks indices up to 4n
  if (!reodft_fits(s.n, 4)) return nullptr;

  plan_handle<rdft_plan> cld = reodft_plan_r2hc_on_buffer(plnr, s.n, s.n);
  if (!cld) return nullptr;

  plan_handle<odd_plan> pln;
  if (s.kind == REDFT11)
    pln = plan_create<odd_kind_plan<false>>();
  else
    pln = plan_create<odd_kind_plan<true>>();
  pln->cld = std::move(cld);
  pln->set_shape(s);

  op_counts one;
  op_counts_zero(&one);
  one.add = s.n - 1.0;
  one.mul = s.n;
  one.other = 4.0 * s.n;
  pln->set_ops(one);
  return pln;
}

}  // namespace

void VREK_X(reodft11e_r2hc_odd_register)(planner *plnr) { solver_register(plnr, new odd_solver); }

}  // namespace VREK_NS
