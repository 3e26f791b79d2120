// Test fixtures for the complex solvers of the standard configuration: a
// planner holding every complex solver and codelet in configuration order,
// and a reference transform that uses a table of long-double roots, so that
// sizes in the thousands check quickly (all outputs, or a sample of them).
#ifndef VREK_CHECK_COMPLEX_PLANNER_H
#define VREK_CHECK_COMPLEX_PLANNER_H

#include <algorithm>
#include <cmath>

#include "api/api.h"
#include "check/dft/dft_check.h"
#include "dft/solvers.h"

namespace complex_planner {

using namespace dft_check;

inline planner *complex_planner_create() {
  planner *plnr = planner_create();
  dft_solvers_register(plnr);
  return plnr;
}

// The planner's plan for the instance under public flags.  Measuring runs
// plans on the arrays, so they are filled again afterwards (outputs NaN).
inline plan *plan_instance(planner *plnr, instance &inst, unsigned public_flags) {
  planner_map_flags(plnr, public_flags);
  problem *p = inst.make_problem();
  plan *pln = planner_make_plan(plnr, p).release();
  problem_destroy(p);
  const real nan = std::numeric_limits<real>::quiet_NaN();
  std::fill(inst.in.begin(), inst.in.end(), nan);
  std::fill(inst.out.begin(), inst.out.end(), nan);
  inst.fill();
  return pln;
}

inline double log2n(int n) { return n > 1 ? std::log2(static_cast<double>(n)) : 1.0; }

// A few units of roundoff per level of the transform.
inline double accuracy_bound(int n) {
  return 4 * static_cast<double>(std::numeric_limits<real>::epsilon()) * log2n(n);
}

// Relative L2 error of a one-dimensional transform (sz of rank 1, loops
// allowed) against the exact sums: all outputs when samples is 0, else
// outputs 0, n - 1 and samples more spread over the range.  Infinity when
// an output was not written.
inline double transform_error(const instance &inst, int samples = 0) {
  const layout &l = inst.l;
  const tensor_dim d = l.sz.at(0);
  const int n = d.n;
  std::vector<std::complex<long double>> roots(static_cast<std::size_t>(n));
  for (int t = 0; t < n; ++t) {
    const long double a = -2 * 3.141592653589793238462643383279L * t / n;
    roots[t] = {std::cos(a), std::sin(a)};
  }
  std::vector<int> ks;
  if (samples == 0 || samples + 2 >= n) {
    for (int k = 0; k < n; ++k) ks.push_back(k);
  } else {
    ks = {0, n - 1};
    for (int s = 1; s <= samples; ++s)
      ks.push_back(static_cast<int>((static_cast<long long>(n) * s * 7919 / (samples + 1)) % n));
  }
  const real *ri0 = &inst.in0[inst.base_in + l.ri], *ii0 = &inst.in0[inst.base_in + l.ii];
  const real *obase = (l.one_buffer ? inst.in.data() : inst.out.data()) + inst.base_out;
  long double err2 = 0, mag2 = 1e-60L;
  bool unwritten = false;
  inst.each(l.vecsz, [&](const std::vector<int> &v) {
    const std::ptrdiff_t vi = instance::off(l.vecsz, v, true),
                         vo = instance::off(l.vecsz, v, false);
    for (int k : ks) {
      std::complex<long double> sum = 0;
      for (int j = 0; j < n; ++j) {
        const std::ptrdiff_t o = vi + static_cast<std::ptrdiff_t>(j) * d.is;
        sum += std::complex<long double>(ri0[o], ii0[o]) *
               roots[static_cast<std::size_t>(static_cast<long long>(j) * k % n)];
      }
      const std::ptrdiff_t o = vo + static_cast<std::ptrdiff_t>(k) * d.os;
      const long double yr = obase[l.ro + o], yi = obase[l.io + o];
      if (std::isnan(static_cast<double>(yr)) || std::isnan(static_cast<double>(yi)))
        unwritten = true;
      err2 += std::norm(std::complex<long double>(yr, yi) - sum);
      mag2 += std::norm(sum);
    }
  });
  if (unwritten) return std::numeric_limits<double>::infinity();
  return static_cast<double>(std::sqrt(err2 / mag2));
}

}  // namespace complex_planner

#endif
