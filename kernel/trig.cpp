// cos and sin of 2 pi x / n by octant reduction: every library call gets an
// argument in [0, pi/4], and the reductions are exact in double for integer
// x and n, so symmetric angles give identical values.
#include <cmath>

#include "kernel/kernel.h"
#include "kernel/trig.h"

namespace VREK_NS {

namespace {

// x - j n for the largest j that leaves the result in (0, n], for x > n.
// The reflection loops below step x down by n one way or the other; taking
// the remainder at once is exact in double and gives the same x and sign,
// so a huge |m| costs no more than a small one.
inline double fold_periods(double x, double n) {
  double y = std::fmod(x, n);
  return y == 0.0 ? n : y;
}

}  // namespace

double trig_2pi_reduced(double x, double n, int sine) {
  const double h = n * 0.5, q = n * 0.25, e = n * 0.125;
  double s = 1.0;
  for (;;) {
    if (!sine) {
      x = std::fabs(x);
      while (x > h) x = x > n ? fold_periods(x, n) : std::fabs(n - x);
      if (x > e) {
        x = q - x;  // cos(a) = sin(pi/2 - a)
        sine = 1;
        continue;
      }
      return s * std::cos(x * 6.283185307179586 / n);
    }
    for (;;) {
      if (x < 0) {
        x = -x;
        s = -s;
      } else if (x > n) {
        x = fold_periods(x, n);
      } else if (x > h) {
        x = n - x;
        s = -s;
      } else {
        break;
      }
    }
    if (x > e) {
      x = q - x;  // sin(a) = cos(pi/2 - a)
      sine = 0;
      continue;
    }
    return s * std::sin(x * 6.283185307179586 / n);
  }
}

double cos2pi(int m, int n) {
  VREK_ASSERT(n > 0);
  return trig_2pi_reduced(static_cast<double>(m), static_cast<double>(n), 0);
}

double sin2pi(int m, int n) {
  VREK_ASSERT(n > 0);
  return trig_2pi_reduced(static_cast<double>(m), static_cast<double>(n), 1);
}

double trig_zero(int, int) { return 0.0; }

}  // namespace VREK_NS
