// dft-rank>=2: splits a multi-dimensional transform after a dimension chosen
// by preference; the inner dimensions are transformed first, out of place,
// and the outer ones second, in place on the output.
#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/kind_desc.h"
#include "kernel/rank_geq2-inl.h"

namespace VREK_NS {

problem_ptr dft_kind_desc::split_second(const dft_problem *p, const tensor *sz1,
                                        const tensor *sz2) {
  return split_second_in_place<dft_kind_desc>(p, sz1, sz2);
}

void VREK_X(dft_rank_geq2_register)(planner *plnr) { rank_geq2_register<dft_kind_desc>(plnr); }

}  // namespace VREK_NS
