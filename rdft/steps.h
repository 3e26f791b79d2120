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

// Entries of the real-data solver table, each registering its solvers
// with ids 0, 1, ... in the order given.
void VREK_X(rdft_rader_hc2hc_register)(planner *plnr);  // r2hc-dit, hc2r-dif
void VREK_X(rdft_generic_register)(planner *plnr);      // r2hc-dit, hc2r-dif
void VREK_X(dft_r2hc_register)(planner *plnr);
void VREK_X(rdft_dht_register)(planner *plnr);          // r2hc-dht and hc2r-dht
void VREK_X(dht_r2hc_register)(planner *plnr);
void VREK_X(dht_rader_register)(planner *plnr);

// x^k mod p for k = 0 .. count - 1 (64-bit products): the order in which
// a Rader step reads its inputs, built when its plan wakes so that the
// applies only look it up.
inline kernel_array<int> powers_mod(int x, int count, int p) {
  kernel_array<int> t(kernel_new_array<int>(static_cast<std::size_t>(count)));
  std::int64_t h = 1;
  for (int k = 0; k < count; ++k, h = h * x % p) t[k] = static_cast<int>(h);
  return t;
}

}  // namespace VREK_NS

#endif
