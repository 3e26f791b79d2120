// Verification and accuracy of complex problems: the closure copies the
// packed verifier arrays into the problem's strided, possibly split arrays,
// runs the plan once and copies the output back.
#include <initializer_list>

#include "korrin2/hooks.h"
#include "korrin2/verify-copy.h"
#include "korrin2/verify.h"

namespace VREK_BENCH_NS {

closure_tensors::closure_tensors(const bench_problem *p)
    : total(bench_tensor_append(p->vecsz, p->sz)), packed(bench_tensor_pack(total, 2)), N(bench_tensor_size(total)) {}

closure_tensors::~closure_tensors() {
  bench_tensor_destroy(packed);
  bench_tensor_destroy(total);
}

complex_layout::complex_layout(const bench_problem *p, int offset) {
  const int step = p->split ? offset : 1;
  in_imag = p->in_imag ? p->in_imag : p->in + step;
  out_imag = p->out_imag ? p->out_imag : p->out + step;
  scale = p->split ? 1 : 2;
}

void (*closure_run_plan)(bench_problem *p) = [](bench_problem *p) { hook_run(1, p); };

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
  if (rounds == 0) rounds = 20;
  const int n = bench_tensor_size(p->sz), vecn = bench_tensor_size(p->vecsz);
  const int N = n * vecn;
  verifier_arrays v(N);
  bench_real *inA = v.inA, *inB = v.inB, *inC = v.inC, *outA = v.outA, *outB = v.outB, *outC = v.outC,
             *tmp = v.tmp;

  e->impulse = impulse_test(&k, n, vecn, inA, inB, inC, outA, outB, outC, tmp, rounds, tol);
  e->linear = linear_test(&k, 0, N, inA, inB, inC, outA, outB, outC, tmp, rounds, tol);
  e->shift = 0.0;
  for (shift_kind which : {TIME_SHIFT, FREQ_SHIFT}) {
    const double s = shift_test(&k, 0, p->sz, n, vecn, p->sign, inA, inB, outA, outB, tmp, rounds, tol, which);
    if (s > e->shift) e->shift = s;
  }
  if (!p->in_place && !p->destroy_input) preserves_input_test(&k, nullptr, N, inA, inB, outB, rounds);
}

void accuracy_dft(bench_problem *p, int rounds, int impulse_rounds, accuracy_errors t) {
  VREK_BENCH_ASSERT(p->kind == PROBLEM_COMPLEX);
  VREK_BENCH_ASSERT(p->sz->rnk == 1);
  VREK_BENCH_ASSERT(p->vecsz->rnk == 0);
  dft_closure k(p);
  const int n = bench_tensor_size(p->sz);
  bench_real *a = verifier_array(n), *b = verifier_array(n);
  accuracy_test(&k, nullptr, p->sign, n, a, b, rounds, impulse_rounds, t);
  bench_free(b);
  bench_free(a);
}

}  // namespace VREK_BENCH_NS
