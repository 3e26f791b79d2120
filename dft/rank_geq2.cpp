// dft-rank>=2: splits a multi-dimensional transform after a dimension chosen
// by preference; the inner dimensions are transformed first, out of place,
// and the outer ones second, in place on the output.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/solvers_common.h"

namespace VREK_NS {

namespace {

const int rank_geq2_dims[] = {0, 1, -2};

struct rank_geq2_solver final : sibling_solver {
  using sibling_solver::sibling_solver;
  plan *make_plan(const problem *p, planner *plnr) const override;
};

struct rank_geq2_plan final : dft_plan {
  ~rank_geq2_plan() override { plan_destroy_children2(cld1, cld2); }
  void do_awake(int flag) override { plan_awake_children2(cld1, cld2, flag); }
  void apply(real *ri, real *ii, real *ro, real *io) override {
    cld1->apply(ri, ii, ro, io);
    cld2->apply(ro, io, ro, io);
  }
  void print(printer *p) const override {
    p->print("(dft-rank>=2/%d%(%p%)%(%p%))", slv->preference, cld1, cld2);
  }

  dft_plan *cld1 = nullptr, *cld2 = nullptr;
  const rank_geq2_solver *slv = nullptr;
};

int applicable(const rank_geq2_solver *s, const problem *p_, const planner *plnr, int *split) {
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (p->sz->rnk < 2) return 0;
  if (!sz_pick_split(s, p->sz, split)) return 0;
  if ((plnr->planner_flags & FIRST_SPLIT_ONLY) && s->preference != s->sibling_dims[0]) return 0;
  if (plnr->planner_flags & PRUNE_POOR) {
    // A loop stepping over the whole transform is the vector loop's job.
    if (FINITE_RNK(p->vecsz->rnk) && p->vecsz->rnk > 0 &&
        tensor_min_stride(p->vecsz) > tensor_max_index(p->sz))
      return 0;
  }
  return 1;
}

plan *rank_geq2_solver::make_plan(const problem *p_, planner *plnr) const {
  int split;
  if (!applicable(this, p_, plnr, &split)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);

  tensor *sz1, *sz2;
  tensor_split(p->sz, &sz1, split, &sz2);

  plan *cld1 = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_copy(sz2), tensor_append(p->vecsz, sz1),
                                         p->ri, p->ii, p->ro, p->io));

  tensor *vecszi = tensor_copy_same_strides(p->vecsz, 1);
  tensor *sz2i = tensor_copy_same_strides(sz2, 1);
  plan *cld2 = planner_make_plan_consuming(
      plnr, dft_problem_create_consuming(tensor_copy_same_strides(sz1, 1),
                                         tensor_append(vecszi, sz2i), p->ro, p->io, p->ro,
                                         p->io));
  tensor_destroy4(sz2i, vecszi, sz2, sz1);

  if (!cld1 || !cld2) {
    plan_destroy(cld2);
    plan_destroy(cld1);
    return nullptr;
  }

  rank_geq2_plan *pln = new rank_geq2_plan;
  pln->cld1 = static_cast<dft_plan *>(cld1);
  pln->cld2 = static_cast<dft_plan *>(cld2);
  pln->slv = this;
  op_counts_add(&cld1->ops, &cld2->ops, &pln->ops);
  return pln;
}

}  // namespace

void VREK_X(dft_rank_geq2_register)(planner *plnr) {
  const int n = static_cast<int>(sizeof(rank_geq2_dims) / sizeof(rank_geq2_dims[0]));
  for (int i = 0; i < n; ++i)
    solver_register(plnr, new rank_geq2_solver(rank_geq2_dims[i], rank_geq2_dims, n));
}

}  // namespace VREK_NS
