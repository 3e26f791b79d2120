// Zeroing of a problem's blocks, gaps included, and the array fills.
#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

void real_array_fill(bench_real *a, int n, bench_real value) {
  for (int i = 0; i < n; ++i) a[i] = value;
}

// n counts complex elements, so a must hold 2n reals: n = 3 writes a[0] to a[5].
void complex_array_fill(bench_real *a, int n, const bench_real *value) {
  for (int i = 0; i < n; ++i) {
    a[2 * i] = value[0];
    a[2 * i + 1] = value[1];
  }
}

void bench_problem_zero(bench_problem *p) {
  static const bench_real czero[2] = {0, 0};
  bool complex_in, complex_out;
  switch (p->kind) {
    case PROBLEM_COMPLEX:
      complex_in = complex_out = true;
      break;
    case PROBLEM_R2R:
      complex_in = complex_out = false;
      break;
    case PROBLEM_REAL:
      // The sign picks the one complex side: the output when negative, the input when positive.
      // Zero would leave both flags false.
      VREK_BENCH_ASSERT(p->sign != 0);
      complex_in = p->sign > 0;
      complex_out = p->sign < 0;
      break;
    default:
      VREK_BENCH_ASSERT(0);
      return;
  }
  // Each count is in elements of its side's type, so the wrong fill would clear half of a complex
  // block or run past a real one.
  if (complex_in)
    complex_array_fill(p->in_block, p->in_count, czero);
  else
    real_array_fill(p->in_block, p->in_count, 0);
  if (complex_out)
    complex_array_fill(p->out_block, p->out_count, czero);
  else
    real_array_fill(p->out_block, p->out_count, 0);
}

}  // namespace VREK_BENCH_NS
