// The planner hook: prints every plan the planner costs or returns at the
// highest verbosity, and with the paranoid option verifies each of them on
// the spot, on the arrays of the library problem it was made for.
#include <cstdio>
#include <cstdlib>

#include "api/api.h"
#include "dft/dft.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "korrin2/verify.h"
#include "rdft/rdft.h"
#include "tests/hook.h"

namespace VREK_BENCH_NS {

using namespace VREK_NS;

namespace {

#if VREK_SINGLE
constexpr double paranoid_tolerance = 0.001;
#else
constexpr double paranoid_tolerance = 1e-10;
#endif
constexpr int paranoid_rounds = 5;

// Copies the rank and, for a finite rank, each dimension's size and strides into a new tensor that
// the caller owns. A rank that is not finite is a marker rather than a count, so no dimensions are
// read for it.
bench_tensor *to_bench_tensor(const tensor *t) {
  bench_tensor *b = bench_tensor_create(t->rnk);
  if (FINITE_RNK(t->rnk)) {
    for (int i = 0; i < t->rnk; ++i) b->dims[i] = {t->dims[i].n, t->dims[i].is, t->dims[i].os};
  }
  return b;
}

// Library rdft kinds as harness kinds; -1 where the harness has none.
int harness_kind(rdft_kind k) {
  switch (k) {
    case R2HC:
      return R2R_R2HC;
    case HC2R:
      return R2R_HC2R;
    case DHT:
      return R2R_DHT;
    case REDFT00:
      return R2R_REDFT00;
    case REDFT01:
      return R2R_REDFT01;
    case REDFT10:
      return R2R_REDFT10;
    case REDFT11:
      return R2R_REDFT11;
    case RODFT00:
      return R2R_RODFT00;
    case RODFT01:
      return R2R_RODFT01;
    case RODFT10:
      return R2R_RODFT10;
    case RODFT11:
      return R2R_RODFT11;
    // One kind without a counterpart is enough for problem_to_bench_problem to give up on the
    // whole problem: with kinds {REDFT10, R2HC01} the second yields -1 and the result is null.
    case R2HC01:
    case R2HC10:
    case R2HC11:
    case HC2R01:
    case HC2R10:
    case HC2R11:
      return -1;
  }
  VREK_ASSERT(0);
  return -1;
}

bench_problem *new_record(const tensor *sz, const tensor *vecsz) {
  auto *bp = static_cast<bench_problem *>(bench_malloc(sizeof(bench_problem)));
  *bp = bench_problem{};
  bp->sz = to_bench_tensor(sz);
  bp->vecsz = to_bench_tensor(vecsz);
  return bp;
}

void bench_planner_hook(plan *pln, const problem *p, int optimal) {
  (void)optimal;
  if (verbose_level > 5) {
    std::fflush(stdout);
    printer *prt = printer_create_file(stdout);
    prt->print("%P:%(%p%)\n", p, pln);
    printer_destroy(prt);
    bench_printf("cost %g  \n\n", pln->cost);
  }
  if (!use_paranoid) return;
  bench_problem *bp = problem_to_bench_problem(p);
  if (!bp) return;
  // verify_problem takes no plan argument, so the plan under test is passed through the shared
  // the_plan. The old value is put back afterwards because the planner can call this hook while a
  // caller still relies on it.
  VREK_X(plan) saved = the_plan;
  // A temporary wrapper that borrows the plan and the problem: freeing it below leaves both with
  // their owners.
  auto *pp = static_cast<public_plan *>(kernel_malloc(sizeof(public_plan)));
  pp->pln = pln;
  pp->prb = const_cast<problem *>(p);
  the_plan = pp;
  // The plan must be awake while it is executed, and the matching call after the check returns it
  // to its sleeping state for the planner.
  plan_awake(pln, 1);
  verify_problem(bp, paranoid_rounds, paranoid_tolerance);
  plan_awake(pln, 0);
  kernel_free(pp);
  the_plan = saved;
  bench_problem_release_converted(bp);
}

}  // namespace

bench_problem *problem_to_bench_problem(const problem *p) {
  switch (p->kind) {
    case problem_kind::dft: {
      auto *d = static_cast<const dft_problem *>(p);
      if (!d->ri || !d->ii) std::abort();
      bench_problem *bp = new_record(d->sz, d->vecsz);
      bp->kind = PROBLEM_COMPLEX;
      // The problem stores no direction. Swapping real and imaginary parts on both input and
      // output turns one sign into the other, so the pointers, taken as they stand, describe a
      // transform of sign -1.
      bp->sign = -1;
      bp->split = 1;
      bp->in = misalign_unmark(d->ri);
      bp->in_imag = misalign_unmark(d->ii);
      bp->out = misalign_unmark(d->ro);
      bp->out_imag = misalign_unmark(d->io);
      bp->in_place = d->ri == d->ro;
      return bp;
    }
    case problem_kind::rdft: {
      auto *r = static_cast<const rdft_problem *>(p);
      if (!r->I || !r->O) std::abort();
      int rnk = FINITE_RNK(r->sz->rnk) ? r->sz->rnk : 0;
      for (int i = 0; i < rnk; ++i) {
        // Tested before the record is allocated, so this early return has nothing to release.
        if (harness_kind(r->kind[i]) < 0) return nullptr;
      }
      bench_problem *bp = new_record(r->sz, r->vecsz);
      bp->kind = PROBLEM_R2R;
      bp->sign = -1;
      bp->in = misalign_unmark(r->I);
      bp->out = misalign_unmark(r->O);
      bp->in_place = r->I == r->O;
      bp->r2r_kinds = static_cast<int *>(bench_malloc_array(rnk, sizeof(int)));
      for (int i = 0; i < rnk; ++i) bp->r2r_kinds[i] = harness_kind(r->kind[i]);
      return bp;
    }
    case problem_kind::rdft2: {
      auto *r = static_cast<const rdft2_problem *>(p);
      if (!r->r || !r->rio || !r->iio) std::abort();
      bench_problem *bp = new_record(r->sz, r->vecsz);
      bp->kind = PROBLEM_REAL;
      bp->split = 1;
      bp->in_place = r->r == r->rio;
      bp->destroy_input = r->kind == HC2R;
      // The real array r is the input for R2HC and the output otherwise, with rio and iio taking
      // the opposite side. The in-place test above is symmetric, so it serves both directions.
      if (r->kind == R2HC) {
        bp->sign = -1;
        bp->in = misalign_unmark(r->r);
        bp->out = misalign_unmark(r->rio);
        bp->out_imag = misalign_unmark(r->iio);
      } else {
        bp->sign = 1;
        bp->in = misalign_unmark(r->rio);
        bp->in_imag = misalign_unmark(r->iio);
        bp->out = misalign_unmark(r->r);
      }
      return bp;
    }
    default:
      return nullptr;
  }
}

void bench_problem_release_converted(bench_problem *bp) {
  bench_problem_free(bp);  // the record has no blocks: only its tensors go
  // Only rdft records get a kinds array, hence the variant that accepts null for the other kinds.
  bench_free_nonnull(bp->r2r_kinds);
  bench_free(bp);
}

// Replaces whatever hook the global planner had; uninstalling sets null and does not bring an
// earlier hook back.
void planner_hook_install() { global_planner()->hook = bench_planner_hook; }
void planner_hook_uninstall() { global_planner()->hook = nullptr; }

}  // namespace VREK_BENCH_NS
