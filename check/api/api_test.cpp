// Public plan creation, execution, printing, flop counts, wisdom files and
// the threads calls, on the global planner with one extra solver of our own
// that plans a problem kind no library solver accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "api/api.h"
#include "kernel/md5.h"
#include "kernel/planner.h"
#include "kernel/print.h"

using namespace VREK_NS;

namespace {

// What the stub solver and its plans saw.
struct stub_log {
  bool accept = true;          // the solver returns a plan
  int offers = 0;              // make_plan calls
  int offers_lookup_only = 0;  // ... of them under LOOKUP_ONLY
  int plans_alive = 0;
  int problems_alive = 0;
  int solves = 0;
  int awakes = 0;  // awake(1) minus awake(0)
  int solvers_alive = 0;
  std::vector<int> hook_optimal;
};
stub_log g;

struct stub_problem final : problem {
  explicit stub_problem(int id) : problem(problem_kind::other), id(id) { ++g.problems_alive; }
  ~stub_problem() override { --g.problems_alive; }
  void hash(md5 *m) const override {
    md5_puts(m, "stub");
    md5_int(m, id);
  }
  void zero() const override {}
  void print(printer *p) const override { p->print("(stub %d)", id); }
  int id;
};

struct stub_plan final : plan {
  stub_plan() { ++g.plans_alive; }
  ~stub_plan() override { --g.plans_alive; }
  void solve(const problem *) override { ++g.solves; }
  void do_awake(int flag) override { g.awakes += flag ? 1 : -1; }
  void print(printer *p) const override { p->print("(stub-plan)"); }
};

struct stub_solver final : solver {
  stub_solver() { ++g.solvers_alive; }
  ~stub_solver() override { --g.solvers_alive; }
  plan_ptr make_plan(const problem *p, planner *plnr) const override {
    if (p->kind != problem_kind::other) return nullptr;
    ++g.offers;
    if (plnr->planner_flags & LOOKUP_ONLY) ++g.offers_lookup_only;
    if (!g.accept) return nullptr;
    plan *pln = new stub_plan;
    pln->ops.add = 1;
    pln->ops.mul = 2;
    pln->ops.fma = 3;
    pln->ops.other = 4;
    return plan_ptr(pln);
  }
};

void stub_register(planner *plnr) { solver_register(plnr, new stub_solver); }

void record_hook(plan *, const problem *, int optimal) { g.hook_optimal.push_back(optimal); }

const char kHeader[] = "(vrek-3.0.1 " VREK_XSTR(wisdom) "\n";

// Reads a whole stream from its start.
std::string slurp(FILE *f) {
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  return s;
}

FILE *file_with(const std::string &text) {
  FILE *f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

std::string exported() {
  FILE *f = std::tmpfile();
  VREK_X(export_wisdom_to_file)(f);
  std::string s = slurp(f);
  std::fclose(f);
  return s;
}

std::vector<std::string> sorted_lines(const std::string &s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) v.push_back(line);
  std::sort(v.begin(), v.end());
  return v;
}

class PublicPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    VREK_X(cleanup_threads)();
    g = stub_log();
    static const solver_table_entry table[] = {{stub_register, "stub_register"},
                                               VREK_SOLVER_TABLE_END};
    solver_table_exec(table, global_planner());
    global_planner()->hook = record_hook;
  }
  void TearDown() override {
    VREK_X(cleanup_threads)();
    EXPECT_EQ(g.plans_alive, 0);
    EXPECT_EQ(g.problems_alive, 0);
  }

  static VREK_X(plan) make(int id, int flags = VREK_ESTIMATE) {
    return public_plan_create(problem_ptr(new stub_problem(id)), flags);
  }
};

TEST_F(PublicPlan, CreatePlansTwiceKeepsTheEntryAndDestroyReleasesAll) {
  VREK_X(plan) p = make(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(g.offers, 2);  // the search, then the KEEP re-run
  EXPECT_EQ(g.offers_lookup_only, 1);
  EXPECT_EQ(g.hook_optimal, (std::vector<int>{1, 1}));
  EXPECT_EQ(g.plans_alive, 1);  // the re-run's plan is gone
  EXPECT_EQ(g.awakes, 1);
  EXPECT_EQ(global_planner()->memo_count, 1u);  // kept through forget(0)

  VREK_X(execute)(p);
  VREK_X(execute)(p);
  EXPECT_EQ(g.solves, 2);

  double add, mul, fma;
  VREK_X(flops)(p, &add, &mul, &fma);
  EXPECT_EQ(add, 1);
  EXPECT_EQ(mul, 2);
  EXPECT_EQ(fma, 3);

  VREK_X(destroy_plan)(p);
  EXPECT_EQ(g.awakes, 0);
  EXPECT_EQ(g.plans_alive, 0);
  EXPECT_EQ(g.problems_alive, 0);
  VREK_X(destroy_plan)(nullptr);
}

TEST_F(PublicPlan, FailedCreateDestroysProblemAndRemembersNothing) {
  g.accept = false;
  EXPECT_EQ(make(1), nullptr);
  EXPECT_EQ(g.problems_alive, 0);
  EXPECT_EQ(global_planner()->memo_count, 0u);
  EXPECT_TRUE(g.hook_optimal.empty());
}

TEST_F(PublicPlan, FlagsReachThePlanner) {
  VREK_X(destroy_plan)(make(1, VREK_DESTROY_INPUT | VREK_PATIENT | VREK_NO_SIMD));
  EXPECT_EQ(global_planner()->problem_flags, DESTROY_INPUT | NO_SIMD);
}

TEST_F(PublicPlan, PrintWritesThePlanWithoutNewline) {
  VREK_X(plan) p = make(1);
  FILE *f = std::tmpfile();
  VREK_X(fprint_plan)(p, f);
  EXPECT_EQ(slurp(f), "(stub-plan)");
  std::fclose(f);
  VREK_X(destroy_plan)(p);
}

TEST_F(PublicPlan, KeptEntryCarriesTheMappedFlags) {
  VREK_X(destroy_plan)(make(1, VREK_PATIENT));
  EXPECT_NE(exported().find(" #xc050 "), std::string::npos) << exported();
  VREK_X(destroy_plan)(make(2, VREK_MEASURE));
  EXPECT_NE(exported().find(" #xc3d7 "), std::string::npos) << exported();
}

TEST_F(PublicPlan, EmptyWisdomIsHeaderAndClosing) {
  const std::string text = exported();
  EXPECT_EQ(text, std::string(kHeader) + "  )\n");
  FILE *f = file_with(text);
  EXPECT_EQ(VREK_X(import_wisdom_from_file)(f), 1);
  std::fclose(f);
  EXPECT_EQ(global_planner()->memo_count, 0u);
}

TEST_F(PublicPlan, WisdomRoundTripAnswersWithoutSearch) {
  // Enough records that the text passes through several 256-byte buffers.
  for (int id = 0; id < 12; ++id) VREK_X(destroy_plan)(make(id));
  const std::string text = exported();
  ASSERT_GT(text.size(), 600u);
  std::string direct;  // the same export without the file's buffer
  printer *sp = printer_create_string(&direct);
  planner_export_wisdom(global_planner(), sp);
  printer_destroy(sp);
  EXPECT_EQ(text, direct);
  EXPECT_EQ(text.compare(0, sizeof kHeader - 1, kHeader), 0);
  EXPECT_NE(text.find("  (stub_register 0 #xd3f7 #x"), std::string::npos) << text;

  VREK_X(forget_wisdom)();
  EXPECT_EQ(global_planner()->memo_count, 0u);
  FILE *f = file_with(text);
  EXPECT_EQ(VREK_X(import_wisdom_from_file)(f), 1);
  std::fclose(f);
  EXPECT_EQ(sorted_lines(exported()), sorted_lines(text));

  g.offers = g.offers_lookup_only = 0;
  for (int id = 0; id < 12; ++id) VREK_X(destroy_plan)(make(id));
  EXPECT_EQ(g.offers, 24);
  EXPECT_EQ(g.offers_lookup_only, 24);  // every plan came from the memo
}

TEST_F(PublicPlan, RejectedWisdomLeavesMemoUnchanged) {
  VREK_X(destroy_plan)(make(1));
  const std::string before = exported();
  const std::string record = before.substr(sizeof kHeader - 1, before.size() - sizeof kHeader - 3);
  const char *other_header =
      VREK_SINGLE ? "(vrek-3.0.1 vrek_wisdom\n" : "(vrek-3.0.1 vrekf_wisdom\n";
  const std::string bad[] = {
      "",
      std::string(other_header) + "  )\n",
      std::string(kHeader) + record,  // no closing
      // A good record, then one naming a solver this planner lacks.
      std::string(kHeader) + record.substr(0, record.size()) +
          "  (vrek_no_such_solver 0 #xc3d7 #x0 #x0 #x0 #x0)\n  )\n",
      std::string(kHeader) + "  (stub_register 7 #xc3d7 #x0 #x0 #x0 #x0)\n  )\n",
      std::string(kHeader) + "  (stub_register 0 #xc3d7 #x0 #x0\xff #x0 #x0)\n  )\n",
  };
  VREK_X(forget_wisdom)();
  for (const std::string &text : bad) {
    FILE *f = file_with(text);
    EXPECT_EQ(VREK_X(import_wisdom_from_file)(f), 0) << text;
    std::fclose(f);
    EXPECT_EQ(global_planner()->memo_count, 0u) << text;
  }
  FILE *f = file_with(before);
  EXPECT_EQ(VREK_X(import_wisdom_from_file)(f), 1);
  std::fclose(f);
  EXPECT_EQ(exported(), before);
}

TEST_F(PublicPlan, ThreadCountAndLifecycle) {
  VREK_X(destroy_plan)(make(1));
  EXPECT_EQ(VREK_X(init_threads)(), 1);
  EXPECT_EQ(VREK_X(init_threads)(), 1);
  planner *plnr = global_planner();
  const unsigned nsolvers = plnr->nsolvers;
  EXPECT_EQ(plnr->memo_count, 1u);  // init alone keeps the planner

  for (int n : {0, -3}) {
    VREK_X(plan_with_nthreads)(n);
    EXPECT_EQ(global_planner()->nthr, 1) << n;
  }
  VREK_X(plan_with_nthreads)(4);
  EXPECT_EQ(global_planner(), plnr);
  EXPECT_EQ(plnr->nthr, 4);
  EXPECT_EQ(plnr->nsolvers, nsolvers);

  // After cleanup a fresh planner starts with one thread and no memo.
  VREK_X(cleanup_threads)();
  EXPECT_EQ(global_planner()->nthr, 1);
  EXPECT_EQ(global_planner()->memo_count, 0u);
}

bool registered(const planner *plnr, const char *name, int id) {
  for (unsigned i = 0; i < plnr->nsolvers; ++i)
    if (plnr->registry[i].reg_id == id && std::string(plnr->registry[i].reg_nam) == name)
      return true;
  return false;
}

TEST(Threads, HooksActOnlyOnPlannersConfiguredAfterThem) {
  // The threaded Cooley-Tukey step of a twiddle codelet is its id 2.
  const char *t1_4 = VREK_XSTR(codelet_t1_4);
  VREK_X(cleanup_threads)();
  ASSERT_TRUE(registered(global_planner(), t1_4, 1));
  EXPECT_FALSE(registered(global_planner(), t1_4, 2));
  VREK_X(init_threads)();  // the planner exists: it gets only the threaded loops
  EXPECT_FALSE(registered(global_planner(), t1_4, 2));

  VREK_X(cleanup_threads)();
  VREK_X(plan_with_nthreads)(2);  // destroys, then configures with the hooks set
  EXPECT_TRUE(registered(global_planner(), t1_4, 2));
  EXPECT_EQ(global_planner()->nthr, 2);

  VREK_X(cleanup_threads)();  // clears the hooks again
  EXPECT_FALSE(registered(global_planner(), t1_4, 2));
  VREK_X(cleanup_threads)();
}

// Setting the thread count before the threads are initialised destroys the
// planner and its solvers; plans made before must still print, run and be
// destroyed, so the solver that made a plan lives as long as the plan.
TEST_F(PublicPlan, PlansOutliveTheirPlanner) {
  VREK_X(plan) p = make(1);
  std::vector<real> a(2 * 4096);
  VREK_X(plan) q = VREK_X(plan_dft_1d)(4096, a.data(), a.data(), -1, VREK_ESTIMATE);
  ASSERT_NE(q, nullptr);
  FILE *f = std::tmpfile();
  VREK_X(fprint_plan)(q, f);
  const std::string printed = slurp(f);
  std::fclose(f);

  VREK_X(plan_with_nthreads)(1);
  EXPECT_EQ(g.solvers_alive, 1);

  f = std::tmpfile();
  VREK_X(fprint_plan)(q, f);
  EXPECT_EQ(slurp(f), printed);
  std::fclose(f);
  VREK_X(execute)(q);
  VREK_X(destroy_plan)(q);
  VREK_X(destroy_plan)(p);
  EXPECT_EQ(g.solvers_alive, 0);
}

TEST_F(PublicPlan, NthreadsBeforeInitDropsWisdom) {
  VREK_X(destroy_plan)(make(1));
  EXPECT_EQ(global_planner()->memo_count, 1u);
  VREK_X(plan_with_nthreads)(2);
  EXPECT_EQ(global_planner()->memo_count, 0u);
  EXPECT_EQ(global_planner()->nthr, 2);
}

}  // namespace
