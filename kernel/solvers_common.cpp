/*
 * Chooses the dimension that a member of a solver family works on, and sizes the batches and
 * spacing of buffered vectors. The dimension entry points go through tensor_pick_dim, which
 * evaluates one preference with pick and then evaluates the earlier siblings to refuse a repeated
 * choice. The rest is integer arithmetic on lengths and solver constants, plus two prints; no
 * state is kept between calls.
 */
#include "kernel/solvers_common.h"

#include <cstdint>

#include "kernel/print.h"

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
  // Ranks 4 and 5 both give index 1. Ranks 0 and 1 give -1, so the rank test below must come
  // before dims is read.
  int i = rnk / 2 - 1;
  if (rnk < 2 || !usable(t->dims[i], oop)) return 0;
  *dim = i;
  return 1;
}

}  // namespace

bool tensor_pick_dim(int k, const int *sibling_dims, int count, const tensor *t, int oop,
                     int *dim) {
  int d;
  if (!pick(k, t, oop, &d)) return 0;
  // Stops at k itself, so later siblings never block it. With preferences {1, -1} and one usable
  // dimension, both pick it and only 1 is accepted.
  for (int j = 0; j < count && sibling_dims[j] != k; ++j) {
    int d2;
    if (pick(sibling_dims[j], t, oop, &d2) && d2 == d) return 0;
  }
  *dim = d;
  return 1;
}

bool vecsz_pick_dim(const sibling_solver *s, const tensor *vecsz, int oop, int *d) {
  return tensor_pick_dim(s->preference, s->sibling_dims, s->count, vecsz, oop, d);
}

bool sz_pick_split(const sibling_solver *s, const tensor *sz, int *split) {
  int d;
  if (!tensor_pick_dim(s->preference, s->sibling_dims, s->count, sz, 1, &d)) return 0;
  *split = d + 1;
  // Refuses a split that leaves the second part empty, as rank 1 would; *split has been written
  // even then.
  return *split < sz->rnk;
}

void indirect_print(printer *p, const char *name, const plan *transform, const plan *copy) {
  p->print("(%s%(%p%)%(%p%))", name, transform, copy);
}

void rank0_print(printer *p, const char *name, int vl) { p->print("(%s%v)", name, vl); }

int nbuf_compute(int n, int vl, int max_batch, int max_buffer) {
  int nbuf = max_batch;
  // The product is taken in 64 bits because n * nbuf may exceed an int.
  if (static_cast<std::int64_t>(n) * nbuf > max_buffer) nbuf = imax(1, max_buffer / n);
  // A batch size dividing vl leaves no rest.
  for (int i = nbuf; i < 2 * nbuf && i < vl; ++i)
    if (vl % i == 0) return i;
  return imin(nbuf, vl);
}

int buffered_nbuf(int n, int vl, const buffered_solver *s) {
  return nbuf_compute(n, vl, s->adt->max_batch, s->adt->max_buffer);
}

int buffered_bufdist(int n, int vl, const buffered_params *bp) {
  if (vl == 1) return n;
  // With n 10, modulus 8 and skew 3 this adds (8 + 3 - 2) % 8 = 1, giving 11, which is 3 modulo 8.
  return n + (bp->skew_modulus + bp->skew - n % bp->skew_modulus) % bp->skew_modulus;
}

}  // namespace VREK_NS
