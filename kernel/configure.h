// The codelets by registration name (vrek_codelet_NAME), family by family
// in the order of the codelet tables, and their registration functions.
// Registration order is search order and tie-break order, and
// (registration name, index) is what wisdom stores, so the lists never
// reorder.  The solver tables and the functions that run them belong to
// the kinds (dft/, rdft/, reodft/, threads/); the standard configuration of
// a planner is the public interface's (api/).
#ifndef VREK_KERNEL_CONFIGURE_H
#define VREK_KERNEL_CONFIGURE_H

#include "kernel/kernel.h"

// Codelet families by registration name (vrek_codelet_NAME), in table order.
#define VREK_DFT_CODELETS(F)                                                    \
  F(n1_2) F(n1_3) F(n1_4) F(n1_5) F(n1_6) F(n1_7) F(n1_8) F(n1_9) F(n1_10)     \
  F(n1_11) F(n1_12) F(n1_13) F(n1_14) F(n1_15) F(n1_16)                        \
  F(m1_16) F(m1_32) F(m1_64)                                                   \
  F(t1_2) F(t1_3) F(t1_4) F(t1_5) F(t1_6) F(t1_7) F(t1_8) F(t1_9) F(t1_10)     \
  F(t1_12) F(t1_15) F(t1_16) F(t1_32) F(t1_64)                                 \
  F(t2_4) F(t2_8) F(t2_16) F(t2_32) F(t2_64)
#define VREK_DFT_Q1_CODELETS(F) F(q1_2) F(q1_4) F(q1_8) F(q1_3) F(q1_5) F(q1_6)
#define VREK_DFT_SIMD_CODELETS(F)                                               \
  F(n1fv_2) F(n1fv_3) F(n1fv_4) F(n1fv_5) F(n1fv_6) F(n1fv_7) F(n1fv_8)        \
  F(n1fv_9) F(n1fv_10) F(n1fv_11) F(n1fv_12) F(n1fv_13) F(n1fv_14)             \
  F(n1fv_15) F(n1fv_16)                                                        \
  F(n1bv_2) F(n1bv_3) F(n1bv_4) F(n1bv_5) F(n1bv_6) F(n1bv_7) F(n1bv_8)        \
  F(n1bv_9) F(n1bv_10) F(n1bv_11) F(n1bv_12) F(n1bv_13) F(n1bv_14)             \
  F(n1bv_15) F(n1bv_16)                                                        \
  F(n2fv_2) F(n2fv_3) F(n2fv_4) F(n2fv_5) F(n2fv_6) F(n2fv_7) F(n2fv_8)        \
  F(n2fv_9) F(n2fv_10) F(n2fv_11) F(n2fv_12) F(n2fv_13) F(n2fv_14)             \
  F(n2fv_15) F(n2fv_16)                                                        \
  F(n2bv_2) F(n2bv_3) F(n2bv_4) F(n2bv_5) F(n2bv_6) F(n2bv_7) F(n2bv_8)        \
  F(n2bv_9) F(n2bv_10) F(n2bv_11) F(n2bv_12) F(n2bv_13) F(n2bv_14)             \
  F(n2bv_15) F(n2bv_16)                                                        \
  F(m1fv_16) F(m1fv_32) F(m1fv_64) F(m1bv_16) F(m1bv_32) F(m1bv_64)            \
  F(m2fv_16) F(m2fv_32) F(m2fv_64) F(m2bv_16) F(m2bv_32) F(m2bv_64)            \
  F(t1fv_2) F(t1fv_3) F(t1fv_4) F(t1fv_5) F(t1fv_6) F(t1fv_7) F(t1fv_8)        \
  F(t1fv_9) F(t1fv_10) F(t1fv_12) F(t1fv_15) F(t1fv_16) F(t1fv_32)             \
  F(t1fv_64)                                                                   \
  F(t1bv_2) F(t1bv_3) F(t1bv_4) F(t1bv_5) F(t1bv_6) F(t1bv_7) F(t1bv_8)        \
  F(t1bv_9) F(t1bv_10) F(t1bv_12) F(t1bv_15) F(t1bv_16) F(t1bv_32)             \
  F(t1bv_64)                                                                   \
  F(q1fv_2) F(q1fv_4) F(q1fv_8) F(q1bv_2) F(q1bv_4) F(q1bv_8)
#define VREK_RDFT_R2HC_CODELETS(F)                                              \
  F(r2hc_2) F(r2hc_3) F(r2hc_4) F(r2hc_5) F(r2hc_6) F(r2hc_7) F(r2hc_8)        \
  F(r2hc_9) F(r2hc_10) F(r2hc_11) F(r2hc_12) F(r2hc_13) F(r2hc_14)             \
  F(r2hc_15) F(r2hc_16) F(r2hc_32)                                             \
  F(mr2hc_32) F(mr2hc_64) F(mr2hc_128)                                         \
  F(hf_2) F(hf_3) F(hf_4) F(hf_5) F(hf_6) F(hf_7) F(hf_8) F(hf_9) F(hf_10)     \
  F(hf_12) F(hf_15) F(hf_16) F(hf_32) F(hf_64)                                 \
  F(hf2_4) F(hf2_8) F(hf2_16) F(hf2_32) F(hf2_64)                              \
  F(r2hcII_2) F(r2hcII_3) F(r2hcII_4) F(r2hcII_5) F(r2hcII_6) F(r2hcII_7)      \
  F(r2hcII_8) F(r2hcII_9) F(r2hcII_10) F(r2hcII_12) F(r2hcII_15)               \
  F(r2hcII_16) F(r2hcII_32)                                                    \
  F(mr2hcII_32) F(mr2hcII_64)
#define VREK_RDFT_HC2R_CODELETS(F)                                              \
  F(hc2r_3) F(hc2r_4) F(hc2r_5) F(hc2r_6) F(hc2r_7) F(hc2r_8) F(hc2r_9)        \
  F(hc2r_10) F(hc2r_11) F(hc2r_12) F(hc2r_13) F(hc2r_14) F(hc2r_15)            \
  F(hc2r_16) F(hc2r_32)                                                        \
  F(mhc2r_32) F(mhc2r_64) F(mhc2r_128)                                         \
  F(hb_2) F(hb_3) F(hb_4) F(hb_5) F(hb_6) F(hb_7) F(hb_8) F(hb_9) F(hb_10)     \
  F(hb_12) F(hb_15) F(hb_16) F(hb_32) F(hb_64)                                 \
  F(hc2rIII_2) F(hc2rIII_3) F(hc2rIII_4) F(hc2rIII_5) F(hc2rIII_6)             \
  F(hc2rIII_7) F(hc2rIII_8) F(hc2rIII_9) F(hc2rIII_10) F(hc2rIII_12)           \
  F(hc2rIII_15) F(hc2rIII_16) F(hc2rIII_32)                                    \
  F(mhc2rIII_32) F(mhc2rIII_64)
#define VREK_RDFT_R2R_CODELETS(F) F(e01_8) F(e10_8)

// A table row for a codelet's registration function.
#define VREK_CODELET_ENTRY(name) VREK_SOLVER_TABLE_ENTRY(VREK_X(codelet_##name)),

namespace VREK_NS {

#define VREK_DECLARE_CODELET(name) void VREK_X(codelet_##name)(planner * plnr);
VREK_DFT_CODELETS(VREK_DECLARE_CODELET)
VREK_DFT_Q1_CODELETS(VREK_DECLARE_CODELET)
#if VREK_SIMD
VREK_DFT_SIMD_CODELETS(VREK_DECLARE_CODELET)
#endif
VREK_RDFT_R2HC_CODELETS(VREK_DECLARE_CODELET)
VREK_RDFT_HC2R_CODELETS(VREK_DECLARE_CODELET)
VREK_RDFT_R2R_CODELETS(VREK_DECLARE_CODELET)
#undef VREK_DECLARE_CODELET

}  // namespace VREK_NS

#endif
