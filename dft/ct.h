// Cooley-Tukey steps for complex transforms.  One step splits a transform of
// size n = r m into r transforms of size m (a child plan) and one pass of a
// twiddle codelet of radix r over the m columns.  Variants:
//   dft-dit     the child first, then the codelet in place on the output;
//   dft-ditbuf  the same, the codelet running on batches of four columns
//               copied into a small contiguous buffer;
//   dft-ditf    one square in-place layout: a square codelet first, then
//               the child;
// and the threaded dft-dit-thr (threads/), the twin of dft-dit.
//
// The framework (dft_ct_solver) writes make_plan once; a variant is a
// subclass whose virtual members say when it applies, what its child
// computes, which plan record runs it and how that record is finished.
#ifndef VREK_DFT_CT_H
#define VREK_DFT_CT_H

#include "dft/codelet.h"
#include "dft/dft.h"
#include "kernel/stride.h"
#include "kernel/twiddle.h"

namespace VREK_NS {

// ------------------------------------------------------------- every kind

// The solver record of every Cooley-Tukey solver, complex and halfcomplex.
// A kind's framework extends it with its twiddle codelet's descriptor and
// the variants with their kernel.
struct ct_solver : solver {
  const char *const name;  // "dft-dit", "dft-ditbuf", "dft-ditf", "dft-dit-thr", ...

 protected:
  explicit ct_solver(const char *nam) : name(nam) {}
};

// Nonzero when n <= min_n, or when n is a power of two and n / r <= 4.
bool ct_split_is_poor(int min_n, int n, int r);

// ---------------------------------------------------------------- complex

class dft_ct_solver;

// The plan of every complex Cooley-Tukey step.  Stride tables are made at
// planning time; the twiddle table exists only while the plan is awake.  The
// variant's record adds its kernel and apply.
struct ct_plan : dft_plan {
  void print(printer *p) const override;

  plan_handle<dft_plan> cld;
  twiddle_table *td = nullptr;
  int r = 0, m = 0;
  int vl = 1, ivs = 0, ovs = 0;
  int is = 0, os = 0;
  int ios = 0;            // column stride m os (dft-ditbuf)
  stride_table_ptr tab1;  // first stride table
  stride_table_ptr tab2;  // second stride table
  const dft_ct_solver *slv = nullptr;

 protected:
  void do_awake(int flag) override;
};

// The complex framework.
class dft_ct_solver : public ct_solver {
 public:
  // The variant's plan, or null when it does not apply or its child cannot
  // be planned.  The plan's cost is left to the planner.
  plan_ptr make_plan(const problem *p, planner *plnr) const final;

  const dft_twiddle_desc *const desc;  // the codelet's descriptor

 protected:
  dft_ct_solver(const char *nam, const dft_twiddle_desc *d) : ct_solver(nam), desc(d) {}

  // Whether the variant takes the problem (which may be of any kind).
  virtual bool applicable(const problem *p, const planner *plnr) const = 0;
  // The child problem: decimation in time unless the variant says otherwise.
  virtual problem_ptr child_problem(const dft_problem *p) const;
  // A new plan record of the variant, holding its kernel.
  virtual plan_handle<ct_plan> plan_create() const = 0;
  // Fills the stride tables and the operation counts (and what else the
  // variant keeps) of a plan whose shared fields and child are set.
  virtual void finish(ct_plan *pln, const planner *plnr) const = 0;
};

// A dft problem with one transform dimension, a multiple of the radix, and
// at most one loop dimension, whose decimation-in-time strides r is and m os
// fit an int.
bool dft_ct_applicable(const dft_ct_solver *s, const problem *p);

// The decimation-in-time child: r transforms of size m = n / r, transform k
// reading every r-th input from k is and writing m outputs from k m os,
// under the problem's loop.
problem_ptr dft_dit_child_problem(const dft_ct_solver *s, const dft_problem *p);

// dft-dit.  The threaded twin derives from it, sharing its child and finish.
class dft_dit_solver : public dft_ct_solver {
 public:
  dft_dit_solver(dft_twiddle_codelet k, const dft_twiddle_desc *d)
      : dft_dit_solver("dft-dit", k, d) {}

  const dft_twiddle_codelet codelet;

 protected:
  dft_dit_solver(const char *nam, dft_twiddle_codelet k, const dft_twiddle_desc *d)
      : dft_ct_solver(nam, d), codelet(k) {}

  bool applicable(const problem *p, const planner *plnr) const override;
  plan_handle<ct_plan> plan_create() const override;
  // First stride table (r, m os); the codelet's counts for every column of
  // every vector plus the child's.
  void finish(ct_plan *pln, const planner *plnr) const override;
};

solver *dft_dit_solver_create(dft_twiddle_codelet k, const dft_twiddle_desc *desc);
solver *dft_ditbuf_solver_create(dft_twiddle_codelet k, const dft_twiddle_desc *desc);
solver *dft_ditf_solver_create(dft_ditf_codelet k, const dft_twiddle_desc *desc);

}  // namespace VREK_NS

#endif
