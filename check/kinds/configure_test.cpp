// The standard configuration registers its solvers in the fixed order that
// search ties and wisdom depend on: every (registration name, index) pair
// of a freshly configured planner must be the full list below with only
// the families not built yet left out.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "api/api.h"
#include "codelet_tables.h"
#include "kernel/planner.h"
#include "threads/threads.h"

using namespace VREK_NS;

namespace {

using reg_list = std::vector<std::pair<std::string, int>>;

// The codelets of each codelet table, in table order: every name the
// tables will hold once all families are built (251 in all).  A table of
// the build holds these with the families not built yet left out.
const char *const kDftCodelets[] = {
    "n1_2", "n1_3", "n1_4", "n1_5", "n1_6", "n1_7", "n1_8", "n1_9", "n1_10", "n1_11", "n1_12", "n1_13",
    "n1_14", "n1_15", "n1_16", "m1_16", "m1_32", "m1_64", "t1_2", "t1_3", "t1_4", "t1_5", "t1_6", "t1_7",
    "t1_8", "t1_9", "t1_10", "t1_12", "t1_15", "t1_16", "t1_32", "t1_64", "t2_4", "t2_8", "t2_16", "t2_32",
    "t2_64",
};
const char *const kDftQ1Codelets[] = {
    "q1_2", "q1_4", "q1_8", "q1_3", "q1_5", "q1_6",
};
const char *const kDftSimdCodelets[] = {
    "n1fv_2", "n1fv_3", "n1fv_4", "n1fv_5", "n1fv_6", "n1fv_7", "n1fv_8", "n1fv_9", "n1fv_10", "n1fv_11",
    "n1fv_12", "n1fv_13", "n1fv_14", "n1fv_15", "n1fv_16", "n1bv_2", "n1bv_3", "n1bv_4", "n1bv_5", "n1bv_6",
    "n1bv_7", "n1bv_8", "n1bv_9", "n1bv_10", "n1bv_11", "n1bv_12", "n1bv_13", "n1bv_14", "n1bv_15", "n1bv_16",
    "n2fv_2", "n2fv_3", "n2fv_4", "n2fv_5", "n2fv_6", "n2fv_7", "n2fv_8", "n2fv_9", "n2fv_10", "n2fv_11",
    "n2fv_12", "n2fv_13", "n2fv_14", "n2fv_15", "n2fv_16", "n2bv_2", "n2bv_3", "n2bv_4", "n2bv_5", "n2bv_6",
    "n2bv_7", "n2bv_8", "n2bv_9", "n2bv_10", "n2bv_11", "n2bv_12", "n2bv_13", "n2bv_14", "n2bv_15", "n2bv_16",
    "m1fv_16", "m1fv_32", "m1fv_64", "m1bv_16", "m1bv_32", "m1bv_64", "m2fv_16", "m2fv_32", "m2fv_64",
    "m2bv_16", "m2bv_32", "m2bv_64", "t1fv_2", "t1fv_3", "t1fv_4", "t1fv_5", "t1fv_6", "t1fv_7", "t1fv_8",
    "t1fv_9", "t1fv_10", "t1fv_12", "t1fv_15", "t1fv_16", "t1fv_32", "t1fv_64", "t1bv_2", "t1bv_3", "t1bv_4",
    "t1bv_5", "t1bv_6", "t1bv_7", "t1bv_8", "t1bv_9", "t1bv_10", "t1bv_12", "t1bv_15", "t1bv_16", "t1bv_32",
    "t1bv_64", "q1fv_2", "q1fv_4", "q1fv_8", "q1bv_2", "q1bv_4", "q1bv_8",
};
const char *const kRdftR2hcCodelets[] = {
    "r2hc_2", "r2hc_3", "r2hc_4", "r2hc_5", "r2hc_6", "r2hc_7", "r2hc_8", "r2hc_9", "r2hc_10", "r2hc_11",
    "r2hc_12", "r2hc_13", "r2hc_14", "r2hc_15", "r2hc_16", "r2hc_32", "mr2hc_32", "mr2hc_64", "mr2hc_128",
    "hf_2", "hf_3", "hf_4", "hf_5", "hf_6", "hf_7", "hf_8", "hf_9", "hf_10", "hf_12", "hf_15", "hf_16",
    "hf_32", "hf_64", "hf2_4", "hf2_8", "hf2_16", "hf2_32", "hf2_64", "r2hcII_2", "r2hcII_3", "r2hcII_4",
    "r2hcII_5", "r2hcII_6", "r2hcII_7", "r2hcII_8", "r2hcII_9", "r2hcII_10", "r2hcII_12", "r2hcII_15",
    "r2hcII_16", "r2hcII_32", "mr2hcII_32", "mr2hcII_64",
};
const char *const kRdftHc2rCodelets[] = {
    "hc2r_3", "hc2r_4", "hc2r_5", "hc2r_6", "hc2r_7", "hc2r_8", "hc2r_9", "hc2r_10", "hc2r_11", "hc2r_12",
    "hc2r_13", "hc2r_14", "hc2r_15", "hc2r_16", "hc2r_32", "mhc2r_32", "mhc2r_64", "mhc2r_128", "hb_2",
    "hb_3", "hb_4", "hb_5", "hb_6", "hb_7", "hb_8", "hb_9", "hb_10", "hb_12", "hb_15", "hb_16", "hb_32",
    "hb_64", "hc2rIII_2", "hc2rIII_3", "hc2rIII_4", "hc2rIII_5", "hc2rIII_6", "hc2rIII_7", "hc2rIII_8",
    "hc2rIII_9", "hc2rIII_10", "hc2rIII_12", "hc2rIII_15", "hc2rIII_16", "hc2rIII_32", "mhc2rIII_32",
    "mhc2rIII_64",
};
const char *const kRdftR2rCodelets[] = {
    "e01_8", "e10_8",
};

struct CodeletTable {
  const char *name;
  const solver_table_entry *table;
  std::vector<std::string> golden;
};

template <std::size_t N>
std::vector<std::string> list_of(const char *const (&names)[N]) {
  return std::vector<std::string>(names, names + N);
}

std::vector<CodeletTable> codelet_tables() {
  return {
      {"dft_codelet_table", dft_codelet_table, list_of(kDftCodelets)},
      {"dft_q1_codelet_table", dft_q1_codelet_table, list_of(kDftQ1Codelets)},
#if VREK_SIMD
      {"dft_simd_codelet_table", dft_simd_codelet_table, list_of(kDftSimdCodelets)},
#endif
      {"rdft_r2hc_codelet_table", rdft_r2hc_codelet_table, list_of(kRdftR2hcCodelets)},
      {"rdft_hc2r_codelet_table", rdft_hc2r_codelet_table, list_of(kRdftHc2rCodelets)},
      {"rdft_r2r_codelet_table", rdft_r2r_codelet_table, list_of(kRdftR2rCodelets)},
  };
}

std::string family_of(const std::string &codelet) { return codelet.substr(0, codelet.rfind('_')); }

// The twiddle families to which the threads hooks add a threaded solver:
// complex (t1, t2, t1fv, t1bv), halfcomplex forward (hf, hf2) and
// backward (hb).
struct hooked_families {
  bool dft, dit, dif;
};
const hooked_families kNoHooks = {false, false, false};
const hooked_families kAllHooks = {true, true, true};

// name -> number of solvers it registers; a set hook adds one to each
// codelet of its families.
std::vector<std::pair<std::string, int>> full_configuration(hooked_families hooks = kNoHooks) {
  std::vector<std::pair<std::string, int>> v;
  auto add = [&](const char *name, int count) { v.emplace_back(name, count); };
  // Twiddle codelets register a plain and a buffered solver.
  auto codelet = [&](const std::string &name) {
    const struct {
      const char *prefix;
      bool hooked;
    } twiddle[] = {{"t1_", hooks.dft}, {"t2_", hooks.dft}, {"t1fv_", hooks.dft}, {"t1bv_", hooks.dft},
                   {"hf_", hooks.dit}, {"hf2_", hooks.dit}, {"hb_", hooks.dif}};
    int count = 1;
    for (const auto &t : twiddle)
      if (name.compare(0, std::char_traits<char>::length(t.prefix), t.prefix) == 0) count = t.hooked ? 3 : 2;
    // Real-data direct codelets register an rdft and an rdft2 solver.
    static const char *const real_direct[] = {"r2hc", "mr2hc", "hc2r", "mhc2r"};
    for (const char *t : real_direct)
      if (name.compare(0, std::char_traits<char>::length(t), t) == 0) count = 2;
    v.emplace_back(std::string(VREK_XSTR(codelet_)) + name, count);
  };
  auto codelets = [&](const char *table) {
    for (const CodeletTable &t : codelet_tables())
      if (std::string(t.name) == table)
        for (const std::string &name : t.golden) codelet(name);
  };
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
  codelets("dft_codelet_table");
  codelets("dft_q1_codelet_table");
  codelets("dft_simd_codelet_table");  // listed in the vector builds only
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
  codelets("rdft_r2hc_codelet_table");
  codelets("rdft_hc2r_codelet_table");
  codelets("rdft_r2r_codelet_table");
  add(VREK_XSTR(redft00e_r2hc_pad_register), 1);
  add(VREK_XSTR(rodft00e_r2hc_pad_register), 1);
  add(VREK_XSTR(reodft010e_r2hc_register), 1);
  add(VREK_XSTR(reodft11e_radix2_r2hc_register), 1);
  add(VREK_XSTR(reodft11e_r2hc_odd_register), 1);
  return v;
}

TEST(ConfigurationList, HasTheKnownCounts) {
  int total = 0, hooked = 0;
  for (const auto &e : full_configuration()) total += e.second;
  for (const auto &e : full_configuration(kAllHooks)) hooked += e.second;
  EXPECT_EQ(total, VREK_SIMD ? 454 : 320);
  EXPECT_EQ(hooked - total, VREK_SIMD ? 80 : 52);
}

class Configuration : public ::testing::TestWithParam<bool> {};

TEST_P(Configuration, RegistersTheFullListInOrderLessWhatIsNotBuilt) {
  const bool hooks = GetParam();
  if (hooks) threads_hooks_set();
  // A family's threaded solver exists once its hook is filled.
  const hooked_families set = {dft_twiddle_codelet_hook != nullptr, hc2hc_dit_codelet_hook != nullptr,
                               hc2hc_dif_codelet_hook != nullptr};
  EXPECT_EQ(set.dft, hooks);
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
  for (const auto &e : full_configuration(set))
    if (present.count(e.first))
      for (int id = 0; id < e.second; ++id) want.emplace_back(e.first, id);
  EXPECT_EQ(got, want);
  EXPECT_EQ(plnr->cur_reg_nam, nullptr);
  planner_destroy(plnr);
}

// Each generated table holds its golden list with the families not built yet
// left out, whole families in their places: no member in the wrong table or
// order, none missing from a family that is built.
TEST(CodeletTables, HoldTheirGoldenListLessTheFamiliesNotBuilt) {
  int total = 0;
  for (const CodeletTable &t : codelet_tables()) {
    SCOPED_TRACE(t.name);
    std::vector<std::string> got;
    std::set<std::string> built;
    for (const solver_table_entry *e = t.table; e->reg_nam; ++e) {
      std::string name = e->reg_nam;
      const std::string prefix = VREK_XSTR(codelet_);
      ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
      EXPECT_NE(e->reg, nullptr) << name;
      got.push_back(name.substr(prefix.size()));
      built.insert(family_of(got.back()));
    }
    std::vector<std::string> want;
    for (const std::string &name : t.golden)
      if (built.count(family_of(name))) want.push_back(name);
    EXPECT_EQ(got, want);
    total += int(t.golden.size());
  }
  EXPECT_EQ(total, VREK_SIMD ? 251 : 145);
}

INSTANTIATE_TEST_SUITE_P(Hooks, Configuration, ::testing::Bool(),
                         [](const auto &i) { return i.param ? "set" : "clear"; });

}  // namespace
