// Public plan creation and destruction, the process-wide planner that every
// public call shares, and the standard configuration that every new
// planner gets from the kinds.  The planner is a plain pointer without a
// lock: the public calls must come from one thread at a time.
#include "api/api.h"
#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"
#include "reodft/reodft.h"

namespace VREK_NS {
namespace {

planner *the_planner = nullptr;

bool is_null(real *a) { return misalign_unmark(a) == nullptr; }

// Whether one of the arrays of a transform problem is null.  Every array
// the caller hands over reaches the problem unchanged in at least one
// pointer (an interleaved complex array as its real or its imaginary part,
// by the sign), so a null array leaves a null pointer once the marks are
// cleared.
bool names_null_array(const problem *prb) {
  switch (prb->kind) {
    case problem_kind::dft: {
      const dft_problem *p = static_cast<const dft_problem *>(prb);
      return is_null(p->ri) || is_null(p->ii) || is_null(p->ro) || is_null(p->io);
    }
    case problem_kind::rdft: {
      const rdft_problem *p = static_cast<const rdft_problem *>(prb);
      return is_null(p->I) || is_null(p->O);
    }
    case problem_kind::rdft2: {
      const rdft2_problem *p = static_cast<const rdft2_problem *>(prb);
      return is_null(p->r) || is_null(p->rio) || is_null(p->iio);
    }
    case problem_kind::other:
      break;
  }
  return false;
}

}  // namespace

void planner_configure(planner *plnr) {
  dft_solvers_register(plnr);
  rdft_solvers_register(plnr);
  reodft_solvers_register(plnr);
}

planner *global_planner() {
  if (!the_planner) {
    the_planner = planner_create();
    planner_configure(the_planner);
  }
  return the_planner;
}

void global_planner_destroy() {
  if (the_planner) {
    planner_destroy(the_planner);
    the_planner = nullptr;
  }
}

public_plan *public_plan_create(problem_ptr prb, int flags) {
  // Unless costs come from operation counts alone, the search zeroes the
  // input and runs candidate plans on the arrays: null ones get no plan,
  // before the planner is touched.  Estimating never reads or writes them.
  if (!(map_flags(static_cast<unsigned>(flags)).planner_flags & ESTIMATE) &&
      names_null_array(prb.get()))
    return nullptr;

  planner *plnr = global_planner();
  planner_map_flags(plnr, static_cast<unsigned>(flags));

  // A stale KEEP would mark the whole search as wisdom.
  plnr->planner_flags &= static_cast<uint16_t>(~KEEP);
  plan_ptr pln = planner_make_plan(plnr, prb.get());

  public_plan *pp = nullptr;
  if (pln) {
    plan_awake(pln.get(), 1);
    // Planning again under KEEP re-runs the remembered solvers and marks the
    // entries of the problem and all its sub-problems to keep.
    plnr->planner_flags |= KEEP;
    planner_make_plan(plnr, prb.get());
    // The public record is the library's boundary: it holds the two bare,
    // and destroy_plan frees them.
    pp = new public_plan;
    pp->pln = pln.release();
    pp->prb = prb.release();
  }
  planner_forget(plnr, 0);
  return pp;
}

}  // namespace VREK_NS

using namespace VREK_NS;

extern "C" void VREK_X(destroy_plan)(VREK_X(plan) p) {
  if (!p) return;
  plan_awake(p->pln, 0);
  plan_destroy(p->pln);
  problem_destroy(p->prb);
  delete p;
}
