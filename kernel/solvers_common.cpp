#include "kernel/solvers_common.h"

namespace VREK_NS {

namespace {

bool usable(const tensor_dim &d, int oop) { return oop || d.is == d.os; }

// The choice for preference k alone, without the sibling rule.
int pick(int k, const tensor *t, int oop, int *dim) {
  int rnk = t->rnk;
  if (!FINITE_RNK(rnk)) return 0;
  if (k > 0) {
    for (int i = 0, seen = 0; i < rnk; ++i)
      if (usable(t->dims[i], oop) && ++seen == k) {
        *dim = i;
        return 1;
      }
    return 0;
  }
  if (k < 0) {
    for (int i = rnk - 1, seen = 0; i >= 0; --i)
      if (usable(t->dims[i], oop) && ++seen == -k) {
        *dim = i;
        return 1;
      }
    return 0;
  }
  int i = rnk / 2 - 1;
  if (rnk < 2 || !usable(t->dims[i], oop)) return 0;
  *dim = i;
  return 1;
}

}  // namespace

int tensor_pick_dim(int k, const int *sibling_dims, int count, const tensor *t,
                    int oop, int *dim) {
  int d;
  if (!pick(k, t, oop, &d)) return 0;
  for (int j = 0; j < count && sibling_dims[j] != k; ++j) {
    int d2;
    if (pick(sibling_dims[j], t, oop, &d2) && d2 == d) return 0;
  }
  *dim = d;
  return 1;
}

int vecsz_pick_dim(const sibling_solver *s, const tensor *vecsz, int oop, int *d) {
  return tensor_pick_dim(s->preference, s->sibling_dims, s->count, vecsz, oop, d);
}

int sz_pick_split(const sibling_solver *s, const tensor *sz, int *split) {
  int d;
  if (!tensor_pick_dim(s->preference, s->sibling_dims, s->count, sz, 1, &d)) return 0;
  *split = d + 1;
  return *split < sz->rnk;
}

}  // namespace VREK_NS
