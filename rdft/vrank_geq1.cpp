// rdft-vrank>=1 and rdft2-vrank>=1: an explicit loop over one dimension of
// the loop tensor around a child planned once for the rest of the problem.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "kernel/vrank_geq1-inl.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"

namespace VREK_NS {

// In place, the turns of a loop over d run one after another on the one
// array, each its child in place at d's stride s.  When every stride of the
// problem is equal on both sides each turn writes exactly what it read.
// Otherwise a turn may write elements a later turn has still to read (an
// r2hc of 2 points at input stride 1 and output stride 3, looped at stride
// 2, writes the second input of the next turn), so the turns must keep to
// regions of their own: the child's reach on both sides, over sz and the
// other loops, must be shorter than |s|.
bool rdft_kind_desc::loop_dim_in_place(const rdft_problem *p, int d, bool) {
  if (tensor_inplace_strides2(p->sz, p->vecsz)) return true;
  std::int64_t lo = 0, hi = 0, ilo = 0, ihi = 0, olo = 0, ohi = 0;
  for (const tensor *t : {p->sz, p->vecsz})
    for (int i = 0; i < t->rnk; ++i) {
      if (t == p->vecsz && i == d) continue;
      const tensor_dim &x = t->dims[i];
      const std::int64_t si = (std::int64_t{x.n} - 1) * x.is, so = (std::int64_t{x.n} - 1) * x.os;
      (si < 0 ? ilo : ihi) += si;
      (so < 0 ? olo : ohi) += so;
    }
  lo = std::min(ilo, olo);
  hi = std::max(ihi, ohi);
  const std::int64_t s = p->vecsz->dims[d].is;
  return hi - lo < (s < 0 ? -s : s);
}

void VREK_X(rdft_vrank_geq1_register)(planner *plnr) { vrank_geq1_register<rdft_kind_desc>(plnr); }
void VREK_X(rdft2_vrank_geq1_register)(planner *plnr) {
  vrank_geq1_register<rdft2_kind_desc>(plnr);
}

}  // namespace VREK_NS
