// dft-dit-thr: the decimation-in-time step with its twiddle pass cut into
// column blocks that run on several threads.
#include "dft/ct.h"
#include "kernel/planner.h"
#include "threads/threads.h"

namespace VREK_NS {

namespace {

struct dit_thr_plan final : ct_plan {
  void apply(real *ri, real *ii, real *ro, real *io) override;

  int nthr = 1;     // threads
  int loopmax = 0;  // codelet steps, vl columns each
  int twl = 0;      // reals of twiddles per codelet step
  int cvl = 1;      // columns per codelet step
};

// Read by every worker.
struct dit_thr_work {
  real *ro, *io;
  dft_twiddle_codelet k;
  const real *W;
  int twl;
  const int *tab;
  int os;
  int vl;
};

int dit_thr_worker(loop_chunk *c) {
  const dit_thr_work *w = static_cast<const dit_thr_work *>(c->data);
  const std::ptrdiff_t s = c->min;
  const std::ptrdiff_t off = s * w->vl * w->os;
  w->k(w->ro + off, w->io + off, w->W + s * w->twl, w->tab, (c->max - c->min) * w->vl, w->os);
  return 0;
}

void dit_thr_plan::apply(real *ri, real *ii, real *ro, real *io) {
  cld->apply(ri, ii, ro, io);
  dit_thr_work w = {ro, io, codelet.twiddle, td->W, twl, tab1, os, cvl};
  threads_run_loop(loopmax, nthr, dit_thr_worker, &w);
}

int dit_thr_applicable(const ct_solver *s, const problem *p_, const planner *plnr) {
  if (plnr->nthr < 2) return 0;
  if (!dft_ct_applicable(s, p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (p->vecsz->rnk != 0) return 0;
  const tensor_dim &d = p->sz->dims[0];
  const dft_twiddle_desc *desc = s->desc;
  const int m = d.n / desc->radix;
  if (!desc->traits->test(desc, p->ro, p->io, m * d.os, 0, m, d.os, plnr)) return 0;
  if ((plnr->planner_flags & PRUNE_POOR) && ct_split_is_poor(16, d.n, desc->radix)) return 0;
  return 1;
}

ct_plan *dit_thr_plan_create() { return new dit_thr_plan; }

const ct_variant dit_thr_variant = {dit_thr_plan_create, dft_dit_child_problem, dft_dit_finish,
                                    dit_thr_applicable};

// The threaded fields follow the shared ones once the common framework has
// made the plan.
plan *dft_dit_thr_make_plan(const ct_solver *s, const problem *p, planner *plnr) {
  plan *pln = dft_ct_make_plan(s, p, plnr, &dit_thr_variant);
  if (!pln) return nullptr;
  dit_thr_plan *t = static_cast<dit_thr_plan *>(pln);
  t->nthr = plnr->nthr;
  t->cvl = s->desc->traits->vl;
  t->loopmax = t->m / t->cvl;
  t->twl = twiddle_length(t->r, s->desc->program);
  return pln;
}

struct dit_thr_solver final : ct_solver {
  using ct_solver::ct_solver;
  plan *make_plan(const problem *p, planner *plnr) const override {
    return dft_dit_thr_make_plan(this, p, plnr);
  }
};

}  // namespace

solver *dft_dit_thr_solver_create(dft_twiddle_codelet k, const dft_twiddle_desc *desc) {
  ct_codelet c;
  c.twiddle = k;
  return new dit_thr_solver(c, desc, "dft-dit-thr", &dit_thr_variant);
}

void dft_dit_thr_hook(planner *plnr, dft_twiddle_codelet k, const dft_twiddle_desc *desc) {
  solver_register(plnr, dft_dit_thr_solver_create(k, desc));
}

}  // namespace VREK_NS
