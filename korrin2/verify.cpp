// The --verify and --accuracy options and the dispatch of a set-up problem
// to the verifier of its kind.
#include "korrin2/hooks.h"
#include "korrin2/verify-r2r.h"
#include "korrin2/verify.h"

namespace VREK_BENCH_NS {

void verify_problem(bench_problem *p, int rounds, double tol) {
  verify_errors e;
  switch (p->kind) {
    case PROBLEM_COMPLEX:
      verify_dft(p, rounds, tol, &e);
      break;
    case PROBLEM_REAL:
      verify_rdft2(p, rounds, tol, &e);
      break;
    case PROBLEM_R2R:
      verify_r2r(p, rounds, tol, &e);
      break;
  }
  if (verbose_level) bench_printf("%g %g %g\n", e.linear, e.impulse, e.shift);
}

void accuracy_problem(bench_problem *p, int rounds, int impulse_rounds) {
  accuracy_errors t;
  switch (p->kind) {
    case PROBLEM_COMPLEX:
      accuracy_dft(p, rounds, impulse_rounds, t);
      break;
    case PROBLEM_REAL:
      accuracy_rdft2(p, rounds, impulse_rounds, t);
      break;
    case PROBLEM_R2R:
      accuracy_r2r(p, rounds, impulse_rounds, t);
      break;
  }
  bench_printf("%6.2e %6.2e %6.2e %6.2e %6.2e %6.2e\n", t[0], t[1], t[2], t[3], t[4], t[5]);
}

namespace {

// Parses, sets up and checks one problem, then takes it down again.
template <class Check>
void run_one(const char *text, Check check) {
  bench_problem *p = bench_problem_parse(text);
  VREK_BENCH_ASSERT(can_do(p));
  bench_problem_alloc(p);
  bench_problem_zero(p);
  hook_setup(p);
  check(p);
  hook_done(p);
  bench_problem_destroy(p);
}

}  // namespace

void verify_run(const char *text, int rounds, double tol) {
  run_one(text, [&](bench_problem *p) { verify_problem(p, rounds, tol); });
}

void accuracy_run(const char *text, int rounds, int impulse_rounds) {
  run_one(text, [&](bench_problem *p) { accuracy_problem(p, rounds, impulse_rounds); });
}

}  // namespace VREK_BENCH_NS
