// redft00e-r2hc-pad and rodft00e-r2hc-pad: the type-I transforms as an
// r2hc of the symmetric extension.  redft00 of n points is the real part of
// the r2hc of length 2(n - 1) of the even extension; rodft00 is the
// imaginary part of the r2hc of length 2(n + 1) of the odd extension.  The
// extension is built in a scratch buffer, transformed in place there, and a
// copy child moves the n wanted values to the output at its stride.
#include <utility>

#include "kernel/print.h"
#include "kernel/solvers_common.h"
#include "reodft/common.h"
#include "reodft/reodft.h"

namespace VREK_NS {
namespace {

// The two kinds differ only in how the extension is laid out and which
// part of the transform is kept.
struct even_extension {
  static constexpr rdft_kind kind = REDFT00;
  static constexpr const char *name = "redft00e-r2hc-pad";
  static int half(int n) { return n - 1; }
  static int points(int half) { return half + 1; }
  static bool size_ok(int n) { return n > 1; }
  static double other_ops(int n) { return 3.0 * n - 3; }
  // x[0] .. x[n-1] at 0 .. n-1 and x[j] mirrored at N - j.
  static void fill(const real *I, std::ptrdiff_t is, int n, int N, real *b) {
    b[0] = I[0];
    for (int j = 1; j < n - 1; ++j) b[j] = b[N - j] = I[j * is];
    b[n - 1] = I[(n - 1) * is];
  }
  // The real parts of frequencies 0 .. n - 1, from the start.
  static real *kept(real *b, int) { return b; }
  static int kept_stride() { return 1; }
};

struct odd_extension {
  static constexpr rdft_kind kind = RODFT00;
  static constexpr const char *name = "rodft00e-r2hc-pad";
  static int half(int n) { return n + 1; }
  static int points(int half) { return half - 1; }
  static bool size_ok(int n) { return n >= 1; }
  static double other_ops(int n) { return 3.0 * n + 2; }
  // 0, -x[0] .. -x[n-1], 0, then x[n-1] .. x[0]: an odd sequence whose
  // transform is purely imaginary.
  static void fill(const real *I, std::ptrdiff_t is, int n, int N, real *b) {
    b[0] = 0;
    for (int j = 1; j <= n; ++j) {
      const real x = I[(j - 1) * is];
      b[j] = -x;
      b[N - j] = x;
    }
    b[n + 1] = 0;
  }
  // The imaginary parts of frequencies 1 .. n, read backwards from the end.
  static real *kept(real *b, int N) { return b + (N - 1); }
  static int kept_stride() { return -1; }
};

template <class E>
struct pad_solver final : solver {
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

template <class E>
struct pad_plan final : rdft_plan {
  void apply(real *I, real *O) override {
    const int N = 2 * half, n = E::points(half);
    const std::ptrdiff_t is = this->is;
    const reodft_scratch buf(N);
    real *b = buf.get();
    rdft_plan *const transform = cld.get(), *const copy = cldcpy.get();
    reodft_for_each_vector(I, O, vl, ivs, ovs, [&](real *i, real *o) {
      E::fill(i, is, n, N, b);
      transform->apply(b, b);
      copy->apply(E::kept(b, N), o);
    });
  }

  void print(printer *p) const override {
    p->print("(%s-%d%v%(%p%)%(%p%))", E::name, E::points(half), vl, cld.get(), cldcpy.get());
  }

  // Destroyed in reverse: the copy child, then the transform.
  plan_handle<rdft_plan> cld;     // r2hc of length 2 half, in place on the buffer
  plan_handle<rdft_plan> cldcpy;  // the kept values to the output
  int is = 0;
  int half = 0;
  int vl = 1, ivs = 0, ovs = 0;

 protected:
  void do_awake(int flag) override { plan_awake_children2(cld.get(), cldcpy.get(), flag); }
};

template <class E>
plan_ptr pad_solver<E>::make_plan(const problem *p_, planner *plnr) const {
  reodft_shape s;
  if (!reodft_applicable_basic(p_, plnr, &s)) return nullptr;
  if (s.kind != E::kind || !E::size_ok(s.n)) return nullptr;
  // the padded length 2 (n + 1) is an int
  if (!reodft_fits(std::int64_t(s.n) + 1, 2)) return nullptr;
  const int half = E::half(s.n), N = 2 * half;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);

  // The children are planned on a buffer of the alignment apply will use.
  const kernel_array<real> buf(kernel_new_array<real>(static_cast<std::size_t>(N)));
  plan_handle<rdft_plan> cld = reodft_plan_r2hc(plnr, buf.get(), N);
  if (!cld) return nullptr;
  // The copy runs once per vector, so its output carries the loop's marks.
  plan_handle<rdft_plan> cldcpy = plan_cast<rdft_plan>(planner_make_plan_consuming(
      plnr, rdft_problem_create_1_consuming(
                tensor_create_0d(), tensor_create_1d(s.n, E::kept_stride(), s.os),
                E::kept(buf.get(), N), misalign_mark(p->O, s.ovs), R2HC)));
  if (!cldcpy) return nullptr;

  auto pln = plan_create<pad_plan<E>>();
  pln->cld = std::move(cld);
  pln->cldcpy = std::move(cldcpy);
  pln->is = s.is;
  pln->half = half;
  pln->vl = s.vl;
  pln->ivs = s.ivs;
  pln->ovs = s.ovs;

  op_counts one;
  op_counts_other(E::other_ops(s.n), &one);
  op_counts_add_to(&pln->cld->ops, &one);
  op_counts_add_to(&pln->cldcpy->ops, &one);
  op_counts_zero(&pln->ops);
  op_counts_madd_to(s.vl, &one, &pln->ops);
  return pln;
}

}  // namespace

void VREK_X(redft00e_r2hc_pad_register)(planner *plnr) {
  solver_register(plnr, new pad_solver<even_extension>);
}

void VREK_X(rodft00e_r2hc_pad_register)(planner *plnr) {
  solver_register(plnr, new pad_solver<odd_extension>);
}

}  // namespace VREK_NS
