// The joint walk over two tensors of the same shape, done with an index
// vector instead of recursion so that deep ranks cost no stack.  Dimensions
// of length 1 add nothing to any index and are left out of the walk, so a
// rank made of them costs nothing per element.
#include <vector>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

void dotens2(const bench_tensor *sz0, const bench_tensor *sz1, dotens2_closure *k) {
  VREK_BENCH_ASSERT(sz0->rnk == sz1->rnk);
  if (!bench_finite_rnk(sz0->rnk)) return;
  const int rnk = sz0->rnk;
  const bench_tensor_dim *dims0 = sz0->dims;
  const bench_tensor_dim *base1 = sz1->dims;
  std::vector<int> walked;  // the dimensions longer than 1, outermost first
  for (int d = 0; d < rnk; ++d) {
    int n = dims0[d].n;
    const bench_tensor_dim *dims1 = base1 + d;  // the dimensions from d on
    VREK_BENCH_ASSERT(n == dims1[0].n);
    if (n <= 0) return;
    if (n > 1) walked.push_back(d);
  }
  const int w = static_cast<int>(walked.size());
  // Running indices per level; level l + 1 starts from level l's values.
  struct level {
    int i, indx0, ondx0, indx1, ondx1;
  };
  std::vector<level> at(static_cast<std::size_t>(w) + 1, level{0, 0, 0, 0, 0});
  int l = 0;
  for (;;) {
    if (l == w) {
      const level &x = at[w];
      k->apply(x.indx0, x.ondx0, x.indx1, x.ondx1);
      if (l == 0) return;
      --l;
    } else if (at[l].i < dims0[walked[l]].n) {
      const int d = walked[l];
      level &x = at[l];
      level &next = at[l + 1];
      next.indx0 = x.indx0 + x.i * dims0[d].is;
      next.ondx0 = x.ondx0 + x.i * dims0[d].os;
      next.indx1 = x.indx1 + x.i * base1[d].is;
      next.ondx1 = x.ondx1 + x.i * base1[d].os;
      next.i = 0;
      ++x.i;
      ++l;
    } else {
      if (l == 0) return;
      --l;
    }
  }
}

}  // namespace VREK_BENCH_NS
