// reodft11e-radix2-r2hc: the type-IV transforms redft11 and rodft11 of even
// length n as two r2hc transforms of length n/2.  A pre-pass folds the
// input pairs into two half-length sequences rotated by pi j / n, one child
// transforms both halves (a loop of two), and a post-pass combines the two
// spectra with the angles pi (2r + 1) / 4n.  rodft11 is redft11 of the
// reversed input with every odd output negated.
#include <utility>

#include "kernel/print.h"
#include "kernel/twiddle.h"
#include "reodft/common.h"
#include "reodft/reodft.h"

namespace VREK_NS {
namespace {

// Column j = 0 .. n/4: W1[j] = (cos, sin)(2 pi j / 2n) = (cos, sin)(pi j / n).
const twiddle_step pre_program[] = {{twop_cos, 0, 1}, {twop_sin, 0, 1}, {twop_next, 1, 0}};
// Columns j = 0, 2, .., n - 2, column 2r stored r-th:
// W2[r] = (cos, sin)(2 pi (2r + 1) / 8n) = (cos, sin)(pi (2r + 1) / 4n).
const twiddle_step post_program[] = {{twop_cos, 1, 1}, {twop_sin, 1, 1}, {twop_next, 2, 0}};

struct radix2_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

struct radix2_plan : reodft_r2hc_plan {
  void print(printer *p) const override {
    p->print("(%se-radix2-r2hc-%d%v%(%p%))", rdft_kind_name(kind), n, vl, cld.get());
  }

  twiddle_table *td = nullptr;
  twiddle_table *td2 = nullptr;

 protected:
  void do_awake(int flag) override {
    plan_awake(cld.get(), flag);
    twiddle_awake(flag, &td, pre_program, 2 * n, 1, n / 4 + 1);
    twiddle_awake(flag, &td2, post_program, 8 * n, 1, n);
  }
};

// Odd: rodft11, read through the reversed input, odd outputs negated.
template <bool Odd>
struct radix2_kind_plan final : radix2_plan {
  void apply(real *I, real *O) override {
    const std::ptrdiff_t is = this->is, os = this->os;
    const int n = this->n, H = n / 2;
    const real *W1 = td->W, *W2 = td2->W;
    const reodft_scratch buf(n);
    real *t = buf.get();
    rdft_plan *const transform = cld.get();
    reodft_for_each_vector(I, O, vl, ivs, ovs, [&](const real *in, real *out) {
      auto X = [=](int j) { return in[(Odd ? n - 1 - j : j) * is]; };
      auto Y = [=](int k) -> real & { return out[k * os]; };
      // the value an odd position receives
      auto odd_pos = [](real v) { return Odd ? -v : v; };

      t[0] = 2 * X(0);
      t[H] = 2 * X(n - 1);
      int i = 1;
      for (; 2 * i < H; ++i) {
        const int k = 2 * i;
        const real wa = W1[2 * i], wb = W1[2 * i + 1];
        const real u = X(k - 1), v = X(k), u1 = X(n - k - 1), v1 = X(n - k);
        const real a = u + v, e = u - v, d = u1 + v1, f = u1 - v1;
        t[i] = wa * (a - d) + wb * (a + d);
        t[H - i] = wa * (a + d) - wb * (a - d);
        t[H + i] = wa * (f - e) + wb * (f + e);
        t[n - i] = wa * (f + e) - wb * (f - e);
      }
      if (2 * i == H) {
        const real u = X(H - 1), v = X(H), w = 2 * W1[2 * i];
        t[i] = (u + v) * w;
        t[n - i] = (u - v) * w;
      }

      transform->apply(t, t);

      {
        const real wa = W2[0], wb = W2[1];
        Y(0) = wa * t[0] + wb * t[H];
        Y(n - 1) = odd_pos(wb * t[0] - wa * t[H]);
      }
      i = 1;
      for (; 2 * i < H; ++i) {
        const int k = 2 * i;
        const real p1 = t[i], q1 = t[H - i], p2 = t[H + i], q2 = t[n - i];
        {
          const real wa = W2[2 * (2 * i - 1)], wb = W2[2 * (2 * i - 1) + 1];
          const real a = p1 - q1, d = q2 - p2;
          Y(k - 1) = odd_pos(wa * a + wb * d);
          Y(n - k) = wb * a - wa * d;
        }
        {
          const real wa = W2[2 * (2 * i)], wb = W2[2 * (2 * i) + 1];
          const real a = p1 + q1, d = p2 + q2;
          Y(k) = wa * a + wb * d;
          Y(n - 1 - k) = odd_pos(wb * a - wa * d);
        }
      }
      if (2 * i == H) {
        const real wa = W2[2 * (H - 1)], wb = W2[2 * (H - 1) + 1];
        const real a = t[i], d = t[H + i];
        Y(H - 1) = odd_pos(wa * a - wb * d);
        Y(H) = wb * a + wa * d;
      }
    });
  }
};

plan_ptr radix2_solver::make_plan(const problem *p, planner *plnr) const {
  reodft_shape s;
  if (!reodft_applicable_basic(p, plnr, &s)) return nullptr;
  if (s.n % 2 != 0 || !(s.kind == REDFT11 || s.kind == RODFT11)) return nullptr;
  // the second table's key is 8n
  if (!reodft_fits(s.n, 8)) return nullptr;
  const int H = s.n / 2;

  plan_handle<rdft_plan> cld = reodft_plan_r2hc_on_buffer(plnr, s.n, H, 2, H);
  if (!cld) return nullptr;

  plan_handle<radix2_plan> pln;
  if (s.kind == REDFT11)
    pln = plan_create<radix2_kind_plan<false>>();
  else
    pln = plan_create<radix2_kind_plan<true>>();
  pln->cld = std::move(cld);
  pln->set_shape(s);

  const int q = (H - 1) / 2;
  op_counts one;
  op_counts_zero(&one);
  one.add = 20.0 * q + 2;
  one.mul = 16.0 * q + 6;
  one.other = 4.0 * s.n + 6.0 * q + 2;
  if (H % 2 == 0) {
    one.add += 4;
    one.mul += 8;
    one.other += 4;
  }
  pln->set_ops(one);
  return pln;
}

}  // namespace

void VREK_X(reodft11e_radix2_r2hc_register)(planner *plnr) {
  solver_register(plnr, new radix2_solver);
}

}  // namespace VREK_NS
