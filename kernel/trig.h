// Exact trigonometry for table building: cos(2 pi m / n) and sin(2 pi m / n)
// with the angle folded into the first octant by symmetry before the math
// library is called, so that values equal by symmetry come out bit for bit
// equal.  Always evaluated in double, whatever the build's real type.
#ifndef VREK_KERNEL_TRIG_H
#define VREK_KERNEL_TRIG_H

#include "kernel/precision.h"

namespace VREK_NS {

// cos or sin (sine != 0) of 2 pi x / n for an integer-valued x and n > 0.
double trig_2pi_reduced(double x, double n, int sine);

double cos2pi(int m, int n);
double sin2pi(int m, int n);
// The third value function of twiddle programs: always 0.0.
double trig_zero(int m, int n);

}  // namespace VREK_NS

#endif
