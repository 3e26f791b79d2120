// The traits records of the real-data codelets and their common
// registration functions.
#include "rdft/codelet.h"

namespace VREK_NS {

// Each pair of records below shares one acceptance function and differs only in its kind, so a
// change to that function affects both kinds. The extern declarations in the header must stay
// visible here, since a namespace-scope const would otherwise have internal linkage and other
// files could not link to it.
const r2hc_direct_traits r2hc_traits = {traits_r2hc_ok, R2HC, 1};
const r2hc_direct_traits r2hcII_traits = {traits_r2hc_ok, R2HC01, 1};
const rdft_twiddle_traits hf_traits = {traits_twiddle_ok, R2HC, 1};
const rdft_twiddle_traits hb_traits = {traits_twiddle_ok, HC2R, 1};
const hc2r_direct_traits hc2r_traits = {traits_hc2r_ok, HC2R, 1};
const hc2r_direct_traits hc2rIII_traits = {traits_hc2r_ok, HC2R10, 1};
const r2r_direct_traits r2r_traits = {traits_r2r_ok, 1};

// The same codelet and descriptor serve two solvers, one for the one-array halfcomplex layout and
// one for split complex arrays.
void r2hc_codelet_register(planner *plnr, r2hc_direct_codelet codelet, const r2hc_direct_desc *desc) {
  solver_register(plnr, rdft_r2hc_direct_solver_create(codelet, desc));
  solver_register(plnr, rdft2_r2hc_direct_solver_create(codelet, desc));
}

void hc2r_codelet_register(planner *plnr, hc2r_direct_codelet codelet, const hc2r_direct_desc *desc) {
  solver_register(plnr, rdft_hc2r_direct_solver_create(codelet, desc));
  solver_register(plnr, rdft2_hc2r_direct_solver_create(codelet, desc));
}

void hc2hc_dit_codelet_register(planner *plnr, rdft_twiddle_codelet codelet, const rdft_twiddle_desc *desc) {
  solver_register(plnr, rdft_dit_solver_create(codelet, desc));
  solver_register(plnr, rdft_ditbuf_solver_create(codelet, desc));
  // The hook is optional: while it is null, the codelet gets just the two solvers above.
  if (hc2hc_dit_codelet_hook) hc2hc_dit_codelet_hook(plnr, codelet, desc);
}

void hc2hc_dif_codelet_register(planner *plnr, rdft_twiddle_codelet codelet, const rdft_twiddle_desc *desc) {
  solver_register(plnr, rdft_dif_solver_create(codelet, desc));
  solver_register(plnr, rdft_difbuf_solver_create(codelet, desc));
  // Tested separately from the dit hook, so setting one leaves the other direction unchanged.
  if (hc2hc_dif_codelet_hook) hc2hc_dif_codelet_hook(plnr, codelet, desc);
}

void r2r_codelet_register(planner *plnr, r2r_direct_codelet codelet, const r2r_direct_desc *desc) {
  solver_register(plnr, rdft_r2r_direct_solver_create(codelet, desc));
}

}  // namespace VREK_NS
