// The contract between the generated kernels of every kind and the solvers
// that run them: kernel signatures, applicability tests, the traits records
// that say where a kernel may run, the constant descriptors beside every
// kernel, and the registration functions that wrap one kernel into its
// solvers (defined by the kinds).  Strides are ints counted in reals; a
// fixed stride of 0 in a descriptor accepts any stride.
#ifndef VREK_KERNEL_CODELET_H
#define VREK_KERNEL_CODELET_H

#include "kernel/kernel.h"
#include "kernel/twiddle.h"

namespace VREK_NS {

// ----------------------------------------------------------------- kernels
//
// Stride arguments are stride tables (entry k = k * stride; entry 0 is never
// read).  No kernel scales its result; forward means exponent sign -1.

// v transforms: the forward DFT of (ri, ii)[is[k]] into (ro, io)[os[k]],
// then ri, ii advance by ivs and ro, io by ovs.  May run in place.
using dft_direct_codelet = void (*)(const real *ri, const real *ii, real *ro, real *io,
                                    const int *is, const int *os, int v, int ivs, int ovs);
// In place on m columns at (ri, ii) + j * dist: each point k times the
// conjugate of its twiddle, then the forward DFT of the column.  Returns W
// advanced past the twiddles read.
using dft_twiddle_codelet = const real *(*)(real *ri, real *ii, const real *W, const int *ios,
                                            int m, int dist);
// In place on m blocks of r x r points at (ri, ii) + b * dist, point (j, k)
// at vs[j] + is[k]: row transforms, twiddled, stored transposed.
using dft_ditf_codelet = const real *(*)(real *ri, real *ii, const real *W, const int *is,
                                         const int *vs, int m, int dist);
// The column pairs of one halfcomplex Cooley-Tukey step: point j of a pair
// at A[ios[j]] and B[-ios[r-1-j]]; A advances and B moves back by dist.
using rdft_twiddle_codelet = const real *(*)(real *A, real *B, const real *W, const int *ios, int m,
                                             int dist);
using r2hc_direct_codelet = void (*)(const real *I, real *ro, real *io, const int *is,
                                     const int *ros, const int *ios, int v, int ivs, int ovs);
using hc2r_direct_codelet = void (*)(const real *ri, const real *ii, real *O, const int *ris,
                                     const int *iis, const int *os, int v, int ivs, int ovs);
using r2r_direct_codelet = void (*)(const real *I, real *O, const int *is, const int *os, int v,
                                    int ivs, int ovs);

// ---------------------------------------------------- traits and descriptors

struct dft_direct_desc;
struct dft_twiddle_desc;
struct rdft_twiddle_desc;
struct r2hc_direct_desc;
struct hc2r_direct_desc;
struct r2r_direct_desc;

// Applicability tests: whether the codelet may run on these pointers (as
// stored, marks included) and strides.  The halfcomplex twiddle test
// has the signature of the complex one and receives a null planner, so one
// function serves both.
using dft_direct_test = bool (*)(const dft_direct_desc *d, const real *ri, const real *ii,
                                 const real *ro, const real *io, int is, int os, int vl, int ivs,
                                 int ovs, const planner *plnr);
using dft_twiddle_test = bool (*)(const dft_twiddle_desc *d, const real *rio, const real *iio,
                                  int ios, int vs, int m, int dist, const planner *plnr);
using rdft_twiddle_test = bool (*)(const rdft_twiddle_desc *d, const real *A, const real *B,
                                   int ios, int vs, int m, int dist, const planner *plnr);
using r2hc_direct_test = bool (*)(const r2hc_direct_desc *d, const real *I, const real *ro,
                                  const real *io, int is, int ros, int ios, int vl, int ivs,
                                  int ovs);
using hc2r_direct_test = bool (*)(const hc2r_direct_desc *d, const real *ri, const real *ii,
                                  const real *O, int ris, int iis, int os, int vl, int ivs,
                                  int ovs);
using r2r_direct_test = bool (*)(const r2r_direct_desc *d, const real *I, const real *O, int is,
                                 int os, int vl, int ivs, int ovs);

struct dft_direct_traits {
  dft_direct_test test;
  int vl;  ///< transforms per codelet step
};
struct dft_twiddle_traits {
  dft_twiddle_test test;
  int vl;  ///< columns (blocks) per codelet step
};
struct rdft_twiddle_traits {
  rdft_twiddle_test test;
  int kind;  ///< rdft kind consumed: 0 r2hc (hf, hf2), 4 hc2r (hb)
  int vl;
};
struct r2hc_direct_traits {
  r2hc_direct_test test;
  int kind;  ///< 0 r2hc, 1 r2hc01
  int vl;
};
struct hc2r_direct_traits {
  hc2r_direct_test test;
  int kind;  ///< 4 hc2r, 6 hc2r10
  int vl;
};
struct r2r_direct_traits {
  r2r_direct_test test;
  int vl;
};

struct dft_direct_desc {
  int size;                         ///< transform length n
  const char *name;                 ///< short name, e.g. "n1_4"
  op_counts ops;                    ///< of one codelet step (vl transforms)
  const dft_direct_traits *traits;  ///< family group's test and vl
  int is, os, ivs, ovs;             ///< fixed strides, 0 = any
};

struct dft_twiddle_desc {
  int radix;                ///< r
  const char *name;         ///< short name, e.g. "t1_8"
  twiddle_program program;  ///< twiddles read, in order
  op_counts ops;            ///< of one codelet step (vl columns or blocks)
  const dft_twiddle_traits *traits;
  int ios, vs, dist;  ///< fixed point stride, row stride, distance; 0 = any
};

struct rdft_twiddle_desc {
  int radix;
  const char *name;
  twiddle_program program;
  op_counts ops;  ///< of one column pair
  const rdft_twiddle_traits *traits;
  int ios, vs, dist;
};

struct r2hc_direct_desc {
  int size;
  const char *name;
  op_counts ops;
  const r2hc_direct_traits *traits;
  int is, ros, ios, ivs, ovs;
};

struct hc2r_direct_desc {
  int size;
  const char *name;
  op_counts ops;
  const hc2r_direct_traits *traits;
  int ris, iis, os, ivs, ovs;
};

struct r2r_direct_desc {
  int size;
  const char *name;
  op_counts ops;
  const r2r_direct_traits *traits;
  int kind;  ///< 10 redft01 (e01), 11 redft10 (e10)
  int is, os, ivs, ovs;
};

// Whether a descriptor's fixed field accepts the actual value: 0 accepts
// anything, any other value only itself.
inline bool codelet_fixed_ok(int fixed, int actual) { return fixed == 0 || fixed == actual; }

// ----------------------------------------------------------- registration

// Each wraps one codelet into its solvers and registers them, in this
// order, under the planner's current registration name.  The complex ones
// are defined in dft/codelet.cpp, the real-data ones in rdft/codelet.cpp.
void dft_direct_codelet_register(planner *plnr, dft_direct_codelet codelet,
                                 const dft_direct_desc *desc);
// dft-dit, dft-ditbuf, then the hook when set.
void dft_twiddle_codelet_register(planner *plnr, dft_twiddle_codelet codelet,
                                  const dft_twiddle_desc *desc);
// dft-ditf.
void dft_ditf_codelet_register(planner *plnr, dft_ditf_codelet codelet,
                               const dft_twiddle_desc *desc);
// rdft-dit, rdft-ditbuf, then the hook when set (hf, hf2).
void hc2hc_dit_codelet_register(planner *plnr, rdft_twiddle_codelet codelet,
                                const rdft_twiddle_desc *desc);
// rdft-dif, rdft-difbuf, then the hook when set (hb).
void hc2hc_dif_codelet_register(planner *plnr, rdft_twiddle_codelet codelet,
                                const rdft_twiddle_desc *desc);
// rdft direct, then rdft2 direct.
void r2hc_codelet_register(planner *plnr, r2hc_direct_codelet codelet,
                           const r2hc_direct_desc *desc);
void hc2r_codelet_register(planner *plnr, hc2r_direct_codelet codelet,
                           const hc2r_direct_desc *desc);
// rdft direct.
void r2r_codelet_register(planner *plnr, r2r_direct_codelet codelet, const r2r_direct_desc *desc);

// Registration of the threaded Cooley-Tukey solvers: null until the threads
// interface sets them; called after a function's own solvers.
using dft_twiddle_hook = void (*)(planner *plnr, dft_twiddle_codelet codelet,
                                  const dft_twiddle_desc *desc);
using rdft_twiddle_hook = void (*)(planner *plnr, rdft_twiddle_codelet codelet,
                                   const rdft_twiddle_desc *desc);
extern dft_twiddle_hook dft_twiddle_codelet_hook;
extern rdft_twiddle_hook hc2hc_dit_codelet_hook;
extern rdft_twiddle_hook hc2hc_dif_codelet_hook;

}  // namespace VREK_NS

#endif
