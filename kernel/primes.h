// Integer number theory for the prime-size solvers: smallest divisor,
// primality, modular powers and primitive roots, on 32-bit ints with 64-bit
// intermediate products, so every int argument is safe.
#ifndef VREK_KERNEL_PRIMES_H
#define VREK_KERNEL_PRIMES_H

#include "kernel/precision.h"

namespace VREK_NS {

// The smallest divisor of n greater than 1; n itself when n <= 1 or prime.
int first_divisor(int n);
bool is_prime(int n);
// x^e mod p for e >= 0 and 0 < p; 1 for e = 0.
int power_mod(int x, int e, int p);
// The smallest primitive root of the prime p; 1 for p = 2.
int primitive_root(int p);

}  // namespace VREK_NS

#endif
