// The nominal speed figure of a measured time.
#include <cmath>

#include "korrin2/speed.h"

namespace VREK_BENCH_NS {

double mflops(const bench_problem *p, double t) {
  double n = bench_tensor_size(p->sz);
  double v = bench_tensor_size(p->vecsz);
  if (n == 0) return 0.0;
  double log2n = std::log(n) / std::log(2.0);
  switch (p->kind) {
    case PROBLEM_COMPLEX:
      return 5.0 * n * v * log2n / (t * 1e6);
    case PROBLEM_REAL:
    case PROBLEM_R2R:
      return 2.5 * n * v * log2n / (t * 1e6);
  }
  VREK_BENCH_ASSERT(0);
  return 0.0;
}

}  // namespace VREK_BENCH_NS
