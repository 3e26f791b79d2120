// What the complex codelets share with the library beyond the contract of
// kernel/codelet.h: the scalar applicability tests and traits records of
// the complex families, and the solvers that the registration functions
// make of a complex codelet.
#ifndef VREK_DFT_CODELET_H
#define VREK_DFT_CODELET_H

#include "kernel/codelet.h"

namespace VREK_NS {

// ------------------------------------------------------------ scalar tests

// Whether every nonzero fixed field of the descriptor equals the argument
// of the same name; pointers, vl, m and the planner are not read.
bool traits_n1_ok(const dft_direct_desc *d, const real *ri, const real *ii, const real *ro,
                  const real *io, int is, int os, int vl, int ivs, int ovs, const planner *plnr);
bool traits_twiddle_ok(const dft_twiddle_desc *d, const real *rio, const real *iio, int ios, int vs,
                       int m, int dist, const planner *plnr);

// The traits records of the scalar complex codelets: n1 and m1; t1, t2
// and q1.
extern const dft_direct_traits n1_traits;
extern const dft_twiddle_traits twiddle_traits;

// The solvers the registration functions create.  The dft-direct solver is
// beside the codelets; the Cooley-Tukey ones are with the Cooley-Tukey
// solvers.
solver *dft_direct_solver_create(dft_direct_codelet codelet, const dft_direct_desc *desc);
solver *dft_dit_solver_create(dft_twiddle_codelet codelet, const dft_twiddle_desc *desc);
solver *dft_ditbuf_solver_create(dft_twiddle_codelet codelet, const dft_twiddle_desc *desc);
solver *dft_ditf_solver_create(dft_ditf_codelet codelet, const dft_twiddle_desc *desc);

}  // namespace VREK_NS

#endif
