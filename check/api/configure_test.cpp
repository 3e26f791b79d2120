// The standard configuration registers its solvers in the fixed order that
// search ties and wisdom depend on.  The registry of a configured planner,
// every (registration name, index) pair in order, must be exactly the list
// below: the three solver tables with the codelet tables between them (the
// vector codelets in the vector builds only), and the threaded solvers as
// far as the threads interface has switched them on.  Nothing is left out,
// so a lost table row or codelet family fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "api/api.h"
#include "dft/ct.h"
#include "kernel/planner.h"
#include "threads/threads.h"

using namespace VREK_NS;

namespace {

// The codelets of each codelet table, in table order.
const char *const kDftCodelets[] = {
    "n1_2",  "n1_3",  "n1_4",  "n1_5",  "n1_6",  "n1_7",  "n1_8",  "n1_9",  "n1_10", "n1_11",
    "n1_12", "n1_13", "n1_14", "n1_15", "n1_16", "m1_16", "m1_32", "m1_64", "t1_2",  "t1_3",
    "t1_4",  "t1_5",  "t1_6",  "t1_7",  "t1_8",  "t1_9",  "t1_10", "t1_12", "t1_15", "t1_16",
    "t1_32", "t1_64", "t2_4",  "t2_8",  "t2_16", "t2_32", "t2_64",
};
const char *const kDftQ1Codelets[] = {
    "q1_2", "q1_4", "q1_8", "q1_3", "q1_5", "q1_6",
};
const char *const kDftSimdCodelets[] = {
    "n1fv_2",  "n1fv_3",  "n1fv_4",  "n1fv_5",  "n1fv_6",  "n1fv_7",  "n1fv_8",  "n1fv_9",
    "n1fv_10", "n1fv_11", "n1fv_12", "n1fv_13", "n1fv_14", "n1fv_15", "n1fv_16", "n1bv_2",
    "n1bv_3",  "n1bv_4",  "n1bv_5",  "n1bv_6",  "n1bv_7",  "n1bv_8",  "n1bv_9",  "n1bv_10",
    "n1bv_11", "n1bv_12", "n1bv_13", "n1bv_14", "n1bv_15", "n1bv_16", "n2fv_2",  "n2fv_3",
    "n2fv_4",  "n2fv_5",  "n2fv_6",  "n2fv_7",  "n2fv_8",  "n2fv_9",  "n2fv_10", "n2fv_11",
    "n2fv_12", "n2fv_13", "n2fv_14", "n2fv_15", "n2fv_16", "n2bv_2",  "n2bv_3",  "n2bv_4",
    "n2bv_5",  "n2bv_6",  "n2bv_7",  "n2bv_8",  "n2bv_9",  "n2bv_10", "n2bv_11", "n2bv_12",
    "n2bv_13", "n2bv_14", "n2bv_15", "n2bv_16", "m1fv_16", "m1fv_32", "m1fv_64", "m1bv_16",
    "m1bv_32", "m1bv_64", "m2fv_16", "m2fv_32", "m2fv_64", "m2bv_16", "m2bv_32", "m2bv_64",
    "t1fv_2",  "t1fv_3",  "t1fv_4",  "t1fv_5",  "t1fv_6",  "t1fv_7",  "t1fv_8",  "t1fv_9",
    "t1fv_10", "t1fv_12", "t1fv_15", "t1fv_16", "t1fv_32", "t1fv_64", "t1bv_2",  "t1bv_3",
    "t1bv_4",  "t1bv_5",  "t1bv_6",  "t1bv_7",  "t1bv_8",  "t1bv_9",  "t1bv_10", "t1bv_12",
    "t1bv_15", "t1bv_16", "t1bv_32", "t1bv_64", "q1fv_2",  "q1fv_4",  "q1fv_8",  "q1bv_2",
    "q1bv_4",  "q1bv_8",
};
const char *const kRdftR2hcCodelets[] = {
    "r2hc_2",    "r2hc_3",    "r2hc_4",     "r2hc_5",     "r2hc_6",    "r2hc_7",    "r2hc_8",
    "r2hc_9",    "r2hc_10",   "r2hc_11",    "r2hc_12",    "r2hc_13",   "r2hc_14",   "r2hc_15",
    "r2hc_16",   "r2hc_32",   "mr2hc_32",   "mr2hc_64",   "mr2hc_128", "hf_2",      "hf_3",
    "hf_4",      "hf_5",      "hf_6",       "hf_7",       "hf_8",      "hf_9",      "hf_10",
    "hf_12",     "hf_15",     "hf_16",      "hf_32",      "hf_64",     "hf2_4",     "hf2_8",
    "hf2_16",    "hf2_32",    "hf2_64",     "r2hcII_2",   "r2hcII_3",  "r2hcII_4",  "r2hcII_5",
    "r2hcII_6",  "r2hcII_7",  "r2hcII_8",   "r2hcII_9",   "r2hcII_10", "r2hcII_12", "r2hcII_15",
    "r2hcII_16", "r2hcII_32", "mr2hcII_32", "mr2hcII_64",
};
const char *const kRdftHc2rCodelets[] = {
    "hc2r_3",     "hc2r_4",     "hc2r_5",     "hc2r_6",      "hc2r_7",      "hc2r_8",
    "hc2r_9",     "hc2r_10",    "hc2r_11",    "hc2r_12",     "hc2r_13",     "hc2r_14",
    "hc2r_15",    "hc2r_16",    "hc2r_32",    "mhc2r_32",    "mhc2r_64",    "mhc2r_128",
    "hb_2",       "hb_3",       "hb_4",       "hb_5",        "hb_6",        "hb_7",
    "hb_8",       "hb_9",       "hb_10",      "hb_12",       "hb_15",       "hb_16",
    "hb_32",      "hb_64",      "hc2rIII_2",  "hc2rIII_3",   "hc2rIII_4",   "hc2rIII_5",
    "hc2rIII_6",  "hc2rIII_7",  "hc2rIII_8",  "hc2rIII_9",   "hc2rIII_10",  "hc2rIII_12",
    "hc2rIII_15", "hc2rIII_16", "hc2rIII_32", "mhc2rIII_32", "mhc2rIII_64",
};
const char *const kRdftR2rCodelets[] = {
    "e01_8",
    "e10_8",
};

// One registration function, by its name less the precision prefix, and
// the solvers it registers, by index: the names they print themselves by,
// or what they are where the print depends on the problem, with a
// sibling's preference in parentheses.
struct Entry {
  const char *name;
  std::vector<const char *> solvers;
};

const Entry kDftSolverTable[] = {
    {"dft_indirect_register", {"dft-indirect-before", "dft-indirect-after"}},
    {"dft_rank0_register",
     {"dft-rank0-cpy1", "dft-rank0-vec", "dft-rank0-io1-memcpy", "dft-rank0-io2r-memcpy",
      "dft-rank0-io2i-memcpy"}},
    {"dft_rank_geq2_register", {"dft-rank>=2 (0)", "dft-rank>=2 (1)", "dft-rank>=2 (-2)"}},
    {"dft_vrank_geq1_register", {"dft-vrank>=1 (1)", "dft-vrank>=1 (-1)"}},
    {"dft_vrank2_transpose_register", {"rank-2 vector in-place transpose"}},
    {"dft_vrank3_transpose_register", {"rank-3 vector in-place transpose"}},
    {"dft_buffered_register", {"dft-buffered"}},
    {"dft_generic_register", {"dft-generic-dit"}},
    {"dft_rader_register", {"dft-rader", "dft-rader-dit"}},
    {"dft_nop_register", {"dft-nop"}},
};
const Entry kRdftSolverTable[] = {
    {"rdft_indirect_register", {"rdft-indirect-before", "rdft-indirect-after"}},
    {"rdft_rank0_register", {"rdft-rank0-cpy1", "rdft-rank0-vec", "rdft-rank0-io1-memcpy"}},
    {"rdft_vrank_geq1_register", {"rdft-vrank>=1 (1)", "rdft-vrank>=1 (-1)"}},
    {"rdft_nop_register", {"rdft-nop"}},
    {"rdft_buffered_register", {"rdft-buffered"}},
    {"rdft_rader_hc2hc_register", {"rdft-rader r2hc-dit", "rdft-rader hc2r-dif"}},
    {"rdft_generic_register", {"rdft-generic r2hc", "rdft-generic hc2r"}},
    {"rdft_rank_geq2_register", {"rdft-rank>=2 (0)", "rdft-rank>=2 (1)", "rdft-rank>=2 (-2)"}},
    {"dft_r2hc_register", {"dft-r2hc"}},
    {"rdft_dht_register", {"rdft-dht"}},
    {"dht_r2hc_register", {"dht-r2hc"}},
    {"dht_rader_register", {"dht-rader"}},
    {"rdft2_vrank_geq1_register", {"rdft2-vrank>=1 (1)", "rdft2-vrank>=1 (-1)"}},
    {"rdft2_nop_register", {"rdft2-nop"}},
    {"rdft2_rank0_register", {"rdft2 rank-0"}},
    {"rdft2_buffered_register", {"rdft2-buffered"}},
    {"rdft2_rank_geq2_register", {"rdft2-rank>=2 (0)", "rdft2-rank>=2 (1)", "rdft2-rank>=2 (-2)"}},
    {"rdft2_radix2_register", {"r2hc2-dft", "r2hc2-rdft", "hc2r2-dft", "hc2r2-rdft"}},
};
const Entry kReodftSolverTable[] = {
    {"redft00e_r2hc_pad_register", {"redft00e-r2hc-pad"}},
    {"rodft00e_r2hc_pad_register", {"rodft00e-r2hc-pad"}},
    {"reodft010e_r2hc_register", {"reodft010e-r2hc"}},
    {"reodft11e_radix2_r2hc_register", {"reodft11e-radix2-r2hc"}},
    {"reodft11e_r2hc_odd_register", {"reodft11e-r2hc-odd"}},
};
// Registered by the threads interface after the standard configuration.
const Entry kThreadedSolverTable[] = {
    {"dft_thr_vrank_geq1_register", {"dft-thr-vrank>=1 (1)", "dft-thr-vrank>=1 (-1)"}},
    {"rdft_thr_vrank_geq1_register", {"rdft-thr-vrank>=1 (1)", "rdft-thr-vrank>=1 (-1)"}},
    {"rdft2_thr_vrank_geq1_register", {"rdft2-thr-vrank>=1 (1)", "rdft2-thr-vrank>=1 (-1)"}},
};

// The Cooley-Tukey solvers: the only ones whose record holds the name they
// print by.
const std::set<std::string> kCooleyTukey = {
    "dft-dit",     "dft-ditbuf",   "dft-ditf", "dft-dit-thr", "rdft-dit",
    "rdft-ditbuf", "rdft-dit-thr", "rdft-dif", "rdft-difbuf", "rdft-dif-thr"};

// The solvers a codelet registers, by index: those of its family's common
// registration function, and a twiddle codelet's threaded solver last when
// the hooks were set.
std::vector<const char *> codelet_solvers(const std::string &family, bool hooks) {
  auto in = [&](std::initializer_list<const char *> families) {
    return std::find(families.begin(), families.end(), family) != families.end();
  };
  auto twiddle = [&](const char *dit, const char *buf, const char *thr) {
    std::vector<const char *> v = {dit, buf};
    if (hooks) v.push_back(thr);
    return v;
  };
  if (in({"n1", "m1", "n1fv", "n1bv", "n2fv", "n2bv", "m1fv", "m1bv", "m2fv", "m2bv"}))
    return {"dft-direct"};
  if (in({"t1", "t2", "t1fv", "t1bv"})) return twiddle("dft-dit", "dft-ditbuf", "dft-dit-thr");
  if (in({"q1", "q1fv", "q1bv"})) return {"dft-ditf"};
  if (in({"hf", "hf2"})) return twiddle("rdft-dit", "rdft-ditbuf", "rdft-dit-thr");
  if (in({"hb"})) return twiddle("rdft-dif", "rdft-difbuf", "rdft-dif-thr");
  if (in({"r2hc", "mr2hc", "r2hcII", "mr2hcII", "hc2r", "mhc2r", "hc2rIII", "mhc2rIII"}))
    return {"rdft-direct", "rdft2-direct"};
  if (in({"e01", "e10"})) return {"rdft-direct"};
  ADD_FAILURE() << "no registration function for the family " << family;
  return {};
}

// How far the threads interface had switched the threaded solvers on.
enum class Threads { off, hooks, hooks_and_loops };

struct Registration {
  std::string name;
  int id;
  std::string solver;
};

// The full registry of a planner configured in that state, in search order.
std::vector<Registration> full_configuration(Threads threads) {
  const std::string prefix = VREK_SINGLE ? "vrekf_" : "vrek_";
  std::vector<Registration> v;
  auto table = [&](const auto &entries) {
    for (const Entry &e : entries)
      for (std::size_t id = 0; id < e.solvers.size(); ++id)
        v.push_back({prefix + e.name, int(id), e.solvers[id]});
  };
  auto codelets = [&](const auto &names) {
    for (const std::string name : names) {
      const std::vector<const char *> solvers =
          codelet_solvers(name.substr(0, name.rfind('_')), threads != Threads::off);
      for (std::size_t id = 0; id < solvers.size(); ++id)
        v.push_back({prefix + "codelet_" + name, int(id), solvers[id]});
    }
  };
  table(kDftSolverTable);
  codelets(kDftCodelets);
  codelets(kDftQ1Codelets);
#if VREK_SIMD
  codelets(kDftSimdCodelets);
#endif
  table(kRdftSolverTable);
  codelets(kRdftR2hcCodelets);
  codelets(kRdftHc2rCodelets);
  codelets(kRdftR2rCodelets);
  table(kReodftSolverTable);
  if (threads == Threads::hooks_and_loops) table(kThreadedSolverTable);
  return v;
}

// The vector table adds 134 solvers; the hooks one per twiddle codelet (28
// of them vector codelets); the threaded loops two of each kind.
const int kPlain = VREK_SIMD ? 454 : 320;
const int kHooked = VREK_SIMD ? 80 : 52;

struct State {
  const char *name;
  Threads threads;
  int solvers;
};
const State kStates[] = {
    {"HooksClear", Threads::off, kPlain},
    {"HooksSet", Threads::hooks, kPlain + kHooked},
    {"HooksSetAndThreadedLoops", Threads::hooks_and_loops, kPlain + kHooked + 6},
};

void PrintTo(const State &s, std::ostream *os) { *os << s.name; }

class Configuration : public ::testing::TestWithParam<State> {};

TEST_P(Configuration, RegistersTheFullListInOrder) {
  const State &s = GetParam();
  const std::vector<Registration> want = full_configuration(s.threads);
  ASSERT_EQ(int(want.size()), s.solvers) << "the expected list itself";

  if (s.threads != Threads::off) threads_hooks_set();
  planner *plnr = planner_create();
  planner_configure(plnr);
  threads_hooks_clear();
  if (s.threads == Threads::hooks_and_loops) threaded_solvers_register(plnr);
  EXPECT_EQ(plnr->cur_reg_nam, nullptr);
  EXPECT_EQ(int(plnr->nsolvers), s.solvers);

  // Up to the first registration out of place: past it every index differs.
  const std::size_t n = std::min<std::size_t>(plnr->nsolvers, want.size());
  std::size_t i = 0;
  for (; i < n; ++i) {
    const solver_registration &r = plnr->registry[i];
    const Registration &w = want[i];
    if (!r.reg_nam || r.reg_nam != w.name || r.reg_id != w.id) {
      ADD_FAILURE() << "index " << i << ": registered (" << (r.reg_nam ? r.reg_nam : "no name")
                    << ", " << r.reg_id << "), expected (" << w.name << ", " << w.id << ") "
                    << w.solver;
      break;
    }
    EXPECT_EQ(r.nam_hash, string_hash(r.reg_nam)) << "index " << i;
    const ct_solver *ct = dynamic_cast<const ct_solver *>(r.slv);
    if (kCooleyTukey.count(w.solver)) {
      EXPECT_TRUE(ct && ct->name == w.solver)
          << "index " << i << " (" << w.name << ", " << w.id << "): expected " << w.solver
          << ", got " << (ct ? ct->name : "another solver");
    } else {
      EXPECT_EQ(ct, nullptr) << "index " << i << ": a Cooley-Tukey solver in place of " << w.solver;
    }
  }
  if (i == n && n < want.size())
    ADD_FAILURE() << "not registered, from index " << n << ": (" << want[n].name << ", "
                  << want[n].id << ")";
  if (i == n && n < plnr->nsolvers)
    ADD_FAILURE() << "registered beyond the list, from index " << n << ": ("
                  << plnr->registry[n].reg_nam << ", " << plnr->registry[n].reg_id << ")";
  planner_destroy(plnr);
}

INSTANTIATE_TEST_SUITE_P(Registry, Configuration, ::testing::ValuesIn(kStates),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
