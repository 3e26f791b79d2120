// What the vector codelets of the vector builds share: the vector
// vocabulary (simd/simd.h), the codelet contract (dft/codelet.h), the
// eight vector traits records with their applicability tests, and the
// table of the 106 vector codelets.  Generated vector kernels include this
// header and nothing else of the library.
#ifndef VREK_DFT_SIMD_CODELET_H
#define VREK_DFT_SIMD_CODELET_H

#include "dft/codelet.h"
#include "simd/simd.h"

namespace VREK_NS {

// Applicability tests of the vector families, on the marked pointers of the
// problem and strides in reals.  Each asks first whether the processor runs
// the vector kernels, then whether every access of the kernel stays aligned,
// whether the problem flag NO_SIMD is clear, whether the data is interleaved
// with the parts in the family's order, whether the loop count is whole
// vectors and whether the descriptor's fixed strides match.
//
// The f families load through ri (rio) and want ii = ri + 1 real; the b
// families load through ii (iio) and want ri = ii + 1 real, which is how
// backward transforms of interleaved arrays reach the planner.

// n1fv, m1fv (and n1bv, m1bv): complex values on simd_alignment
// boundaries, in and out.
bool traits_n1fv_ok(const dft_direct_desc *d, const real *ri, const real *ii, const real *ro,
                    const real *io, int is, int os, int vl, int ivs, int ovs, const planner *plnr);
bool traits_n1bv_ok(const dft_direct_desc *d, const real *ri, const real *ii, const real *ro,
                    const real *io, int is, int os, int vl, int ivs, int ovs, const planner *plnr);
// n2fv, m2fv (and n2bv, m2bv): the input as whole vectors, the output at
// consecutive complex values (the descriptor fixes os = 2).
bool traits_n2fv_ok(const dft_direct_desc *d, const real *ri, const real *ii, const real *ro,
                    const real *io, int is, int os, int vl, int ivs, int ovs, const planner *plnr);
bool traits_n2bv_ok(const dft_direct_desc *d, const real *ri, const real *ii, const real *ro,
                    const real *io, int is, int os, int vl, int ivs, int ovs, const planner *plnr);
// t1fv (t1bv): every point a whole vector; in the single-precision build
// the two columns of a vector are adjacent (dist = 2).
bool traits_t1fv_ok(const dft_twiddle_desc *d, const real *rio, const real *iio, int ios, int vs,
                    int m, int dist, const planner *plnr);
bool traits_t1bv_ok(const dft_twiddle_desc *d, const real *rio, const real *iio, int ios, int vs,
                    int m, int dist, const planner *plnr);
// q1fv (q1bv): complex values on simd_alignment boundaries.
bool traits_q1fv_ok(const dft_twiddle_desc *d, const real *rio, const real *iio, int ios, int vs,
                    int m, int dist, const planner *plnr);
bool traits_q1bv_ok(const dft_twiddle_desc *d, const real *rio, const real *iio, int ios, int vs,
                    int m, int dist, const planner *plnr);

// The records, vl = simd_vector_length: n1fv_traits serves n1fv and m1fv,
// n1bv_traits n1bv and m1bv, n2fv_traits n2fv and m2fv, n2bv_traits n2bv
// and m2bv; the twiddle families have one record each.
extern const dft_direct_traits n1fv_traits;
extern const dft_direct_traits n1bv_traits;
extern const dft_direct_traits n2fv_traits;
extern const dft_direct_traits n2bv_traits;
extern const dft_twiddle_traits t1fv_traits;
extern const dft_twiddle_traits t1bv_traits;
extern const dft_twiddle_traits q1fv_traits;
extern const dft_twiddle_traits q1bv_traits;

// The vector codelets in search order, after the scalar ones.
extern const solver_table_entry dft_simd_codelet_table[];

}  // namespace VREK_NS

#endif
