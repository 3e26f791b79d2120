// The joint walk over two tensors of the same shape, done with an index
// vector instead of recursion so that deep ranks cost no stack.
#include <vector>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

void dotens2(const bench_tensor *sz0, const bench_tensor *sz1, dotens2_closure *k) {
  VREK_BENCH_ASSERT(sz0->rnk == sz1->rnk);
  if (!bench_finite_rnk(sz0->rnk)) return;
  int rnk = sz0->rnk;
  if (rnk == 0) {
    k->apply(0, 0, 0, 0);
    return;
  }
  const bench_tensor_dim *dims0 = sz0->dims;
  for (int d = 0; d < rnk; ++d) {
    int n = dims0[d].n;
    const bench_tensor_dim *dims1 = sz1->dims + d;  // the dimensions from d on
    VREK_BENCH_ASSERT(n == dims1[0].n);
    if (n <= 0) return;
  }
  const bench_tensor_dim *dims1 = sz1->dims;
  // Running indices per level; level d + 1 starts from level d's values.
  struct level {
    int i, indx0, ondx0, indx1, ondx1;
  };
  std::vector<level> at(static_cast<std::size_t>(rnk) + 1, level{0, 0, 0, 0, 0});
  int d = 0;
  for (;;) {
    if (d == rnk) {
      const level &l = at[rnk];
      k->apply(l.indx0, l.ondx0, l.indx1, l.ondx1);
      --d;
    } else if (at[d].i < dims0[d].n) {
      level &l = at[d];
      level &next = at[d + 1];
      next.indx0 = l.indx0 + l.i * dims0[d].is;
      next.ondx0 = l.ondx0 + l.i * dims0[d].os;
      next.indx1 = l.indx1 + l.i * dims1[d].is;
      next.ondx1 = l.ondx1 + l.i * dims1[d].os;
      next.i = 0;
      ++l.i;
      ++d;
      continue;
    } else {
      if (d == 0) return;
      --d;
    }
  }
}

}  // namespace VREK_BENCH_NS
