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
    {0x10, 0, 0x1, 0x1},       // PRESERVE_INPUT clears DESTROY_INPUT
    {0x8, 0, 0x20, 0},         // EXHAUSTIVE implies PATIENT
    {0x40, 0, 0x20, 0x20},     // ESTIMATE cancels PATIENT
    {0x40, 0, 0x1080, 0},      // ESTIMATE: ESTIMATE_COST, INDIRECT_IN_PLACE_ONLY
    {0x20, 0x20, 0x1c700, 0},  // not PATIENT: the six restricting bits
};

const flag_rule problem_rules[] = {
    {0x1, 0, 0x1, 0},            {0x1, 0x1, 0x1, 0x1},              // DESTROY_INPUT
    {0x20000, 0, 0x2, 0},        {0x20000, 0x20000, 0x2, 0x2},      // NO_SIMD
    {0x4, 0, 0x4, 0},            {0x4, 0x4, 0x4, 0x4},              // CONSERVE_MEMORY
};

const flag_rule planner_rules[] = {
    {0x8, 0, 0x10, 0x10},        {0x8, 0x8, 0x10, 0},               // PRUNED_FIRST_PASS
    {0x80, 0, 0x1000, 0},        {0x80, 0x80, 0x1000, 0x1000},      // ESTIMATE
    {0x100, 0, 0x1, 0},          {0x100, 0x100, 0x1, 0x1},          // TRUST_COST
    {0x200, 0, 0x2, 0},          {0x200, 0x200, 0x2, 0x2},          // NO_DFT_VIA_R2HC
    {0x400, 0, 0x4, 0},          {0x400, 0x400, 0x4, 0x4},          // PRUNE_UNTHREADED
    {0x800, 0, 0x8, 0},          {0x800, 0x800, 0x8, 0x8},          // NO_BUFFERING
    {0x1000, 0, 0x20, 0},        {0x1000, 0x1000, 0x20, 0x20},      // INDIRECT_IN_PLACE_ONLY
    {0x2000, 0, 0x40, 0x40},     {0x2000, 0x2000, 0x40, 0},         // NO_LARGE_GENERIC
    {0x4000, 0, 0x80, 0},        {0x4000, 0x4000, 0x80, 0x80},      // FIRST_SPLIT_ONLY
    {0x8000, 0, 0x100, 0},       {0x8000, 0x8000, 0x100, 0x100},    // FIRST_VECTOR_DIM_ONLY
    {0x10000, 0, 0x200, 0},      {0x10000, 0x10000, 0x200, 0x200},  // CT_NO_VECTOR_LOOP
};

}  // namespace

mapped_flags map_flags(unsigned public_flags) {
  uint32_t f = public_flags;
  for (const flag_rule &r : public_rules)
    if ((f & r.flag_mask) != r.flag_value) f = (f | r.op_mask) ^ r.op_value;
  return {apply_rules(problem_rules, f, 0),
          apply_rules(planner_rules, f, 0) & 0xffffu};
}

void planner_map_flags(planner *plnr, unsigned public_flags) {
  mapped_flags m = map_flags(public_flags);
  plnr->problem_flags = m.problem_flags;
  plnr->planner_flags = static_cast<uint16_t>(m.planner_flags);
}

}  // namespace VREK_NS
