// What the complex and real-input verifiers share: the tensors and the
// layout of one closure application, and the tests run on a closure.
#include "korrin2/verify-copy.h"

#include "korrin2/hooks.h"

namespace VREK_BENCH_NS {

// The initializers run in member declaration order, so total must stay declared before packed and
// N, which are both computed from it.
closure_tensors::closure_tensors(const bench_problem *p)
    : total(bench_tensor_append(p->vecsz, p->sz)),
      packed(bench_tensor_pack(total, 2)),
      N(bench_tensor_size(total)) {}

closure_tensors::~closure_tensors() {
  bench_tensor_destroy(packed);
  bench_tensor_destroy(total);
}

complex_layout::complex_layout(const bench_problem *p, int offset) {
  // For a split problem with offset 12, element 3 lies at in[3] and in[15]; interleaved, it lies
  // at in[6] and in[7].
  const int step = p->split ? offset : 1;
  in_imag = p->in_imag ? p->in_imag : p->in + step;
  out_imag = p->out_imag ? p->out_imag : p->out + step;
  scale = p->split ? 1 : 2;
}

void (*closure_run_plan)(bench_problem *p) = [](bench_problem *p) { hook_run(1, p); };

void verify_closure(transform_closure *k, const verify_rules &rules, int rounds, double tol,
                    verify_errors *e) {
  const bench_problem *p = k->problem;
  if (rounds == 0) rounds = 20;
  const int n = bench_tensor_size(p->sz), vecn = bench_tensor_size(p->vecsz);
  const int N = n * vecn;
  verifier_arrays v(N);
  bench_real *inA = v.inA, *inB = v.inB, *inC = v.inC, *outA = v.outA, *outB = v.outB,
             *outC = v.outC, *tmp = v.tmp;

  // All tests reuse the same arrays and draw from one random sequence, so reordering them changes
  // the data later tests see. An error above tol ends the process inside the test, so e receives
  // passing values only.
  e->impulse = impulse_test(k, n, vecn, inA, inB, inC, outA, outB, outC, tmp, rounds, tol);
  e->linear = linear_test(k, rules.realp, N, inA, inB, inC, outA, outB, outC, tmp, rounds, tol);
  e->shift = 0.0;
  for (int i = 0; i < rules.nshifts; ++i) {
    const double s = shift_test(k, rules.realp, p->sz, n, vecn, p->sign, inA, inB, outA, outB, tmp,
                                rounds, tol, rules.shifts[i]);
    if (s > e->shift) e->shift = s;
  }
  // This test compares exactly, with tolerance 0, and reports nothing through e.
  if (!p->in_place && !p->destroy_input)
    preserves_input_test(k, rules.fixup, N, inA, inB, outB, rounds);
}

void accuracy_closure(transform_closure *k, fixup_fn fixup, int rounds, int impulse_rounds,
                      accuracy_errors t) {
  const bench_problem *p = k->problem;
  // The arrays cover sz alone, so vecsz must hold a single transform; otherwise the closure would
  // copy past their ends.
  const int n = bench_tensor_size(p->sz);
  bench_real *a = verifier_array(n), *b = verifier_array(n);
  accuracy_test(k, fixup, p->sign, n, a, b, rounds, impulse_rounds, t);
  bench_free(b);
  bench_free(a);
}

}  // namespace VREK_BENCH_NS
