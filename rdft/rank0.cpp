// rdft-rank0: problems with nothing to transform (sz of rank 0), that is
// copies of one real or of a vector of reals, never in place.
#include <cstring>

#include "kernel/rank0-inl.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"

namespace VREK_NS {

namespace {

using rank0 = rank0_plan<rdft_kind_desc>;
using arrays = rdft_kind_desc::arrays;

bool applicable_cpy1(const rdft_problem *p) { return p->vecsz->rnk == 0; }

bool applicable_vec(const rdft_problem *p) { return p->vecsz->rnk == 1 && p->O != p->I; }

bool applicable_io1(const rdft_problem *p) {
  return applicable_vec(p) && p->vecsz->dims[0].is == 1 && p->vecsz->dims[0].os == 1;
}

void apply_cpy1(const rank0 *, const arrays &a) { a.O[0] = a.I[0]; }

// Four reads, then four writes, then the rest one by one.
void apply_vec(const rank0 *pln, const arrays &a) {
  const std::ptrdiff_t ivs = pln->ivs, ovs = pln->ovs;
  const int vl = pln->vl;
  const real *I = a.I;
  real *O = a.O;
  int k = 0;
  for (; k + 4 <= vl; k += 4) {
    const real x0 = I[k * ivs], x1 = I[(k + 1) * ivs], x2 = I[(k + 2) * ivs], x3 = I[(k + 3) * ivs];
    O[k * ovs] = x0;
    O[(k + 1) * ovs] = x1;
    O[(k + 2) * ovs] = x2;
    O[(k + 3) * ovs] = x3;
  }
  for (; k < vl; ++k) O[k * ovs] = I[k * ivs];
}

// The arrays are distinct (never in place), but a caller may hand partly
// overlapping blocks, which memmove keeps defined.
void apply_io1(const rank0 *pln, const arrays &a) {
  std::memmove(a.O, a.I, sizeof(real) * static_cast<std::size_t>(pln->vl));
}

const rank0_variant<rdft_kind_desc> rank0_variants[] = {
    {apply_cpy1, applicable_cpy1, "rdft-rank0-cpy1", nullptr},
    {apply_vec, applicable_vec, "rdft-rank0-vec", nullptr},
    {apply_io1, applicable_io1, "rdft-rank0-io1-memcpy", nullptr},
};

}  // namespace

void VREK_X(rdft_rank0_register)(planner *plnr) {
  rank0_register<rdft_kind_desc>(plnr, rank0_variants);
}

}  // namespace VREK_NS
