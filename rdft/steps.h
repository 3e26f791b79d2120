// The real-data steps for the sizes and kinds no kernel covers: the
// halfcomplex Rader and generic steps of radix first_divisor(n), and the
// transforms computed through a child of another kind (a complex transform
// through one r2hc of both parts, r2hc and hc2r through a Hartley
// transform, the Hartley transform through an r2hc, and the Hartley
// transform of prime size as a convolution).
#ifndef VREK_RDFT_STEPS_H
#define VREK_RDFT_STEPS_H

#include <cstddef>
#include <cstdint>

#include "kernel/kernel.h"

namespace VREK_NS {

struct rdft_problem;

// The child of a halfcomplex step of radix r on the n = r m points of p:
// decimating in time (dit, r2hc), subsequence k of x[r t + k] into
// halfcomplex block k of the output; in frequency (hc2r), halfcomplex
// block k of the input into x[r t + k].  Null when a stride of the step would not fit
// an int, or when the child has no plan.
plan_ptr rdft_hc2hc_child(planner *plnr, const rdft_problem *p, int r, bool dit);

// Entries of the real-data solver table, each registering its solvers
// with ids 0, 1, ... in the order given.
void VREK_X(rdft_rader_hc2hc_register)(planner *plnr);  // r2hc-dit, hc2r-dif
void VREK_X(rdft_generic_register)(planner *plnr);      // r2hc-dit, hc2r-dif
void VREK_X(dft_r2hc_register)(planner *plnr);
void VREK_X(rdft_dht_register)(planner *plnr);  // r2hc-dht and hc2r-dht
void VREK_X(dht_r2hc_register)(planner *plnr);
void VREK_X(dht_rader_register)(planner *plnr);

}  // namespace VREK_NS

#endif
