// reodft010e-r2hc: the type-II and type-III transforms (redft10, rodft10
// and their inverses redft01, rodft01) through one r2hc of the same length
// n.  The 10 kinds reorder the input (even samples forwards, odd samples
// backwards), transform, and rotate each pair of outputs k, n - k by the
// angle pi k / 2n; the 01 kinds run the transposed steps in reverse order:
// rotate the input pairs, transform, and interleave sums and differences.
// The odd kinds are the even ones on the reversed input with sign changes.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "kernel/print.h"
#include "kernel/twiddle.h"
#include "reodft/common.h"
#include "reodft/reodft.h"

namespace VREK_NS {
namespace {

// Column j: (cos, sin)(2 pi j / 4n) = (cos, sin)(pi j / 2n), j = 0 .. n/2.
const twiddle_step reodft010e_program[] = {{twop_cos, 0, 1}, {twop_sin, 0, 1}, {twop_next, 1, 0}};

struct reodft010e_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

struct reodft010e_plan : reodft_r2hc_plan {
  void print(printer *p) const override {
    p->print("(%se-r2hc-%d%v%(%p%))", rdft_kind_name(kind), n, vl, cld.get());
  }

  twiddle_table *td = nullptr;

 protected:
  void do_awake(int flag) override {
    plan_awake(cld.get(), flag);
    twiddle_awake(flag, &td, reodft010e_program, 4 * n, 1, n / 2 + 1);
  }

  // Whether each transform's output can stand in for the buffer: out of
  // place, the n outputs contiguous, apart from the other transforms'
  // outputs, and aligned like the buffer the child was planned on.  Then
  // no scratch is needed, and the child runs where the result goes.
  bool output_as_buffer(const real *I, const real *O) const {
    constexpr std::size_t align = 16;
    if (I == O || os != 1) return false;
    if (vl > 1 && (ovs < n && -ovs < n)) return false;
    if (reinterpret_cast<std::uintptr_t>(O) % align != 0) return false;
    return vl == 1 || (static_cast<std::size_t>(ovs < 0 ? -ovs : ovs) * sizeof(real)) % align == 0;
  }

  // The vector loop around one transform on the buffer: pre(I, b), the
  // child on b, post(b, O).
  template <typename Pre, typename Post>
  void run(real *I, real *O, Pre pre, Post post) {
    const reodft_scratch buf(n);
    real *b = buf.get();
    rdft_plan *const transform = cld.get();
    reodft_for_each_vector(I, O, vl, ivs, ovs, [&](real *i, real *o) {
      pre(i, b);
      transform->apply(b, b);
      post(b, o);
    });
  }
};

// In each apply: input element j is X(j), output element k is Y(k), and
// (c, s)(j) the table's column j.  Pairs j, n - j run while j < n - j; the
// middle element j = n/2 of an even n comes after them.

struct redft01_plan final : reodft010e_plan {
  void apply(real *I, real *O) override {
    const std::ptrdiff_t is = this->is, os = this->os;
    const real *W = td->W;
    const int n = this->n;
    run(
        I, O,
        [=](const real *in, real *b) {
          auto X = [=](int j) { return in[j * is]; };
          b[0] = X(0);
          int j = 1;
          for (; j < n - j; ++j) {
            const real a = X(j), d = X(n - j), c = W[2 * j], s = W[2 * j + 1];
            b[j] = c * (a - d) + s * (a + d);
            b[n - j] = c * (a + d) - s * (a - d);
          }
          if (j == n - j) b[j] = 2 * X(j) * W[2 * j];
        },
        [=](const real *b, real *out) {
          auto Y = [=](int k) -> real & { return out[k * os]; };
          Y(0) = b[0];
          int k = 1;
          for (; k < n - k; ++k) {
            const real a = b[k], d = b[n - k];
            Y(2 * k - 1) = a - d;
            Y(2 * k) = a + d;
          }
          if (k == n - k) Y(n - 1) = b[k];
        });
  }
};

struct rodft01_plan final : reodft010e_plan {
  void apply(real *I, real *O) override {
    const std::ptrdiff_t is = this->is, os = this->os;
    const real *W = td->W;
    const int n = this->n;
    run(
        I, O,
        [=](const real *in, real *b) {
          auto X = [=](int j) { return in[j * is]; };
          b[0] = X(n - 1);
          int j = 1;
          for (; j < n - j; ++j) {
            const real a = X(j - 1), d = X(n - 1 - j), c = W[2 * j], s = W[2 * j + 1];
            b[j] = c * (d - a) + s * (d + a);
            b[n - j] = c * (d + a) - s * (d - a);
          }
          if (j == n - j) b[j] = 2 * X(j - 1) * W[2 * j];
        },
        [=](const real *b, real *out) {
          auto Y = [=](int k) -> real & { return out[k * os]; };
          Y(0) = b[0];
          int k = 1;
          for (; k < n - k; ++k) {
            const real a = b[k], d = b[n - k];
            Y(2 * k - 1) = d - a;
            Y(2 * k) = a + d;
          }
          if (k == n - k) Y(n - 1) = -b[k];
        });
  }
};

struct redft10_plan final : reodft010e_plan {
  void apply(real *I, real *O) override {
    const std::ptrdiff_t is = this->is, os = this->os;
    const real *W = td->W;
    const int n = this->n;
    auto pre = [=](const real *in, real *b) {
      auto X = [=](int j) { return in[j * is]; };
      b[0] = X(0);
      int j = 1;
      for (; j < n - j; ++j) {
        b[j] = X(2 * j);
        b[n - j] = X(2 * j - 1);
      }
      if (j == n - j) b[j] = X(n - 1);
    };
    // Output pair k, n - k comes from the same pair of b: out may be b.
    auto post = [=](const real *b, real *out) {
      auto Y = [=](int k) -> real & { return out[k * os]; };
      Y(0) = 2 * b[0];
      int k = 1;
      for (; k < n - k; ++k) {
        const real a = 2 * b[k], d = 2 * b[n - k], c = W[2 * k], s = W[2 * k + 1];
        Y(k) = c * a + s * d;
        Y(n - k) = s * a - c * d;
      }
      if (k == n - k) Y(k) = 2 * b[k] * W[2 * k];
    };
    if (output_as_buffer(I, O)) {
      rdft_plan *const transform = cld.get();
      reodft_for_each_vector(I, O, vl, ivs, ovs, [&](real *i, real *o) {
        pre(i, o);
        transform->apply(o, o);
        post(o, o);
      });
      return;
    }
    run(I, O, pre, post);
  }
};

struct rodft10_plan final : reodft010e_plan {
  void apply(real *I, real *O) override {
    const std::ptrdiff_t is = this->is, os = this->os;
    const real *W = td->W;
    const int n = this->n;
    run(
        I, O,
        [=](const real *in, real *b) {
          auto X = [=](int j) { return in[j * is]; };
          b[0] = X(0);
          int j = 1;
          for (; j < n - j; ++j) {
            b[j] = X(2 * j);
            b[n - j] = -X(2 * j - 1);
          }
          if (j == n - j) b[j] = -X(n - 1);
        },
        [=](const real *b, real *out) {
          auto Y = [=](int k) -> real & { return out[k * os]; };
          Y(n - 1) = 2 * b[0];
          int k = 1;
          for (; k < n - k; ++k) {
            const real a = 2 * b[k], d = 2 * b[n - k], c = W[2 * k], s = W[2 * k + 1];
            Y(n - 1 - k) = c * a + s * d;
            Y(k - 1) = s * a - c * d;
          }
          if (k == n - k) Y(k - 1) = 2 * b[k] * W[2 * k];
        });
  }
};

plan_handle<reodft010e_plan> plan_for(rdft_kind kind) {
  switch (kind) {
    case REDFT01:
      return plan_create<redft01_plan>();
    case REDFT10:
      return plan_create<redft10_plan>();
    case RODFT01:
      return plan_create<rodft01_plan>();
    case RODFT10:
      return plan_create<rodft10_plan>();
    default:
      return nullptr;
  }
}

plan_ptr reodft010e_solver::make_plan(const problem *p, planner *plnr) const {
  reodft_shape s;
  if (!reodft_applicable_basic(p, plnr, &s)) return nullptr;
  if (!(s.kind == REDFT01 || s.kind == REDFT10 || s.kind == RODFT01 || s.kind == RODFT10))
    return nullptr;
  // the table's key is 4n
  if (!reodft_fits(s.n, 4)) return nullptr;

  plan_handle<rdft_plan> cld = reodft_plan_r2hc_on_buffer(plnr, s.n, s.n);
  if (!cld) return nullptr;

  plan_handle<reodft010e_plan> pln = plan_for(s.kind);
  pln->cld = std::move(cld);
  pln->set_shape(s);

  const int h = (s.n - 1) / 2, odd = s.n % 2;
  op_counts one;
  op_counts_other(10.0 * h + 9 - 5 * odd, &one);
  if (s.kind == REDFT01 || s.kind == RODFT01) {
    one.add = 6.0 * h;
    one.mul = 4.0 * h + 2 - 2 * odd;
  } else {
    one.add = 2.0 * h;
    one.mul = 6.0 * h + 3 - 2 * odd;
  }
  pln->set_ops(one);
  return pln;
}

}  // namespace

void VREK_X(reodft010e_r2hc_register)(planner *plnr) {
  solver_register(plnr, new reodft010e_solver);
}

}  // namespace VREK_NS
