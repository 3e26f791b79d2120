// A C++ program using vrek through a shared object of its own (checks.cpp).
#include <cstdio>

#include "checks.h"

int main() {
  int failures = vrek_consumer_checks();
  if (failures != 0) {
    std::fprintf(stderr, "%d mismatches\n", failures);
    return 1;
  }
  std::printf(
      "vrek from C++: complex, r2c/c2r and redft10 agree with the direct sums in both precisions\n");
  return 0;
}
