// Public flags to problem and planner flags: three constant rule tables, the
// first rewriting the public word itself (implications and cancellations),
// the other two building the problem and planner words from it, and a
// planner set to the words of a public flag word.
#include "api/api.h"
#include "kernel/planner.h"

namespace VREK_NS {
namespace {

template <std::size_t N>
uint32_t apply_rules(const flag_rule (&rules)[N], uint32_t f, uint32_t t) {
  for (const flag_rule &r : rules)
    if ((f & r.flag_mask) != r.flag_value) t = (t | r.op_mask) ^ r.op_value;
  return t;
}

// The rules of the public word, each seeing the result of the ones before.
const flag_rule public_rules[] = {
    // PRESERVE_INPUT clears DESTROY_INPUT
    {VREK_PRESERVE_INPUT, 0, VREK_DESTROY_INPUT, VREK_DESTROY_INPUT},
    // EXHAUSTIVE implies PATIENT
    {VREK_EXHAUSTIVE, 0, VREK_PATIENT, 0},
    // ESTIMATE cancels PATIENT
    {VREK_ESTIMATE, 0, VREK_PATIENT, VREK_PATIENT},
    // ESTIMATE implies ESTIMATE_COST and INDIRECT_IN_PLACE_ONLY
    {VREK_ESTIMATE, 0, VREK_ESTIMATE_COST | VREK_INDIRECT_IN_PLACE_ONLY, 0},
    // not PATIENT: the six restricting bits
    {VREK_PATIENT, VREK_PATIENT,
     VREK_TRUST_COST | VREK_NO_DFT_VIA_R2HC | VREK_PRUNE_UNTHREADED | VREK_FIRST_SPLIT_ONLY |
         VREK_FIRST_VECTOR_DIM_ONLY | VREK_CT_NO_VECTOR_LOOP,
     0},
};

// Two rules per target bit: VREK_SET_IF sets it when the public bit is set
// and clears it when that is clear; VREK_CLEAR_IF does the opposite.
#define VREK_SET_IF(pub, bit) \
  {pub, 0, bit, 0}, { pub, pub, bit, bit }
#define VREK_CLEAR_IF(pub, bit) \
  {pub, 0, bit, bit}, { pub, pub, bit, 0 }

const flag_rule problem_rules[] = {
    VREK_SET_IF(VREK_DESTROY_INPUT, DESTROY_INPUT),
    VREK_SET_IF(VREK_NO_SIMD, NO_SIMD),
    VREK_SET_IF(VREK_CONSERVE_MEMORY, CONSERVE_MEMORY),
};

const flag_rule planner_rules[] = {
    VREK_CLEAR_IF(VREK_EXHAUSTIVE, PRUNED_FIRST_PASS),
    VREK_SET_IF(VREK_ESTIMATE_COST, ESTIMATE),
    VREK_SET_IF(VREK_TRUST_COST, TRUST_COST),
    VREK_SET_IF(VREK_NO_DFT_VIA_R2HC, NO_DFT_VIA_R2HC),
    VREK_SET_IF(VREK_PRUNE_UNTHREADED, PRUNE_UNTHREADED),
    VREK_SET_IF(VREK_NO_BUFFERING, NO_BUFFERING),
    VREK_SET_IF(VREK_INDIRECT_IN_PLACE_ONLY, INDIRECT_IN_PLACE_ONLY),
    VREK_CLEAR_IF(VREK_ALLOW_LARGE_GENERIC, NO_LARGE_GENERIC),
    VREK_SET_IF(VREK_FIRST_SPLIT_ONLY, FIRST_SPLIT_ONLY),
    VREK_SET_IF(VREK_FIRST_VECTOR_DIM_ONLY, FIRST_VECTOR_DIM_ONLY),
    VREK_SET_IF(VREK_CT_NO_VECTOR_LOOP, CT_NO_VECTOR_LOOP),
};

#undef VREK_SET_IF
#undef VREK_CLEAR_IF

}  // namespace

mapped_flags map_flags(unsigned public_flags) {
  uint32_t f = public_flags;
  for (const flag_rule &r : public_rules)
    if ((f & r.flag_mask) != r.flag_value) f = (f | r.op_mask) ^ r.op_value;
  return {apply_rules(problem_rules, f, 0), apply_rules(planner_rules, f, 0) & 0xffffu};
}

void planner_map_flags(planner *plnr, unsigned public_flags) {
  mapped_flags m = map_flags(public_flags);
  plnr->problem_flags = m.problem_flags;
  plnr->planner_flags = static_cast<uint16_t>(m.planner_flags);
}

}  // namespace VREK_NS
