// Cooley-Tukey steps for real data in halfcomplex form.  A step computes a
// real transform of size n = r m from r transforms of size m, or inverts
// one, without making the data complex: a halfcomplex twiddle codelet works
// on the column pairs (k1, m - k1), 0 < k1 < m / 2, and three children do
// the rest: the main child (the r transforms of size m), the first column
// (k1 = 0, where every twiddle is 1) and, for even m, the middle column
// (k1 = m / 2, a transform of the shifted kind).  Variants:
//   rdft-dit     r2hc: the main child first, then per vector the first
//                column, the codelet and the middle column, on the output;
//   rdft-ditbuf  the same, the codelet running on batches of four column
//                pairs gathered into a small contiguous buffer;
//   rdft-dif     hc2r: per vector the first column, the codelet and the
//                middle column on the input, then the main child (so the
//                input is overwritten);
//   rdft-difbuf  rdft-dif with the buffer;
// and the threaded twins of rdft-dit and rdft-dif (threads/).
//
// The framework (rdft_hc2hc_solver) writes make_plan once; a variant is a
// subclass whose virtual members say when it applies, which children it
// plans, which plan record runs it and how that record is finished.
#ifndef VREK_RDFT_HC2HC_H
#define VREK_RDFT_HC2HC_H

#include "kernel/codelet.h"
#include "dft/ct.h"
#include "kernel/stride.h"
#include "kernel/twiddle.h"
#include "rdft/rdft.h"

namespace VREK_NS {

class rdft_hc2hc_solver;

// The plan of every halfcomplex Cooley-Tukey step.  Stride tables are made
// at planning time; the twiddle table (and W into it) exists only while the
// plan is awake.  The variant's record adds its apply.
struct hc2hc_plan : rdft_plan {
  void print(printer *p) const override;

  rdft_twiddle_codelet k = nullptr;
  plan_handle<rdft_plan> cld0;  // first column
  plan_handle<rdft_plan> cldm;  // middle column (nothing to compute for odd m)
  plan_handle<rdft_plan> cld;   // main child
  const real *W = nullptr;      // the twiddles of column 1, while awake
  int n = 0, r = 0, m = 0;
  int vl = 1, ivs = 0, ovs = 0;
  int is = 0, os = 0;
  int pair_stride = 0;      // m os (forward) or m is (backward): buffered variants
  stride_table_ptr tab;     // points of a column: (r, m os) or (r, m is)
  stride_table_ptr buftab;  // points in the buffer: (r, 1), buffered variants
  const rdft_hc2hc_solver *slv = nullptr;
  twiddle_table *td = nullptr;

 protected:
  void do_awake(int flag) override;
};

// The halfcomplex framework.
class rdft_hc2hc_solver : public ct_solver {
 public:
  // The variant's plan, or null when it does not apply or a child cannot be
  // planned.  The plan's cost is left to the planner.
  plan_ptr make_plan(const problem *p, planner *plnr) const final;

  const rdft_twiddle_desc *const desc;  // the codelet's descriptor
  const rdft_twiddle_codelet codelet;

 protected:
  rdft_hc2hc_solver(const char *nam, rdft_twiddle_codelet k, const rdft_twiddle_desc *d)
      : ct_solver(nam), desc(d), codelet(k) {}

  // Whether the variant takes the problem (which may be of any kind).
  virtual bool applicable(const problem *p, const planner *plnr) const = 0;
  // The main, first-column and middle-column problems, planned in this
  // order.
  virtual void child_problems(const rdft_problem *p, problem_ptr *main, problem_ptr *first,
                              problem_ptr *middle) const = 0;
  // A new plan record of the variant.
  virtual plan_handle<hc2hc_plan> plan_create() const = 0;
  // Fills the stride tables and the operation counts (and what else the
  // variant keeps) of a plan whose shared fields and children are set.
  virtual void finish(hc2hc_plan *pln, const planner *plnr) const = 0;
};

// An rdft problem with one transform dimension of the codelet's kind, a
// multiple of the radix r and larger than r, at most one loop dimension,
// and strides whose multiples up to the transform's reach hold ints.
bool rdft_hc2hc_applicable(const rdft_hc2hc_solver *s, const problem *p);

// The children of the forward step: r r2hc transforms of size m, transform
// j reading every r-th input from I + j is and writing its halfcomplex
// block at O + j m os, under the problem's loop; the first column, an r2hc
// of size r in place on O with stride m os; the middle column, an r2hc01 of
// size r in place at O + (m / 2) os (for odd m a problem of rank 0 there).
void hc2hc_dit_child_problems(const rdft_hc2hc_solver *s, const rdft_problem *p, problem_ptr *main,
                              problem_ptr *first, problem_ptr *middle);
// The backward mirror on the input: hc2r main child from the blocks at
// I + j m is to every r-th output, first column hc2r and middle column
// hc2r10 in place on I.
void hc2hc_dif_child_problems(const rdft_hc2hc_solver *s, const rdft_problem *p, problem_ptr *main,
                              problem_ptr *first, problem_ptr *middle);

// The counts of a plan whose children are set: vl times the first and
// middle columns', the main child's, and the codelet's for every column
// pair of every vector.
void hc2hc_counts(hc2hc_plan *pln);

// rdft-dit.  The threaded twin derives from it, sharing its children and
// finish.
class rdft_dit_solver : public rdft_hc2hc_solver {
 public:
  rdft_dit_solver(rdft_twiddle_codelet k, const rdft_twiddle_desc *d)
      : rdft_dit_solver("rdft-dit", k, d) {}

 protected:
  rdft_dit_solver(const char *nam, rdft_twiddle_codelet k, const rdft_twiddle_desc *d)
      : rdft_hc2hc_solver(nam, k, d) {}

  bool applicable(const problem *p, const planner *plnr) const override;
  void child_problems(const rdft_problem *p, problem_ptr *main, problem_ptr *first,
                      problem_ptr *middle) const override;
  plan_handle<hc2hc_plan> plan_create() const override;
  // Point table (r, m os); the counts of hc2hc_counts.
  void finish(hc2hc_plan *pln, const planner *plnr) const override;
};

// rdft-dif.  The threaded twin derives from it, sharing its children and
// finish.
class rdft_dif_solver : public rdft_hc2hc_solver {
 public:
  rdft_dif_solver(rdft_twiddle_codelet k, const rdft_twiddle_desc *d)
      : rdft_dif_solver("rdft-dif", k, d) {}

 protected:
  rdft_dif_solver(const char *nam, rdft_twiddle_codelet k, const rdft_twiddle_desc *d)
      : rdft_hc2hc_solver(nam, k, d) {}

  bool applicable(const problem *p, const planner *plnr) const override;
  void child_problems(const rdft_problem *p, problem_ptr *main, problem_ptr *first,
                      problem_ptr *middle) const override;
  plan_handle<hc2hc_plan> plan_create() const override;
  // Point table (r, m is); the counts of hc2hc_counts.
  void finish(hc2hc_plan *pln, const planner *plnr) const override;
};

}  // namespace VREK_NS

#endif
