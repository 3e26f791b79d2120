// The scalar traits tests and records, the complex Cooley-Tukey hook and
// the registration functions of the complex codelets.
#include "dft/codelet.h"

namespace VREK_NS {

// A descriptor with is = 2 and os = 0 takes problems of input stride 2 and any output stride.
bool traits_n1_ok(const dft_direct_desc *d, const real *, const real *, const real *, const real *,
                  int is, int os, int, int ivs, int ovs, const planner *) {
  return codelet_fixed_ok(d->is, is) && codelet_fixed_ok(d->os, os) &&
         codelet_fixed_ok(d->ivs, ivs) && codelet_fixed_ok(d->ovs, ovs);
}

bool traits_twiddle_ok(const dft_twiddle_desc *d, const real *, const real *, int ios, int vs, int,
                       int dist, const planner *) {
  return codelet_fixed_ok(d->ios, ios) && codelet_fixed_ok(d->vs, vs) &&
         codelet_fixed_ok(d->dist, dist);
}

// The 1 is the number of columns or vectors one kernel step handles; the plans divide their loop
// counts by it when they add up operations.
const dft_direct_traits n1_traits = {traits_n1_ok, 1};
const dft_twiddle_traits twiddle_traits = {traits_twiddle_ok, 1};

dft_twiddle_hook dft_twiddle_codelet_hook = nullptr;

void dft_direct_codelet_register(planner *plnr, dft_direct_codelet codelet,
                                 const dft_direct_desc *desc) {
  solver_register(plnr, dft_direct_solver_create(codelet, desc));
}

void dft_twiddle_codelet_register(planner *plnr, dft_twiddle_codelet codelet,
                                  const dft_twiddle_desc *desc) {
  // Both solvers share the codelet and descriptor, so desc must outlive the planner's use of
  // either.
  solver_register(plnr, dft_dit_solver_create(codelet, desc));
  solver_register(plnr, dft_ditbuf_solver_create(codelet, desc));
  // The hook is null until something sets it, and codelets registered before that get the two
  // solvers above and nothing more.
  if (dft_twiddle_codelet_hook) dft_twiddle_codelet_hook(plnr, codelet, desc);
}

void dft_ditf_codelet_register(planner *plnr, dft_ditf_codelet codelet,
                               const dft_twiddle_desc *desc) {
  solver_register(plnr, dft_ditf_solver_create(codelet, desc));
}

}  // namespace VREK_NS
