#include <cstdint>

#include "kernel/kernel.h"
#include "kernel/primes.h"

namespace VREK_NS {

namespace {

inline int mul_mod(int a, int b, int p) {
  return static_cast<int>(static_cast<std::int64_t>(a) * b % p);
}

}  // namespace

int first_divisor(int n) {
  if (n <= 1) return n;
  if (n % 2 == 0) return 2;
  // i <= n / i is i * i <= n without overflow near the largest int.
  for (int i = 3; i <= n / i; i += 2)
    if (n % i == 0) return i;
  return n;
}

bool is_prime(int n) { return n > 1 && first_divisor(n) == n; }

int power_mod(int x, int e, int p) {
  if (e == 0) return 1;
  if (e % 2 == 1) return mul_mod(x, power_mod(x, e - 1, p), p);
  const int y = power_mod(x, e / 2, p);
  return mul_mod(y, y, p);
}

int primitive_root(int p) {
  // Any other argument has no answer, and the search would not end.
  VREK_ASSERT(is_prime(p));
  if (p == 2) return 1;

  // The distinct prime factors of n = p - 1, 2 first.
  const int n = p - 1;
  int factors[16];
  int nfactors = 0;
  factors[nfactors++] = 2;
  int m = n;
  while (m % 2 == 0) m /= 2;
  if (m > 1 && m < 9) {
    factors[nfactors++] = m;
  } else if (m >= 9) {
    for (int i = 3; i <= m / i; i += 2) {
      if (m % i == 0) {
        factors[nfactors++] = i;
        while (m % i == 0) m /= i;
      }
    }
    if (m > 1) factors[nfactors++] = m;
  }

  for (int g = 2;; ++g) {
    int k = 0;
    while (k < nfactors && power_mod(g, n / factors[k], p) != 1) ++k;
    if (k == nfactors) return g;
  }
}

}  // namespace VREK_NS
