// Cooley-Tukey steps for complex transforms.  One step splits a transform of
// size n = r m into r transforms of size m (a child plan) and one pass of a
// twiddle codelet of radix r over the m columns.  Variants:
//   dft-dit     the child first, then the codelet in place on the output;
//   dft-ditbuf  the same, the codelet running on batches of four columns
//               copied into a small contiguous buffer;
//   dft-ditf    one square in-place layout: a square codelet first, then
//               the child.
#ifndef VREK_DFT_CT_H
#define VREK_DFT_CT_H

#include "dft/codelet.h"
#include "dft/dft.h"
#include "kernel/stride.h"
#include "kernel/twiddle.h"

namespace VREK_NS {

struct ct_plan;
struct ct_solver;

// The kernel of a Cooley-Tukey solver: a twiddle codelet, or a square one
// for dft-ditf.
union ct_codelet {
  dft_twiddle_codelet twiddle;
  dft_ditf_codelet square;
};

// What makes one variant: how to build its plan record and child problem,
// how to finish the plan, and when it applies.
struct ct_variant {
  ct_plan *(*plan_create)();
  problem *(*child_problem)(const ct_solver *s, const dft_problem *p);
  void (*finish)(ct_plan *pln);
  int (*applicable)(const ct_solver *s, const problem *p, const planner *plnr);
};

// The solver record of every complex Cooley-Tukey solver.
struct ct_solver : solver {
  ct_solver(ct_codelet k, const dft_twiddle_desc *d, const char *nam, const ct_variant *v)
      : name(nam), desc(d), codelet(k), variant(v) {}
  plan *make_plan(const problem *p, planner *plnr) const override;

  const char *name;              // "dft-dit", "dft-ditbuf", "dft-ditf", ...
  const dft_twiddle_desc *desc;  // the codelet's descriptor
  ct_codelet codelet;
  const ct_variant *variant;
};

// The plan of every complex Cooley-Tukey step.  Stride tables are made at
// planning time; the twiddle table exists only while the plan is awake.
struct ct_plan : dft_plan {
  ~ct_plan() override;
  void do_awake(int flag) override;
  void print(printer *p) const override;

  ct_codelet codelet;
  dft_plan *cld = nullptr;
  twiddle_table *td = nullptr;
  int r = 0, m = 0;
  int vl = 1, ivs = 0, ovs = 0;
  int is = 0, os = 0;
  int ios = 0;                       // column stride m os (dft-ditbuf)
  stride_table tab1 = nullptr;       // first stride table
  stride_table tab2 = nullptr;       // second stride table
  const ct_solver *slv = nullptr;
};

solver *ct_solver_create(ct_codelet k, const dft_twiddle_desc *desc, const char *name,
                         const ct_variant *variant);
solver *dft_dit_solver_create(dft_twiddle_codelet k, const dft_twiddle_desc *desc);
solver *dft_ditbuf_solver_create(dft_twiddle_codelet k, const dft_twiddle_desc *desc);
solver *dft_ditf_solver_create(dft_ditf_codelet k, const dft_twiddle_desc *desc);

// Nonzero when n <= min_n, or when n is a power of two and n / r <= 4.
int ct_split_is_poor(int min_n, int n, int r);

// A dft problem with one transform dimension, a multiple of the radix, and
// at most one loop dimension.
int dft_ct_applicable(const ct_solver *s, const problem *p);

plan *dft_ct_make_plan(const ct_solver *s, const problem *p, planner *plnr,
                       const ct_variant *variant);

// Pieces the threaded twin shares: the decimation-in-time child and finish.
problem *dft_dit_child_problem(const ct_solver *s, const dft_problem *p);
void dft_dit_finish(ct_plan *pln);

}  // namespace VREK_NS

#endif
