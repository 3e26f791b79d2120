// What the halfcomplex Rader and generic steps share: the child that
// transforms the m-point subsequences of a step of radix r.
#include "rdft/steps.h"

#include <cstdint>

#include "kernel/planner.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"

namespace VREK_NS {

plan_ptr rdft_hc2hc_child(planner *plnr, const rdft_problem *p, int r, bool dit) {
  const tensor_dim &d = p->sz->dims[0];
  const int m = d.n / r;
  if (!fits_int(std::int64_t{r} * d.is) || !fits_int(std::int64_t{r} * d.os) ||
      !fits_int(std::int64_t{m} * d.is) || !fits_int(std::int64_t{m} * d.os))
    return nullptr;
  const rdft_kind kind = dit ? R2HC : HC2R;
  if (dit)
    return planner_make_plan_consuming(
        plnr,
        rdft_problem_create_1_consuming(tensor_create_1d(m, r * d.is, d.os),
                                        tensor_create_1d(r, d.is, m * d.os), p->I, p->O, kind));
  return planner_make_plan_consuming(
      plnr, rdft_problem_create_1_consuming(tensor_create_1d(m, d.is, r * d.os),
                                            tensor_create_1d(r, m * d.is, d.os), p->I, p->O, kind));
}

}  // namespace VREK_NS
