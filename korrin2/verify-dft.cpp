// Verification and accuracy of complex problems: the closure copies the
// packed verifier arrays into the problem's strided, possibly split arrays,
// runs the plan once and copies the output back.
#include "korrin2/verify-copy.h"
#include "korrin2/verify.h"

namespace VREK_BENCH_NS {

namespace {

void dft_closure_apply(transform_closure *k, bench_real *in, bench_real *out) {
  bench_problem *p = k->problem;
  const closure_tensors t(p);
  const complex_layout l(p, t.N);

  copy_complex_elem to_problem(in, in + 1, p->in, l.in_imag, 1, l.scale);
  dotens2(t.packed, t.total, &to_problem);
  closure_run_plan(p);
  copy_complex_elem from_problem(p->out, l.out_imag, out, out + 1, l.scale, 1);
  dotens2(t.total, t.packed, &from_problem);
  if (k->copy_back_input) {
    restore_elem restore(in, in + 1, p->in, l.in_imag, 1, l.scale);
    dotens2(t.packed, t.total, &restore);
  }
}

struct dft_closure final : transform_closure {
  using transform_closure::transform_closure;
  void apply(bench_real *in, bench_real *out) override { dft_closure_apply(this, in, out); }
};

}  // namespace

void verify_dft(bench_problem *p, int rounds, double tol, verify_errors *e) {
  VREK_BENCH_ASSERT(p->kind == PROBLEM_COMPLEX);
  dft_closure k(p);
  verify_closure(&k, {0, {TIME_SHIFT, FREQ_SHIFT}, 2, nullptr}, rounds, tol, e);
}

void accuracy_dft(bench_problem *p, int rounds, int impulse_rounds, accuracy_errors t) {
  VREK_BENCH_ASSERT(p->kind == PROBLEM_COMPLEX);
  VREK_BENCH_ASSERT(p->sz->rnk == 1);
  VREK_BENCH_ASSERT(p->vecsz->rnk == 0);
  dft_closure k(p);
  accuracy_closure(&k, nullptr, rounds, impulse_rounds, t);
}

}  // namespace VREK_BENCH_NS
