// The scalar traits tests and records of the real-data codelets, the
// halfcomplex Cooley-Tukey hooks and the registration functions.
#include "rdft/codelet.h"

namespace VREK_NS {

// A zero field leaves its argument free: with vs = 2 and ios = dist = 0 in the descriptor, a call
// with vs 2 passes whatever ios and dist are, and one with vs 1 fails.
bool traits_twiddle_ok(const rdft_twiddle_desc *d, const real *, const real *, int ios, int vs, int,
                       int dist, const planner *) {
  return codelet_fixed_ok(d->ios, ios) && codelet_fixed_ok(d->vs, vs) &&
         codelet_fixed_ok(d->dist, dist);
}

// The two output strides are compared one by one, sign included. The rdft solver passes os and
// -os, the rdft2 solver os twice, so a descriptor fixing ros = 1 and ios = 1 can match an rdft2
// problem but no rdft problem.
bool traits_r2hc_ok(const r2hc_direct_desc *d, const real *, const real *, const real *, int is,
                    int ros, int ios, int, int ivs, int ovs) {
  return codelet_fixed_ok(d->is, is) && codelet_fixed_ok(d->ros, ros) &&
         codelet_fixed_ok(d->ios, ios) && codelet_fixed_ok(d->ivs, ivs) &&
         codelet_fixed_ok(d->ovs, ovs);
}

bool traits_hc2r_ok(const hc2r_direct_desc *d, const real *, const real *, const real *, int ris,
                    int iis, int os, int, int ivs, int ovs) {
  return codelet_fixed_ok(d->ris, ris) && codelet_fixed_ok(d->iis, iis) &&
         codelet_fixed_ok(d->os, os) && codelet_fixed_ok(d->ivs, ivs) &&
         codelet_fixed_ok(d->ovs, ovs);
}

bool traits_r2r_ok(const r2r_direct_desc *d, const real *, const real *, int is, int os, int,
                   int ivs, int ovs) {
  return codelet_fixed_ok(d->is, is) && codelet_fixed_ok(d->os, os) &&
         codelet_fixed_ok(d->ivs, ivs) && codelet_fixed_ok(d->ovs, ovs);
}

const r2hc_direct_traits r2hc_traits = {traits_r2hc_ok, R2HC, 1};
const r2hc_direct_traits r2hcII_traits = {traits_r2hc_ok, R2HC01, 1};
const rdft_twiddle_traits hf_traits = {traits_twiddle_ok, R2HC, 1};
const rdft_twiddle_traits hb_traits = {traits_twiddle_ok, HC2R, 1};
const hc2r_direct_traits hc2r_traits = {traits_hc2r_ok, HC2R, 1};
const hc2r_direct_traits hc2rIII_traits = {traits_hc2r_ok, HC2R10, 1};
const r2r_direct_traits r2r_traits = {traits_r2r_ok, 1};

// Null means no extra solvers. A hook has to be set before the codelets are registered, since
// registration reads it once for each codelet.
rdft_twiddle_hook hc2hc_dit_codelet_hook = nullptr;
rdft_twiddle_hook hc2hc_dif_codelet_hook = nullptr;

// One codelet yields two solvers, and their order decides the index by which wisdom names them. A
// descriptor of kind R2HC01 gets an rdft2 solver as well, which turns down every problem, as no
// rdft2 problem has that kind.
void r2hc_codelet_register(planner *plnr, r2hc_direct_codelet codelet,
                           const r2hc_direct_desc *desc) {
  solver_register(plnr, rdft_r2hc_direct_solver_create(codelet, desc));
  solver_register(plnr, rdft2_r2hc_direct_solver_create(codelet, desc));
}

void hc2r_codelet_register(planner *plnr, hc2r_direct_codelet codelet,
                           const hc2r_direct_desc *desc) {
  solver_register(plnr, rdft_hc2r_direct_solver_create(codelet, desc));
  solver_register(plnr, rdft2_hc2r_direct_solver_create(codelet, desc));
}

void hc2hc_dit_codelet_register(planner *plnr, rdft_twiddle_codelet codelet,
                                const rdft_twiddle_desc *desc) {
  solver_register(plnr, rdft_dit_solver_create(codelet, desc));
  solver_register(plnr, rdft_ditbuf_solver_create(codelet, desc));
  // The hook comes last, so that whatever it registers leaves the indices of the two solvers above
  // unchanged.
  if (hc2hc_dit_codelet_hook) hc2hc_dit_codelet_hook(plnr, codelet, desc);
}

void hc2hc_dif_codelet_register(planner *plnr, rdft_twiddle_codelet codelet,
                                const rdft_twiddle_desc *desc) {
  solver_register(plnr, rdft_dif_solver_create(codelet, desc));
  solver_register(plnr, rdft_difbuf_solver_create(codelet, desc));
  if (hc2hc_dif_codelet_hook) hc2hc_dif_codelet_hook(plnr, codelet, desc);
}

// A single solver: rdft2 problems are r2hc or hc2r, so a real-to-real kind has no split-array
// counterpart.
void r2r_codelet_register(planner *plnr, r2r_direct_codelet codelet, const r2r_direct_desc *desc) {
  solver_register(plnr, rdft_r2r_direct_solver_create(codelet, desc));
}

}  // namespace VREK_NS
