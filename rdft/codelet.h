// What the real-data codelets share with the library beyond the contract of
// kernel/codelet.h: the scalar applicability tests and the seven traits
// records their descriptors point to, and the solvers that the
// registration functions make of a real-data codelet.
#ifndef VREK_RDFT_CODELET_H
#define VREK_RDFT_CODELET_H

#include <cstddef>

#include "kernel/codelet.h"
#include "rdft/rdft.h"

namespace VREK_NS {

// Whether every nonzero fixed field of the descriptor equals the argument
// of the same name; pointers, vl, m and the planner are not read.
bool traits_twiddle_ok(const rdft_twiddle_desc *d, const real *A, const real *B, int ios, int vs,
                       int m, int dist, const planner *plnr);
bool traits_r2hc_ok(const r2hc_direct_desc *d, const real *I, const real *ro, const real *io,
                    int is, int ros, int ios, int vl, int ivs, int ovs);
bool traits_hc2r_ok(const hc2r_direct_desc *d, const real *ri, const real *ii, const real *O,
                    int ris, int iis, int os, int vl, int ivs, int ovs);
bool traits_r2r_ok(const r2r_direct_desc *d, const real *I, const real *O, int is, int os, int vl,
                   int ivs, int ovs);

extern const r2hc_direct_traits r2hc_traits;     // r2hc, mr2hc: kind r2hc
extern const r2hc_direct_traits r2hcII_traits;   // r2hcII, mr2hcII: kind r2hc01
extern const rdft_twiddle_traits hf_traits;      // hf, hf2: kind r2hc
extern const rdft_twiddle_traits hb_traits;      // hb: kind hc2r
extern const hc2r_direct_traits hc2r_traits;     // hc2r, mhc2r: kind hc2r
extern const hc2r_direct_traits hc2rIII_traits;  // hc2rIII, mhc2rIII: kind hc2r10
extern const r2r_direct_traits r2r_traits;       // e01, e10: kind in the descriptor

// In reals, from the start of a halfcomplex array of size n and stride s to
// the point its imaginary parts are addressed from with stride -s: s n for
// r2hc and hc2r, s (n - 1) for the shifted kinds.
std::ptrdiff_t rdft_direct_imag_offset(rdft_kind kind, int n, int stride);

// The rdft direct solvers (one-array halfcomplex layout, or a real-to-real
// kind) and the rdft2 direct solvers (split complex arrays).
solver *rdft_r2hc_direct_solver_create(r2hc_direct_codelet codelet, const r2hc_direct_desc *desc);
solver *rdft_hc2r_direct_solver_create(hc2r_direct_codelet codelet, const hc2r_direct_desc *desc);
solver *rdft_r2r_direct_solver_create(r2r_direct_codelet codelet, const r2r_direct_desc *desc);
solver *rdft2_r2hc_direct_solver_create(r2hc_direct_codelet codelet, const r2hc_direct_desc *desc);
solver *rdft2_hc2r_direct_solver_create(hc2r_direct_codelet codelet, const hc2r_direct_desc *desc);

// The halfcomplex Cooley-Tukey solvers (rdft/hc2hc.h): rdft-dit and
// rdft-ditbuf of an hf or hf2 codelet, rdft-dif and rdft-difbuf of an hb
// codelet.
solver *rdft_dit_solver_create(rdft_twiddle_codelet codelet, const rdft_twiddle_desc *desc);
solver *rdft_ditbuf_solver_create(rdft_twiddle_codelet codelet, const rdft_twiddle_desc *desc);
solver *rdft_dif_solver_create(rdft_twiddle_codelet codelet, const rdft_twiddle_desc *desc);
solver *rdft_difbuf_solver_create(rdft_twiddle_codelet codelet, const rdft_twiddle_desc *desc);

}  // namespace VREK_NS

#endif
