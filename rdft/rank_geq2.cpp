// rdft-rank>=2: splits a multi-dimensional real-data transform after a
// dimension chosen by preference; the inner dimensions are transformed
// first, out of place, and the outer ones second, in place on the output,
// each with the kinds of its dimensions.
#include "kernel/rank_geq2-inl.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"

namespace VREK_NS {

problem_ptr rdft_kind_desc::split_second(const rdft_problem *p, const tensor *sz1,
                                         const tensor *sz2) {
  return split_second_in_place<rdft_kind_desc>(p, sz1, sz2);
}

void VREK_X(rdft_rank_geq2_register)(planner *plnr) { rank_geq2_register<rdft_kind_desc>(plnr); }

}  // namespace VREK_NS
