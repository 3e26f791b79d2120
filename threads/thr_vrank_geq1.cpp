// dft-thr-vrank>=1, rdft-thr-vrank>=1 and rdft2-thr-vrank>=1: a loop
// dimension of a complex, real-data or real-input problem cut into blocks
// that run at once, one per thread.
#include "dft/kind_desc.h"
#include "rdft/kind_desc.h"
#include "threads/thr_vrank_geq1-inl.h"

namespace VREK_NS {

void VREK_X(dft_thr_vrank_geq1_register)(planner *plnr) {
  thr_vrank_geq1_register<dft_kind_desc>(plnr);
}
void VREK_X(rdft_thr_vrank_geq1_register)(planner *plnr) {
  thr_vrank_geq1_register<rdft_kind_desc>(plnr);
}
void VREK_X(rdft2_thr_vrank_geq1_register)(planner *plnr) {
  thr_vrank_geq1_register<rdft2_kind_desc>(plnr);
}

}  // namespace VREK_NS
