// The batch rule and the parameter records of the buffered solvers, which
// transform a few vectors at a time into a contiguous scratch buffer and
// copy them out.  The complex, real-data and rdft2 buffered solvers share
// the record shape and the rule.
#ifndef VREK_DFT_BUFFERED_H
#define VREK_DFT_BUFFERED_H

#include "kernel/kernel.h"

namespace VREK_NS {

struct buffered_params {
  int max_batch;     ///< preferred number of vectors per batch
  int max_buffer;    ///< points above which the batch shrinks; largest n under CONSERVE_MEMORY
  int skew_modulus;  ///< the distance between buffered vectors is skew modulo this
  int skew;
  const char *name;  ///< printed name
};

// The largest buffer, 65536 bytes counted in reals.
constexpr int BUFFERED_MAX_BUFFER = 65536 / static_cast<int>(sizeof(real));

// Every buffered solver: the solver header and its parameters.
struct buffered_solver : solver {
  explicit buffered_solver(const buffered_params *p) : adt(p) {}
  const buffered_params *adt;
};

// Vectors per batch: max_batch, or max_buffer / n (at least 1) when
// max_batch vectors hold more than max_buffer points; then the first
// divisor of vl in [nbuf, 2 nbuf) below vl, else min(nbuf, vl).
int nbuf_compute(int n, int vl, int max_batch, int max_buffer);
int buffered_nbuf(int n, int vl, const buffered_solver *s);

// The awake and destroy steps of every buffered plan: batch, copy and rest
// children woken in that order and destroyed in the reverse one.
inline void buffered_awake(plan *batch, plan *copy, plan *rest, int flag) {
  plan_awake(batch, flag);
  plan_awake(copy, flag);
  plan_awake(rest, flag);
}
inline void buffered_destroy(plan *batch, plan *copy, plan *rest) {
  plan_destroy(rest);
  plan_destroy(copy);
  plan_destroy(batch);
}

}  // namespace VREK_NS

#endif
