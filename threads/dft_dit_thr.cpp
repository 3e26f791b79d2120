// dft-dit-thr: the decimation-in-time step with its twiddle pass cut into
// column blocks that run on several threads.  The twin of dft-dit: the
// same child and finish, its own applicability and apply.
#include "dft/ct.h"
#include "kernel/planner.h"
#include "threads/threads.h"

namespace VREK_NS {

namespace {

struct dit_thr_plan final : ct_plan {
  explicit dit_thr_plan(dft_twiddle_codelet c) : k(c) {}

  void apply(real *ri, real *ii, real *ro, real *io) override;

  const dft_twiddle_codelet k;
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
  dit_thr_work w = {ro, io, k, td->W, twl, tab1.get(), os, cvl};
  threads_run_loop(loopmax, nthr, dit_thr_worker, &w);
}

class dit_thr_solver final : public dft_dit_solver {
 public:
  dit_thr_solver(dft_twiddle_codelet k, const dft_twiddle_desc *d)
      : dft_dit_solver("dft-dit-thr", k, d) {}

 private:
  // At least two threads and no loop; no vector-loop or unthreaded rule.
  bool applicable(const problem *p_, const planner *plnr) const override {
    if (plnr->nthr < 2) return 0;
    if (!dft_ct_applicable(this, p_)) return 0;
    const dft_problem *p = static_cast<const dft_problem *>(p_);
    if (p->vecsz->rnk != 0) return 0;
    const tensor_dim &d = p->sz->dims[0];
    const int m = d.n / desc->radix;
    if (!desc->traits->test(desc, p->ro, p->io, m * d.os, 0, m, d.os, plnr)) return 0;
    if ((plnr->planner_flags & PRUNE_POOR) && ct_split_is_poor(16, d.n, desc->radix)) return 0;
    return 1;
  }

  plan_handle<ct_plan> plan_create() const override {
    return plan_handle<ct_plan>(new dit_thr_plan(codelet));
  }

  // dft-dit's finish, then the blocks of the column loop.
  void finish(ct_plan *pln, const planner *plnr) const override {
    dft_dit_solver::finish(pln, plnr);
    dit_thr_plan *t = static_cast<dit_thr_plan *>(pln);  // made by plan_create
    t->nthr = plnr->nthr;
    t->cvl = desc->traits->vl;
    t->loopmax = t->m / t->cvl;
    t->twl = twiddle_length(t->r, desc->program);
  }
};

}  // namespace

solver *dft_dit_thr_solver_create(dft_twiddle_codelet k, const dft_twiddle_desc *desc) {
  return new dit_thr_solver(k, desc);
}

void dft_dit_thr_hook(planner *plnr, dft_twiddle_codelet k, const dft_twiddle_desc *desc) {
  solver_register(plnr, dft_dit_thr_solver_create(k, desc));
}

}  // namespace VREK_NS
