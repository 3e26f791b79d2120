// Operation counts of plans and the arithmetic solvers fill them with.
#include "kernel/kernel.h"

namespace VREK_NS {

void op_counts_zero(op_counts *dst) { dst->add = dst->mul = dst->fma = dst->other = 0.0; }

// Overwrites the record rather than accumulating into it.
void op_counts_other(double n, op_counts *dst) {
  dst->add = dst->mul = dst->fma = 0.0;
  dst->other = n;
}

// Each field is read and written in a single statement, so dst may be the same record as a or b;
// op_counts_add_to relies on this.
void op_counts_add(const op_counts *a, const op_counts *b, op_counts *dst) {
  dst->add = a->add + b->add;
  dst->mul = a->mul + b->mul;
  dst->fma = a->fma + b->fma;
  dst->other = a->other + b->other;
}

void op_counts_add_to(const op_counts *a, op_counts *dst) { op_counts_add(dst, a, dst); }

// Scales only a: with m = 4, add counts of 3 in a and 5 in b give 17.
void op_counts_madd(int m, const op_counts *a, const op_counts *b, op_counts *dst) {
  double x = m;
  dst->add = x * a->add + b->add;
  dst->mul = x * a->mul + b->mul;
  dst->fma = x * a->fma + b->fma;
  dst->other = x * a->other + b->other;
}

void op_counts_madd_to(int m, const op_counts *a, op_counts *dst) {
  op_counts_madd(m, a, dst, dst);
}

// An fma weighs two operations, so add 4, mul 2, fma 3, other 1 cost 13.
double op_counts_estimate(const op_counts *o) { return o->add + o->mul + 2.0 * o->fma + o->other; }

}  // namespace VREK_NS
