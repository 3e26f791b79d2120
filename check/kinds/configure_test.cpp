// The standard configuration registers its solvers in the fixed order that
// search ties and wisdom depend on: every (registration name, index) pair
// of a freshly configured planner must be the full list below with only
// the families not built yet left out.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "api/api.h"
#include "kernel/configure.h"
#include "kernel/planner.h"
#include "threads/threads.h"

using namespace VREK_NS;

namespace {

using reg_list = std::vector<std::pair<std::string, int>>;

// name -> number of solvers it registers; the threads hooks add one to each
// twiddle codelet.
std::vector<std::pair<std::string, int>> full_configuration(bool hooks = false) {
  std::vector<std::pair<std::string, int>> v;
  auto add = [&](const char *name, int count) { v.emplace_back(name, count); };
  // Twiddle codelets register a plain and a buffered solver.
  auto codelet = [&](const std::string &name) {
    static const char *const twiddle[] = {"t1_", "t2_", "t1fv_", "t1bv_", "hf_", "hf2_", "hb_"};
    int count = 1;
    for (const char *t : twiddle)
      if (name.compare(0, std::char_traits<char>::length(t), t) == 0) count = hooks ? 3 : 2;
    // Real-data direct codelets register an rdft and an rdft2 solver.
    static const char *const real_direct[] = {"r2hc", "mr2hc", "hc2r", "mhc2r"};
    for (const char *t : real_direct)
      if (name.compare(0, std::char_traits<char>::length(t), t) == 0) count = 2;
    v.emplace_back(std::string(VREK_XSTR(codelet_)) + name, count);
  };
#define VREK_ADD_CODELET(name) codelet(#name);
  add(VREK_XSTR(dft_indirect_register), 2);
  add(VREK_XSTR(dft_rank0_register), 5);
  add(VREK_XSTR(dft_rank_geq2_register), 3);
  add(VREK_XSTR(dft_vrank_geq1_register), 2);
  add(VREK_XSTR(dft_vrank2_transpose_register), 1);
  add(VREK_XSTR(dft_vrank3_transpose_register), 1);
  add(VREK_XSTR(dft_buffered_register), 1);
  add(VREK_XSTR(dft_generic_register), 1);
  add(VREK_XSTR(dft_rader_register), 2);
  add(VREK_XSTR(dft_nop_register), 1);
  VREK_DFT_CODELETS(VREK_ADD_CODELET)
  VREK_DFT_Q1_CODELETS(VREK_ADD_CODELET)
#if VREK_SIMD
  VREK_DFT_SIMD_CODELETS(VREK_ADD_CODELET)
#endif
  add(VREK_XSTR(rdft_indirect_register), 2);
  add(VREK_XSTR(rdft_rank0_register), 3);
  add(VREK_XSTR(rdft_vrank_geq1_register), 2);
  add(VREK_XSTR(rdft_nop_register), 1);
  add(VREK_XSTR(rdft_buffered_register), 1);
  add(VREK_XSTR(rdft_rader_hc2hc_register), 2);
  add(VREK_XSTR(rdft_generic_register), 2);
  add(VREK_XSTR(rdft_rank_geq2_register), 3);
  add(VREK_XSTR(dft_r2hc_register), 1);
  add(VREK_XSTR(rdft_dht_register), 1);
  add(VREK_XSTR(dht_r2hc_register), 1);
  add(VREK_XSTR(dht_rader_register), 1);
  add(VREK_XSTR(rdft2_vrank_geq1_register), 2);
  add(VREK_XSTR(rdft2_nop_register), 1);
  add(VREK_XSTR(rdft2_rank0_register), 1);
  add(VREK_XSTR(rdft2_buffered_register), 1);
  add(VREK_XSTR(rdft2_rank_geq2_register), 3);
  add(VREK_XSTR(rdft2_radix2_register), 4);
  VREK_RDFT_R2HC_CODELETS(VREK_ADD_CODELET)
  VREK_RDFT_HC2R_CODELETS(VREK_ADD_CODELET)
  VREK_RDFT_R2R_CODELETS(VREK_ADD_CODELET)
  add(VREK_XSTR(redft00e_r2hc_pad_register), 1);
  add(VREK_XSTR(rodft00e_r2hc_pad_register), 1);
  add(VREK_XSTR(reodft010e_r2hc_register), 1);
  add(VREK_XSTR(reodft11e_radix2_r2hc_register), 1);
  add(VREK_XSTR(reodft11e_r2hc_odd_register), 1);
#undef VREK_ADD_CODELET
  return v;
}

TEST(ConfigurationList, HasTheKnownCounts) {
  int total = 0, hooked = 0;
  for (const auto &e : full_configuration()) total += e.second;
  for (const auto &e : full_configuration(true)) hooked += e.second;
  EXPECT_EQ(total, VREK_SIMD ? 454 : 320);
  EXPECT_EQ(hooked - total, VREK_SIMD ? 80 : 52);
}

class Configuration : public ::testing::TestWithParam<bool> {};

TEST_P(Configuration, RegistersTheFullListInOrderLessWhatIsNotBuilt) {
  const bool hooks = GetParam();
  if (hooks) threads_hooks_set();
  planner *plnr = planner_create();
  planner_configure(plnr);
  threads_hooks_clear();
  reg_list got;
  std::map<std::string, int> present;
  for (unsigned i = 0; i < plnr->nsolvers; ++i) {
    const solver_registration &r = plnr->registry[i];
    ASSERT_NE(r.reg_nam, nullptr);
    EXPECT_EQ(r.nam_hash, string_hash(r.reg_nam));
    got.emplace_back(r.reg_nam, r.reg_id);
    ++present[r.reg_nam];
  }
  reg_list want;
  for (const auto &e : full_configuration(hooks))
    if (present.count(e.first))
      for (int id = 0; id < e.second; ++id) want.emplace_back(e.first, id);
  EXPECT_EQ(got, want);
  EXPECT_EQ(plnr->cur_reg_nam, nullptr);
  planner_destroy(plnr);
}

INSTANTIATE_TEST_SUITE_P(Hooks, Configuration, ::testing::Bool(),
                         [](const auto &i) { return i.param ? "set" : "clear"; });

}  // namespace
