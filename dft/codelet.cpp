// The scalar traits tests and records, the codelet hooks and the common
// registration functions of the complex codelets.
#include "dft/codelet.h"

namespace VREK_NS {

namespace {
// A fixed field of 0 accepts anything; any other value only itself.
inline bool fixed_ok(int fixed, int actual) { return fixed == 0 || fixed == actual; }
}  // namespace

int traits_n1_ok(const dft_direct_desc *d, const real *, const real *, const real *, const real *, int is,
                 int os, int, int ivs, int ovs, const planner *) {
  // All four strides must pass: a descriptor with is = 2 and the other fields 0 takes is = 2 with
  // any os, ivs and ovs, but refuses is = 4. Since 0 means any, a descriptor cannot demand a
  // stride of exactly 0.
  return fixed_ok(d->is, is) && fixed_ok(d->os, os) && fixed_ok(d->ivs, ivs) && fixed_ok(d->ovs, ovs);
}

int traits_twiddle_ok(const dft_twiddle_desc *d, const real *, const real *, int ios, int vs, int, int dist,
                      const planner *) {
  return fixed_ok(d->ios, ios) && fixed_ok(d->vs, vs) && fixed_ok(d->dist, dist);
}

// The two descriptor structs are unrelated types, so the same test is needed as a second overload.
int traits_twiddle_ok(const rdft_twiddle_desc *d, const real *, const real *, int ios, int vs, int, int dist,
                      const planner *) {
  return fixed_ok(d->ios, ios) && fixed_ok(d->vs, vs) && fixed_ok(d->dist, dist);
}

int traits_r2hc_ok(const r2hc_direct_desc *d, const real *, const real *, const real *, int is, int ros,
                   int ios, int, int ivs, int ovs) {
  // Real and imaginary outputs have separate strides, so ros and ios are matched independently.
  return fixed_ok(d->is, is) && fixed_ok(d->ros, ros) && fixed_ok(d->ios, ios) && fixed_ok(d->ivs, ivs) &&
         fixed_ok(d->ovs, ovs);
}

int traits_hc2r_ok(const hc2r_direct_desc *d, const real *, const real *, const real *, int ris, int iis,
                   int os, int, int ivs, int ovs) {
  return fixed_ok(d->ris, ris) && fixed_ok(d->iis, iis) && fixed_ok(d->os, os) && fixed_ok(d->ivs, ivs) &&
         fixed_ok(d->ovs, ovs);
}

int traits_r2r_ok(const r2r_direct_desc *d, const real *, const real *, int is, int os, int, int ivs,
                  int ovs) {
  return fixed_ok(d->is, is) && fixed_ok(d->os, os) && fixed_ok(d->ivs, ivs) && fixed_ok(d->ovs, ovs);
}

const dft_direct_traits n1_traits = {traits_n1_ok, 1};
// The name is overloaded; the type of the test field selects the dft_twiddle_desc version here.
const dft_twiddle_traits twiddle_traits = {traits_twiddle_ok, 1};

// These constant initializers take effect before any dynamic initialization, so a hook set by a
// static constructor is not reset to null afterwards.
dft_twiddle_hook dft_twiddle_codelet_hook = nullptr;
rdft_twiddle_hook hc2hc_dit_codelet_hook = nullptr;
rdft_twiddle_hook hc2hc_dif_codelet_hook = nullptr;

void dft_direct_codelet_register(planner *plnr, dft_direct_codelet codelet, const dft_direct_desc *desc) {
  solver_register(plnr, dft_direct_solver_create(codelet, desc));
}

// The hook is read on each call, so setting it later adds nothing for codelets already registered.
// One codelet yields two solvers here, plus whatever the hook registers.
void dft_twiddle_codelet_register(planner *plnr, dft_twiddle_codelet codelet, const dft_twiddle_desc *desc) {
  solver_register(plnr, dft_dit_solver_create(codelet, desc));
  solver_register(plnr, dft_ditbuf_solver_create(codelet, desc));
  if (dft_twiddle_codelet_hook) dft_twiddle_codelet_hook(plnr, codelet, desc);
}

void dft_ditf_codelet_register(planner *plnr, dft_ditf_codelet codelet, const dft_twiddle_desc *desc) {
  solver_register(plnr, dft_ditf_solver_create(codelet, desc));
}

}  // namespace VREK_NS
