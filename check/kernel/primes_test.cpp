/*
 * Checks the integer arithmetic of the kernel, from divisors and primality to modular powers and
 * primitive roots, against fixed tables and a brute-force search. Many rows lie near INT_MAX,
 * where a square or product no longer fits in an int. The brute-force test uses is_prime to pick
 * its moduli, so a fault there can surface in it too.
 */
#include <gtest/gtest.h>

#include <climits>

#include "kernel/kernel.h"
#include "kernel/primes.h"

using namespace VREK_NS;

// ------------------------------------------------------------ number theory

TEST(Primes, FirstDivisor) {
  struct Case {
    int n, d;
  };
  const Case cases[] = {
      {INT_MIN, INT_MIN},
      {-7, -7},
      {0, 0},
      {1, 1},
      {2, 2},
      {9, 3},
      {15, 3},
      {49, 7},
      {97, 97},
      {46337 * 46337, 46337},  // the square of the largest prime below sqrt(2^31)
      {2147483629, 2147483629},
      {INT_MAX - 2, 5},
      {INT_MAX - 1, 2},
      {INT_MAX, INT_MAX},
  };
  // Inputs below 2 come back unchanged, as primes do, so a result equal to n does not by itself
  // mean that n is prime.
  for (const Case &c : cases) EXPECT_EQ(first_divisor(c.n), c.d) << c.n;
}

TEST(Primes, IsPrime) {
  struct Case {
    int n, prime;
  };
  const Case cases[] = {{-3, 0},          {0, 0},      {1, 0},
                        {2, 1},           {3, 1},      {4, 0},
                        {9, 0},           {65537, 1},  {46337 * 46337, 0},
                        {INT_MAX - 1, 0}, {INT_MAX, 1}};
  for (const Case &c : cases) EXPECT_EQ(is_prime(c.n), c.prime) << c.n;
}

TEST(Primes, PowerMod) {
  struct Case {
    int x, e, p, r;
  };
  const Case cases[] = {
      {3, 0, 7, 1},
      {0, 0, 5, 1},
      {3, 5, 7, 5},
      {5, 21, 23, 14},  // 14 is the inverse of 5 mod 23
      {65535, 65535, 65537, 32768},
      // Products beyond 32 bits.
      {123456789, 987654321, INT_MAX, 1077769156},
      {INT_MAX - 1, 3, INT_MAX, INT_MAX - 1},
      {2, INT_MAX - 1, INT_MAX, 1},  // Fermat
  };
  // For 3^5 mod 7 the squares are 9 mod 7 = 2 and 2 * 2 = 4, and 4 * 3 = 12 leaves 5. An exponent
  // of 0 gives 1 even for base 0.
  for (const Case &c : cases)
    EXPECT_EQ(power_mod(c.x, c.e, c.p), c.r) << c.x << "^" << c.e << " mod " << c.p;
  // The inverse as the Rader solvers take it.
  EXPECT_EQ(static_cast<long long>(power_mod(7, INT_MAX - 2, INT_MAX)) * 7 % INT_MAX, 1);
}

TEST(Primes, PrimitiveRootKnownValues) {
  struct Case {
    int p, g;
  };
  const Case cases[] = {{2, 1},  {3, 2},    {7, 3},     {23, 5},     {41, 6},
                        {71, 7}, {191, 19}, {65537, 3}, {INT_MAX, 7}};
  for (const Case &c : cases) EXPECT_EQ(primitive_root(c.p), c.g) << c.p;
}

TEST(Primes, PrimitiveRootIsTheSmallestGenerator) {
  // Brute force: the order of g is the length of its cycle of powers.
  auto order = [](int g, int p) {
    int k = 1;
    // The loop ends only because p is prime and g is no multiple of it, so some power of g returns
    // to 1.
    for (long long x = g % p; x != 1; x = x * g % p) ++k;
    return k;
  };
  for (int p = 3; p < 5000; ++p) {
    if (!is_prime(p)) continue;
    const int g = primitive_root(p);
    // An order of p - 1 means that the powers of g reach every nonzero residue.
    ASSERT_EQ(order(g, p), p - 1) << p;
    for (int h = 2; h < g; ++h) ASSERT_LT(order(h, p), p - 1) << p << " has the smaller root " << h;
  }
}

TEST(Primes, PrimitiveRootOfANonPrimeIsAnAssertion) {
  for (int n : {1, 9}) {
    EXPECT_EXIT(primitive_root(n), ::testing::ExitedWithCode(1),
                "vrek: kernel/primes:[0-9]+: assertion failed: is_prime\\(p\\)")
        << n;
  }
}
