// The definitions of the real-data families (first stage): each runs its
// recipe (recipes_real.h) on the loads of its calling convention and states
// the slots a step may read and what it must store, by the naive transforms
// of reference.h.
//   r2hc, r2hcII    n reals (I, j) to the halfcomplex half (RO, k), (IO, k);
//   hc2r, hc2rIII   the halfcomplex half (RI, k), (II, k) to n reals (O, j);
//   e01, e10        8 reals (I, j) to 8 reals (O, k);
//   hf, hb          one column pair in place, (A, j) = A[ios[j]] and
//                   (B, j) = B[-ios[j]]; the twiddles from W: every power,
//                   or the member's stored ones with the others derived.
// The plain and the shifted kinds hold the frequencies of recipes_real.h.
#ifndef VREK_GEN_DEFINITION_REAL_H
#define VREK_GEN_DEFINITION_REAL_H

#include <string>

#include "definition.h"

namespace gen {

Definition define_r2hc(const std::string &name, const Member &m);
Definition define_r2hcII(const std::string &name, const Member &m);
Definition define_hc2r(const std::string &name, const Member &m);
Definition define_hc2rIII(const std::string &name, const Member &m);
Definition define_e01(const std::string &name, const Member &m);
Definition define_e10(const std::string &name, const Member &m);
Definition define_hf(const std::string &name, const Member &m);
Definition define_hb(const std::string &name, const Member &m);

}  // namespace gen

#endif
