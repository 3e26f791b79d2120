#include <gtest/gtest.h>

#include "api/api.h"

using namespace VREK_NS;

struct FlagCase {
  unsigned flags;
  uint32_t problem_flags;
  uint32_t planner_flags;
};

// Checked by hand against the rule tables.
const FlagCase kFlagCases[] = {
    {VREK_MEASURE, 0, 0x3d7},
    {VREK_PATIENT, 0, 0x50},
    {VREK_EXHAUSTIVE, 0, 0x40},
    {VREK_ESTIMATE, 0, 0x13f7},
    {VREK_EXHAUSTIVE | VREK_ESTIMATE, 0, 0x13e7},
    {VREK_DESTROY_INPUT | VREK_PRESERVE_INPUT, 0, 0x3d7},
    {VREK_DESTROY_INPUT | VREK_PATIENT, 0x1, 0x50},
    {VREK_NO_SIMD | VREK_CONSERVE_MEMORY | VREK_PATIENT, 0x6, 0x50},
    // The flags word of the estimate-cost checks: only ESTIMATE remains.
    {VREK_EXHAUSTIVE | VREK_ESTIMATE_COST | VREK_ALLOW_LARGE_GENERIC, 0, 0x1000},
    {VREK_PATIENT | VREK_NO_BUFFERING | VREK_INDIRECT_IN_PLACE_ONLY, 0, 0x78},
    // Every bit: PRESERVE wins, ESTIMATE cancels PATIENT, EXHAUSTIVE clears
    // the pruned pass; nothing outside the mapped bits appears.
    {0xffffffffu, 0x6, 0x13af},
};

TEST(FlagMapping, MatchesRuleTables) {
  for (const FlagCase &c : kFlagCases) {
    mapped_flags m = map_flags(c.flags);
    EXPECT_EQ(m.problem_flags, c.problem_flags) << std::hex << c.flags;
    EXPECT_EQ(m.planner_flags, c.planner_flags) << std::hex << c.flags;
  }
}

TEST(FlagMapping, NeverProducesPlannerOnlyBits) {
  // PRUNE_POOR, LOOKUP_ONLY and KEEP belong to the planner alone.
  for (unsigned bit = 0; bit < 32; ++bit)
    for (unsigned base : {0u, unsigned(VREK_PATIENT), unsigned(VREK_ESTIMATE)})
      EXPECT_EQ(map_flags(base | (1u << bit)).planner_flags & 0x4c00u, 0u) << bit;
}
