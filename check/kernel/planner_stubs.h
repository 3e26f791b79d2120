// Stand-in problems, plans and solvers for the planner tests: a problem is
// an id, a solver applies to a set of ids and records every call.
#ifndef VREK_CHECK_PLANNER_STUBS_H
#define VREK_CHECK_PLANNER_STUBS_H

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kernel/md5.h"
#include "kernel/planner.h"

namespace stubs {

using namespace VREK_NS;

struct stub_problem : problem {
  explicit stub_problem(int id_) : problem(problem_kind::other), id(id_) {}
  void hash(md5 *m) const override {
    md5_puts(m, "stub");
    md5_int(m, id);
  }
  void zero() const override { ++zeroed; }
  void print(printer *) const override {}

  int id;
  mutable int zeroed = 0;
};

// What a solver saw when the planner called it.
struct call {
  int solver;
  int problem;
  unsigned planner_flags;
  uint32_t problem_flags;
  int nthr;
};

struct log {
  std::vector<call> calls;
  std::vector<int> destroyed;              // tags of destroyed plans, in order
  std::vector<std::pair<int, int>> hooks;  // (tag, optimal)
  int calls_of(int solver) const {
    int n = 0;
    for (const call &c : calls) n += c.solver == solver;
    return n;
  }
};

struct stub_plan : plan {
  stub_plan(int tag_, log *lg_) : tag(tag_), lg(lg_) {}
  ~stub_plan() override {
    for (plan *c : children) plan_destroy(c);
    if (lg) lg->destroyed.push_back(tag);
  }
  void solve(const problem *) override {
    for (plan *c : children) c->solve(nullptr);
    ++solves;
  }
  void do_awake(int flag) override {
    flag ? ++wakes : ++sleeps;
    if (!flag && sleeps_seen) ++*sleeps_seen;
    for (plan *c : children) plan_awake(c, flag);
  }
  void print(printer *) const override {}

  int tag;
  log *lg;
  std::vector<plan *> children;
  int wakes = 0, sleeps = 0, solves = 0;
  int *sleeps_seen = nullptr;  // outlives the plan
};

// Applies to the problems in `ids` (all when empty), unless `refuse` says
// no for the planner state; plans the `children` ids through the planner
// and fails when one of them fails.
struct stub_solver : solver {
  stub_solver(int tag_, log *lg_) : tag(tag_), lg(lg_) {}
  ~stub_solver() override {
    if (freed) *freed = true;
  }

  plan_ptr make_plan(const problem *p, planner *plnr) const override {
    const stub_problem *sp = static_cast<const stub_problem *>(p);
    lg->calls.push_back({tag, sp->id, plnr->planner_flags, plnr->problem_flags, plnr->nthr});
    if (!ids.empty() && !ids.count(sp->id)) return nullptr;
    if (before) before(plnr);
    if (refuse && refuse(plnr)) return nullptr;
    std::vector<plan *> kids;
    for (int c : children) {
      plan *cp = planner_make_plan_consuming(plnr, problem_ptr(new stub_problem(c))).release();
      if (!cp) {
        for (plan *k : kids) plan_destroy(k);
        return nullptr;
      }
      kids.push_back(cp);
    }
    stub_plan *pln = new stub_plan(tag, lg);
    pln->children = kids;
    pln->ops.other = estimate;
    pln->cost = preset_cost;
    return plan_ptr(pln);
  }

  int tag;
  log *lg;
  std::set<int> ids;
  std::vector<int> children;
  double estimate = 1.0;
  double preset_cost = 0.0;
  std::function<void(planner *)> before;  // may change the planner state
  std::function<bool(const planner *)> refuse;
  bool *freed = nullptr;
};

// Registers under a registration name of the test's own.
inline stub_solver *add_solver(planner *plnr, int tag, log *lg,
                               const char *name = "stub_register") {
  stub_solver *s = new stub_solver(tag, lg);
  const char *saved = plnr->cur_reg_nam;
  plnr->cur_reg_nam = name;
  solver_register(plnr, s);
  plnr->cur_reg_nam = saved;
  return s;
}

inline problem_signature sig_of(uint32_t a, uint32_t b, uint32_t c = 0, uint32_t d = 0) {
  return {{a, b, c, d}};
}

}  // namespace stubs

#endif
