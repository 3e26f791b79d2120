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
#include "dft/ct.h"
#include "kernel/planner.h"
#include "threads/threads.h"

using namespace VREK_NS;

namespace {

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

// One registration function and the solvers it registers, by index: the
// names their plans print themselves by.
struct Entry {
  std::string name;
  std::vector<std::string> solvers;
};

// The full registry in search order: the standard configuration, with the
// threaded Cooley-Tukey solvers of the twiddle codelets whose hooks are
// set, and the threaded vector loops once the threads interface registered
// them.  Index in the registry = position in this list.
std::vector<Entry> full_configuration(hooked_families hooks = kNoHooks, bool threaded_loops = false) {
  std::vector<Entry> v;
  auto add = [&](const char *name, std::vector<std::string> solvers) { v.push_back({name, std::move(solvers)}); };
  auto starts = [](const std::string &name, const char *prefix) { return name.rfind(prefix, 0) == 0; };
  auto codelet = [&](const std::string &name) {
    std::vector<std::string> solvers;
    if (starts(name, "t1") || starts(name, "t2")) {
      solvers = {"dft-dit", "dft-ditbuf"};
      if (hooks.dft) solvers.push_back("dft-dit-thr");
    } else if (starts(name, "q1")) {
      solvers = {"dft-ditf"};
    } else if (starts(name, "n") || starts(name, "m1") || starts(name, "m2")) {
      solvers = {"dft-direct"};
    } else if (starts(name, "hf")) {
      solvers = {"rdft-dit", "rdft-ditbuf"};
      if (hooks.dit) solvers.push_back("rdft-dit-thr");
    } else if (starts(name, "hb")) {
      solvers = {"rdft-dif", "rdft-difbuf"};
      if (hooks.dif) solvers.push_back("rdft-dif-thr");
    } else if (starts(name, "e01") || starts(name, "e10")) {
      solvers = {"rdft-direct"};
    } else {  // the r2hc and hc2r families: an rdft and an rdft2 solver
      solvers = {"rdft-direct", "rdft2-direct"};
    }
    v.push_back({std::string(VREK_XSTR(codelet_)) + name, solvers});
  };
  auto codelets = [&](const char *table) {
    for (const CodeletTable &t : codelet_tables())
      if (std::string(t.name) == table)
        for (const std::string &name : t.golden) codelet(name);
  };
  add(VREK_XSTR(dft_indirect_register), {"dft-indirect-before", "dft-indirect-after"});
  add(VREK_XSTR(dft_rank0_register), {"dft-rank0-cpy1", "dft-rank0-vec", "dft-rank0-io1-memcpy",
                                      "dft-rank0-io2r-memcpy", "dft-rank0-io2i-memcpy"});
  add(VREK_XSTR(dft_rank_geq2_register), {"dft-rank>=2", "dft-rank>=2", "dft-rank>=2"});
  add(VREK_XSTR(dft_vrank_geq1_register), {"dft-vrank>=1", "dft-vrank>=1"});
  add(VREK_XSTR(dft_vrank2_transpose_register), {"dft-transpose"});
  add(VREK_XSTR(dft_vrank3_transpose_register), {"dft-transpose"});
  add(VREK_XSTR(dft_buffered_register), {"dft-buffered"});
  add(VREK_XSTR(dft_generic_register), {"dft-generic-dit"});
  add(VREK_XSTR(dft_rader_register), {"dft-rader", "dft-rader-dit"});
  add(VREK_XSTR(dft_nop_register), {"dft-nop"});
  codelets("dft_codelet_table");
  codelets("dft_q1_codelet_table");
  codelets("dft_simd_codelet_table");  // listed in the vector builds only
  add(VREK_XSTR(rdft_indirect_register), {"rdft-indirect-before", "rdft-indirect-after"});
  add(VREK_XSTR(rdft_rank0_register), {"rdft-rank0-cpy1", "rdft-rank0-vec", "rdft-rank0-io1-memcpy"});
  add(VREK_XSTR(rdft_vrank_geq1_register), {"rdft-vrank>=1", "rdft-vrank>=1"});
  add(VREK_XSTR(rdft_nop_register), {"rdft-nop"});
  add(VREK_XSTR(rdft_buffered_register), {"rdft-buffered"});
  add(VREK_XSTR(rdft_rader_hc2hc_register), {"rdft-rader-r2hc-dit", "rdft-rader-hc2r-dif"});
  add(VREK_XSTR(rdft_generic_register), {"rdft-generic-r2hc-dit", "rdft-generic-hc2r-dif"});
  add(VREK_XSTR(rdft_rank_geq2_register), {"rdft-rank>=2", "rdft-rank>=2", "rdft-rank>=2"});
  add(VREK_XSTR(dft_r2hc_register), {"dft-r2hc"});
  add(VREK_XSTR(rdft_dht_register), {"r2hc-dht"});
  add(VREK_XSTR(dht_r2hc_register), {"dht-r2hc"});
  add(VREK_XSTR(dht_rader_register), {"dht-rader"});
  add(VREK_XSTR(rdft2_vrank_geq1_register), {"rdft2-vrank>=1", "rdft2-vrank>=1"});
  add(VREK_XSTR(rdft2_nop_register), {"rdft2-nop"});
  add(VREK_XSTR(rdft2_rank0_register), {"rdft2-rank0"});
  add(VREK_XSTR(rdft2_buffered_register), {"rdft2-buffered"});
  add(VREK_XSTR(rdft2_rank_geq2_register), {"rdft2-rank>=2", "rdft2-rank>=2", "rdft2-rank>=2"});
  add(VREK_XSTR(rdft2_radix2_register), {"r2hc2-dft", "r2hc2-rdft", "hc2r2-dft", "hc2r2-rdft"});
  codelets("rdft_r2hc_codelet_table");
  codelets("rdft_hc2r_codelet_table");
  codelets("rdft_r2r_codelet_table");
  add(VREK_XSTR(redft00e_r2hc_pad_register), {"redft00e-r2hc-pad"});
  add(VREK_XSTR(rodft00e_r2hc_pad_register), {"rodft00e-r2hc-pad"});
  add(VREK_XSTR(reodft010e_r2hc_register), {"reodft010e-r2hc"});
  add(VREK_XSTR(reodft11e_radix2_r2hc_register), {"reodft11e-radix2-r2hc"});
  add(VREK_XSTR(reodft11e_r2hc_odd_register), {"reodft11e-r2hc-odd"});
  if (threaded_loops) {
    add(VREK_XSTR(dft_thr_vrank_geq1_register), {"dft-thr-vrank>=1", "dft-thr-vrank>=1"});
    add(VREK_XSTR(rdft_thr_vrank_geq1_register), {"rdft-thr-vrank>=1", "rdft-thr-vrank>=1"});
    add(VREK_XSTR(rdft2_thr_vrank_geq1_register), {"rdft2-thr-vrank>=1", "rdft2-thr-vrank>=1"});
  }
  return v;
}

int solvers_of(const std::vector<Entry> &list) {
  int total = 0;
  for (const Entry &e : list) total += int(e.solvers.size());
  return total;
}

TEST(ConfigurationList, HasTheKnownCounts) {
  const int plain = solvers_of(full_configuration());
  EXPECT_EQ(plain, VREK_SIMD ? 454 : 320);
  EXPECT_EQ(solvers_of(full_configuration(kAllHooks)) - plain, VREK_SIMD ? 80 : 52);
  EXPECT_EQ(solvers_of(full_configuration(kAllHooks, true)) - solvers_of(full_configuration(kAllHooks)), 6);
  // the samples of the configuration's description
  for (const Entry &e : full_configuration(kAllHooks)) {
    if (e.name == VREK_XSTR(codelet_t1_4)) {
      EXPECT_EQ(e.solvers.at(1), "dft-ditbuf");
      EXPECT_EQ(e.solvers.at(2), "dft-dit-thr");
    }
    if (e.name == VREK_XSTR(codelet_r2hc_8)) {
      EXPECT_EQ(e.solvers.at(1), "rdft2-direct");
    }
  }
}

// (index, registration name, id, print name): the registry of a freshly
// configured planner is the golden list with only the entries not built
// yet left out.  The print names are checked where the solver record holds
// one (the complex Cooley-Tukey solvers).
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
  threaded_solvers_register(plnr);
  std::map<std::string, int> present;
  for (unsigned i = 0; i < plnr->nsolvers; ++i) {
    const solver_registration &r = plnr->registry[i];
    ASSERT_NE(r.reg_nam, nullptr);
    EXPECT_EQ(r.nam_hash, string_hash(r.reg_nam));
    ++present[r.reg_nam];
  }
  // The threaded loops come last, two siblings of each kind.
  for (const char *loop : {VREK_XSTR(dft_thr_vrank_geq1_register), VREK_XSTR(rdft_thr_vrank_geq1_register),
                           VREK_XSTR(rdft2_thr_vrank_geq1_register)})
    EXPECT_EQ(present[loop], 2) << loop;
  struct Golden {
    std::string name;
    int id;
    std::string print;
  };
  std::vector<Golden> want;
  for (const Entry &e : full_configuration(set, true))
    if (present.count(e.name))
      for (std::size_t id = 0; id < e.solvers.size(); ++id) want.push_back({e.name, int(id), e.solvers[id]});
  ASSERT_EQ(plnr->nsolvers, want.size());
  for (unsigned i = 0; i < plnr->nsolvers; ++i) {
    const solver_registration &r = plnr->registry[i];
    SCOPED_TRACE("index " + std::to_string(i));
    EXPECT_EQ(r.reg_nam, want[i].name);
    EXPECT_EQ(r.reg_id, want[i].id);
    if (const ct_solver *ct = dynamic_cast<const ct_solver *>(r.slv)) {
      EXPECT_EQ(ct->name, want[i].print);
    }
  }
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
