// Threaded plans run at once from several threads: one plan on disjoint
// arrays, or a plan per thread, give the serial results bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "check/dft/complex_planner.h"
#include "threads/threads.h"

using namespace VREK_NS;

namespace {

using namespace complex_planner;

// A complex planner configured with the threaded solvers, planning for
// four threads.
struct threaded_planner {
  planner *plnr;
  threaded_planner() {
    // The hooks need to be set only while the planner's solvers register: that is when the
    // threaded twins are added. Clearing them straight after keeps planners created later in the
    // same process free of those twins.
    threads_hooks_set();
    plnr = complex_planner_create();
    threads_hooks_clear();
    threaded_solvers_register(plnr);
    plnr->nthr = 4;
  }
  ~threaded_planner() { planner_destroy(plnr); }
};

// The plan must be a dft_plan, since the cast is unchecked, and must be awake. Arrays come from
// the instance, so a plan made for one instance can run on another of the same layout.
void apply(plan *pln, instance &inst) {
  static_cast<dft_plan *>(pln)->apply(inst.ri(), inst.ii(), inst.ro(), inst.io());
}

bool same_output(instance &a, instance &b) {
  // An in-place layout leaves its result in the input buffer. The size test comes first so that
  // memcmp never reads past the shorter vector.
  const std::vector<real> &x = a.l.one_buffer ? a.in : a.out;
  const std::vector<real> &y = b.l.one_buffer ? b.in : b.out;
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(real)) == 0;
}

}  // namespace

// One plan applied at once to disjoint arrays from several threads, each
// apply itself running blocks on workers, gives the serial results bit for
// bit.
TEST(ThreadedPlans, OnePlanOnDisjointArraysAtOnce) {
  threaded_planner tp;
  instance proto(interleaved({{4096, 1, 1}}, {}, false));
  plan *pln = plan_instance(tp.plnr, proto, VREK_ESTIMATE);
  ASSERT_NE(pln, nullptr);
  // Without a threaded step in the plan, the test would pass without running workers inside each
  // concurrent apply.
  ASSERT_NE(print_plan(pln).find("dft-dit-thr"), std::string::npos) << print_plan(pln);
  plan_awake(pln, 1);
  // The reference is computed before the other threads start, and its accuracy is checked, so
  // matching it also means being correct.
  apply(pln, proto);
  EXPECT_LE(transform_error(proto, 16), accuracy_bound(4096));

  constexpr int nthreads = 4, rounds = 25;
  std::vector<std::unique_ptr<instance>> insts;
  for (int t = 0; t < nthreads; ++t)
    insts.push_back(std::make_unique<instance>(interleaved({{4096, 1, 1}}, {}, false)));
  // One int per thread: the packed bits of a vector<bool> would share bytes between threads and
  // race.
  std::vector<int> same(nthreads, 0);
  std::vector<std::thread> ts;
  for (int t = 0; t < nthreads; ++t)
    ts.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round) {
        insts[t]->refill();
        apply(pln, *insts[t]);
        same[t] += same_output(*insts[t], proto);
      }
    });
  // Joining first makes the counts readable here and ensures no apply is running when the plan is
  // put to sleep.
  for (auto &t : ts) t.join();
  for (int t = 0; t < nthreads; ++t) EXPECT_EQ(same[t], rounds) << "thread " << t;
  plan_awake(pln, 0);
  plan_destroy(pln);
}

// Several plans, one per thread, run at once.
TEST(ThreadedPlans, SeveralPlansAtOnce) {
  threaded_planner tp;
  const struct {
    const char *name;
    layout l;
  } cases[] = {
      {"4096", interleaved({{4096, 1, 1}}, {}, false)},
      {"in-place 8761", interleaved({{8761, 1, 1}}, {}, true)},
      {"960", interleaved({{960, 1, 1}}, {}, false)},
      {"64 x 100", interleaved({{64, 1, 1}}, {{100, 64, 64}}, false)},
      {"in-place 256 x 6", interleaved({{256, 1, 1}}, {{6, 256, 256}}, true)},
  };
  std::vector<std::unique_ptr<instance>> want, got;
  std::vector<plan *> plans;
  bool looped = false;
  for (auto &c : cases) {
    want.push_back(std::make_unique<instance>(c.l));
    got.push_back(std::make_unique<instance>(c.l));
    plans.push_back(plan_instance(tp.plnr, *want.back(), VREK_ESTIMATE));
    ASSERT_NE(plans.back(), nullptr) << c.name;
    // One case with a threaded loop is enough; the others may plan differently.
    looped |= print_plan(plans.back()).find("dft-thr-vrank>=1") != std::string::npos;
    plan_awake(plans.back(), 1);
    apply(plans.back(), *want.back());
    // This is the transform length alone: 64 for "64 x 100", not 6400.
    const int n = c.l.sz[0].n;
    EXPECT_LE(transform_error(*want.back(), 16), accuracy_bound(n)) << c.name;
  }
  EXPECT_TRUE(looped) << "a threaded loop among the plans";
  constexpr int rounds = 10;
  std::vector<int> same(plans.size(), 0);
  std::vector<std::thread> ts;
  for (std::size_t k = 0; k < plans.size(); ++k)
    ts.emplace_back([&, k] {
      for (int round = 0; round < rounds; ++round) {
        // In-place cases overwrite their input, so without a refill the second round would
        // transform the first round's output.
        got[k]->refill();
        apply(plans[k], *got[k]);
        same[k] += same_output(*got[k], *want[k]);
      }
    });
  for (auto &t : ts) t.join();
  for (std::size_t k = 0; k < plans.size(); ++k) {
    EXPECT_EQ(same[k], rounds) << cases[k].name;
    plan_awake(plans[k], 0);
    plan_destroy(plans[k]);
  }
}
