// rdft-dit-thr and rdft-dif-thr: the halfcomplex Cooley-Tukey steps with
// their pass over the column pairs cut into blocks that run on several
// threads.  The twins of rdft-dit and rdft-dif: the same children and
// finish, their own applicability and apply.  The first and middle
// columns and the column pairs touch disjoint elements, so the columns run
// before the pairs' loop.
#include <cstdint>

#include "kernel/planner.h"
#include "rdft/hc2hc.h"
#include "threads/threads.h"

namespace VREK_NS {

namespace {

// Read by every worker: the first column pair (A from the front, B from
// the back of the halfcomplex array), the codelet and its tables.
struct hc2hc_thr_work {
  real *A, *B;
  rdft_twiddle_codelet k;
  const real *W;
  int twl;
  const int *tab;
  int stride;
};

int hc2hc_thr_worker(loop_chunk *c) {
  const hc2hc_thr_work *w = static_cast<const hc2hc_thr_work *>(c->data);
  const std::ptrdiff_t s = c->min, step = s * w->stride;
  // 2 q + 1 columns make the codelet run exactly q pairs.
  w->k(w->A + step, w->B - step, w->W + s * w->twl, w->tab, 2 * (c->max - c->min) + 1, w->stride);
  return 0;
}

// The threaded fields, set by the finish.
struct hc2hc_thr_fields {
  int nthr = 1;     // threads
  int loopmax = 0;  // column pairs
  int twl = 0;      // reals of twiddles per pair

  void finish(const hc2hc_plan *pln, const planner *plnr) {
    nthr = plnr->nthr;
    loopmax = ((pln->m - 1) / 2) / pln->slv->desc->traits->vl;
    twl = twiddle_length(pln->r, pln->slv->desc->program);
  }
  void run_pairs(const hc2hc_plan *pln, real *X, int stride) const {
    hc2hc_thr_work w = {
        X + stride, X + std::ptrdiff_t(pln->n - 1) * stride, pln->k, pln->W, twl, pln->tab.get(),
        stride};
    threads_run_loop(loopmax, nthr, hc2hc_thr_worker, &w);
  }
};

struct dit_thr_plan final : hc2hc_plan, hc2hc_thr_fields {
  void apply(real *I, real *O) override {
    cld->apply(I, O);
    cld0->apply(O, O);
    real *mid = O + std::ptrdiff_t(m / 2) * os;
    cldm->apply(mid, mid);
    run_pairs(this, O, os);
  }
};

struct dif_thr_plan final : hc2hc_plan, hc2hc_thr_fields {
  void apply(real *I, real *O) override {
    cld0->apply(I, I);
    real *mid = I + std::ptrdiff_t(m / 2) * is;
    cldm->apply(mid, mid);
    run_pairs(this, I, is);
    cld->apply(I, O);
  }
};

// The tests both twins make on the halfcomplex array at X with stride s:
// at least two threads, no loop, a codelet of one pair a step that takes
// the columns.
bool thr_applicable(const rdft_hc2hc_solver *slv, const problem *p_, const planner *plnr,
                    bool forward) {
  if (plnr->nthr < 2) return 0;
  if (!rdft_hc2hc_applicable(slv, p_)) return 0;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  if (p->vecsz->rnk != 0) return 0;
  const rdft_twiddle_desc *d = slv->desc;
  if (d->traits->vl != 1) return 0;
  const tensor_dim &t = p->sz->dims[0];
  const int m = t.n / d->radix, s = forward ? t.os : t.is;
  real *X = forward ? p->O : p->I;
  if (!d->traits->test(d, ptr_add_reals(X, s), ptr_add_reals(X, std::ptrdiff_t(t.n - 1) * s), m * s,
                       0, m, s, nullptr))
    return 0;
  // The backward step overwrites its input.
  if (!forward && p->I != p->O && !(plnr->problem_flags & DESTROY_INPUT)) return 0;
  if ((plnr->planner_flags & PRUNE_POOR) && ct_split_is_poor(16, t.n, d->radix)) return 0;
  return 1;
}

class rdft_dit_thr_solver final : public rdft_dit_solver {
 public:
  rdft_dit_thr_solver(rdft_twiddle_codelet k, const rdft_twiddle_desc *d)
      : rdft_dit_solver("rdft-dit-thr", k, d) {}

 private:
  bool applicable(const problem *p, const planner *plnr) const override {
    return thr_applicable(this, p, plnr, true);
  }
  plan_handle<hc2hc_plan> plan_create() const override {
    return plan_handle<hc2hc_plan>(new dit_thr_plan);
  }
  void finish(hc2hc_plan *pln, const planner *plnr) const override {
    rdft_dit_solver::finish(pln, plnr);
    static_cast<dit_thr_plan *>(pln)->hc2hc_thr_fields::finish(pln, plnr);  // made by plan_create
  }
};

class rdft_dif_thr_solver final : public rdft_dif_solver {
 public:
  rdft_dif_thr_solver(rdft_twiddle_codelet k, const rdft_twiddle_desc *d)
      : rdft_dif_solver("rdft-dif-thr", k, d) {}

 private:
  bool applicable(const problem *p, const planner *plnr) const override {
    return thr_applicable(this, p, plnr, false);
  }
  plan_handle<hc2hc_plan> plan_create() const override {
    return plan_handle<hc2hc_plan>(new dif_thr_plan);
  }
  void finish(hc2hc_plan *pln, const planner *plnr) const override {
    rdft_dif_solver::finish(pln, plnr);
    static_cast<dif_thr_plan *>(pln)->hc2hc_thr_fields::finish(pln, plnr);  // made by plan_create
  }
};

}  // namespace

solver *rdft_dit_thr_solver_create(rdft_twiddle_codelet k, const rdft_twiddle_desc *desc) {
  return new rdft_dit_thr_solver(k, desc);
}

solver *rdft_dif_thr_solver_create(rdft_twiddle_codelet k, const rdft_twiddle_desc *desc) {
  return new rdft_dif_thr_solver(k, desc);
}

void rdft_dit_thr_hook(planner *plnr, rdft_twiddle_codelet k, const rdft_twiddle_desc *desc) {
  solver_register(plnr, rdft_dit_thr_solver_create(k, desc));
}

void rdft_dif_thr_hook(planner *plnr, rdft_twiddle_codelet k, const rdft_twiddle_desc *desc) {
  solver_register(plnr, rdft_dif_thr_solver_create(k, desc));
}

}  // namespace VREK_NS
