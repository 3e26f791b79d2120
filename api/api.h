// What the public calls share: the public plan record, the flag mapping,
// plan creation and the process-wide planner.
#ifndef VREK_API_API_H
#define VREK_API_API_H

#include <cstdint>

#include "api/vrek.h"
#include "kernel/kernel.h"

// The public plan owns its plan (awake while the record exists) and the
// problem it was planned for, whose arrays execution uses.
struct VREK_X(plan_s) : VREK_NS::kernel_object {
  VREK_NS::plan *pln;
  VREK_NS::problem *prb;
};

namespace VREK_NS {

using public_plan = VREK_X(plan_s);

// A rule applies to a word f when (f & flag_mask) != flag_value; applying
// it to a target t gives (t | op_mask) ^ op_value.
struct flag_rule {
  uint32_t flag_mask;
  uint32_t flag_value;
  uint32_t op_mask;
  uint32_t op_value;
};

struct mapped_flags {
  uint32_t problem_flags;
  uint32_t planner_flags;  // low 16 bits
};

// The problem-flag and planner-flag words of a public flag word.
mapped_flags map_flags(unsigned public_flags);

// Stores map_flags(public_flags) in the planner.
void planner_map_flags(planner *plnr, unsigned public_flags);

// Plans the problem with the global planner; the problem goes with the
// public plan, or at once when no plan exists (null).  Null too (before
// planning) when a transform problem has a null array and the flags would
// have candidates timed on the arrays.
public_plan *public_plan_create(problem_ptr prb, int flags);

// The standard configuration of a new planner: the complex, the real-data
// and the even/odd solvers with their codelets, in this order.  The
// threaded solvers are not part of it.
void planner_configure(planner *plnr);

// The process-wide planner, created and configured on first use.
planner *global_planner();
// Destroys the global planner with all its wisdom, if there is one.
void global_planner_destroy();

}  // namespace VREK_NS

#endif
