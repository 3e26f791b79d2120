// The planner with stand-in problems and solvers: registry, signatures, the
// memo's matching, insertion, growth and keep rules, the search and its
// costing, and the state every solver call must leave as it found it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "check/kernel/planner_stubs.h"
#include "kernel/platform.h"

using namespace stubs;

namespace {

// The hook receives no context argument, so it reaches the running test's log through this
// pointer, which SetUp sets before any planning.
log *hook_log = nullptr;
// The cast requires that every plan reported while this hook is installed derives from stub_plan.
void record_hook(plan *pln, const problem *, int optimal) {
  hook_log->hooks.push_back({static_cast<stub_plan *>(pln)->tag, optimal});
}

// Each test gets a fresh planner and log. Stub plans write their tag to the log when destroyed and
// stub solvers write to it when called, so the log has to outlive both; as a member it is still
// there when TearDown destroys the planner.
class Planner : public ::testing::Test {
 protected:
  void SetUp() override {
    plnr = planner_create();
    hook_log = &lg;
    plnr->hook = record_hook;
  }
  void TearDown() override { planner_destroy(plnr); }

  stub_solver *add(int tag) { return add_solver(plnr, tag, &lg); }
  // Ownership passes to the caller, who ends a non-null result with plan_destroy. Null means that
  // no plan was found.
  plan *make(int id) {
    return planner_make_plan_consuming(plnr, problem_ptr(new stub_problem(id))).release();
  }
  // The signature depends on the planner's current thread count and problem flags, so entry()
  // finds a problem only while these are as they were when it was planned.
  problem_signature sig(int id) {
    stub_problem p(id);
    return planner_signature(plnr, &p);
  }
  const memo_entry *entry(int id, unsigned flags) { return planner_lookup(plnr, sig(id), flags); }

  planner *plnr = nullptr;
  log lg;
};

// A problem whose hash stream is that of the in-place forward dft of size
// 8 on aligned arrays; its signature is known independently.
struct dft8_stream : problem {
  // Only the first integer of the stream varies, so the two problems built from this type differ
  // in a single hashed value.
  explicit dft8_stream(int in_place) : problem(problem_kind::other), eq(in_place) {}
  void hash(md5 *m) const override {
    md5_puts(m, "dft");
    for (int v : {eq, 1, 1, 0, 0, 0, 0, 1, 8, 2, 2, 0}) md5_int(m, v);
  }
  void zero() const override {}
  void print(printer *) const override {}
  int eq;
};

}  // namespace

// ------------------------------------------------------------- registry

TEST_F(Planner, CreatedEmpty) {
  EXPECT_EQ(plnr->nsolvers, 0u);
  EXPECT_EQ(plnr->capacity, 0u);
  EXPECT_EQ(plnr->cur_reg_nam, nullptr);
  EXPECT_EQ(plnr->cur_reg_id, 0);
  EXPECT_EQ(plnr->nthr, 1);
  EXPECT_EQ(plnr->problem_flags, 0u);
  EXPECT_EQ(plnr->planner_flags, 0u);
  EXPECT_EQ(plnr->memo_size, 2u);
  EXPECT_EQ(plnr->memo_count, 0u);
}

TEST_F(Planner, RegistryGrowsAndNumbersSolversPerName) {
  plnr->cur_reg_nam = "stub_register";
  solver_register(plnr, nullptr);  // nothing at all, not even an id
  EXPECT_EQ(plnr->cur_reg_id, 0);
  // The capacities agree with growing a full registry from c to c + c/4 + 1 in integer arithmetic:
  // 4 becomes 4 + 1 + 1 = 6, and 8 becomes 8 + 2 + 1 = 11.
  const unsigned capacities[] = {1, 2, 3, 4, 6, 6, 8, 8, 11, 11, 11, 14};
  for (unsigned i = 0; i < 12; ++i) {
    solver_register(plnr, new stub_solver(int(i), &lg));
    EXPECT_EQ(plnr->capacity, capacities[i]) << i;
  }
  for (unsigned i = 0; i < 12; ++i) {
    const solver_registration &r = plnr->registry[i];
    EXPECT_EQ(static_cast<stub_solver *>(r.slv)->tag, int(i));
    EXPECT_STREQ(r.reg_nam, "stub_register");
    EXPECT_EQ(r.nam_hash, string_hash("stub_register"));
    EXPECT_EQ(r.reg_id, int(i));
    EXPECT_EQ(r.slv->refcnt, 1);
  }
}

namespace {
// The current name is passed on because add_solver would otherwise register under its own default
// name and hide the one the table has set. The null log is enough here, since these solvers are
// never asked for a plan.
void reg_two(planner *p) {
  add_solver(p, 10, nullptr, p->cur_reg_nam);
  add_solver(p, 11, nullptr, p->cur_reg_nam);
}
void reg_one(planner *p) { add_solver(p, 20, nullptr, p->cur_reg_nam); }
void reg_none(planner *) {}
}  // namespace

// The function that registers nothing sits between the other two to show that it leaves no gap in
// the registry. Ids count within one name: the first function yields 0 and 1, the last starts at 0
// again although its solver is third overall.
TEST_F(Planner, SolverTableSetsNameAndRestartsIds) {
  const solver_table_entry tbl[] = {{reg_two, "first_register"},
                                    {reg_none, "empty_register"},
                                    {reg_one, "second_register"},
                                    VREK_SOLVER_TABLE_END};
  solver_table_exec(tbl, plnr);
  EXPECT_EQ(plnr->cur_reg_nam, nullptr);
  ASSERT_EQ(plnr->nsolvers, 3u);
  EXPECT_STREQ(plnr->registry[0].reg_nam, "first_register");
  EXPECT_EQ(plnr->registry[0].reg_id, 0);
  EXPECT_EQ(plnr->registry[1].reg_id, 1);
  EXPECT_STREQ(plnr->registry[2].reg_nam, "second_register");
  EXPECT_EQ(plnr->registry[2].reg_id, 0);

  const solver_table_entry empty[] = {VREK_SOLVER_TABLE_END};
  solver_table_exec(empty, plnr);
  EXPECT_EQ(plnr->nsolvers, 3u);
  EXPECT_EQ(plnr->cur_reg_nam, nullptr);
}

TEST(PlannerLifetime, SolversLiveAsLongAsARegistryHoldsThem) {
  log lg;
  bool freed = false;
  planner *a = planner_create();
  planner *b = planner_create();
  stub_solver *s = add_solver(a, 1, &lg);
  s->freed = &freed;
  // add_solver puts back the name it found, and on a new planner that is null, so b needs a name
  // set by hand before the direct registration.
  b->cur_reg_nam = "stub_register";
  solver_register(b, s);
  EXPECT_EQ(s->refcnt, 2);
  planner_destroy(a);
  EXPECT_FALSE(freed);
  planner_destroy(b);
  EXPECT_TRUE(freed);
}

TEST(PlannerDeath, RegistrationNeedsAName) {
  planner *p = planner_create();
  log lg;
  // The statement runs in a child process, so the exit leaves this process and its planner intact,
  // and p still has to be destroyed here. The anchors demand that the message is the whole error
  // output.
  EXPECT_EXIT(solver_register(p, new stub_solver(0, &lg)), ::testing::ExitedWithCode(1),
              "^vrek: kernel/planner:[0-9]+: assertion failed: plnr->cur_reg_nam\n$");
  planner_destroy(p);
}

TEST(PlannerDeath, RegistryHoldsAtMost32767Solvers) {
  // Registry indexes are 16-bit in the memo: the next one would wrap.
  auto fill = [] {
    planner *p = planner_create();
    log lg;
    p->cur_reg_nam = "stub_register";
    for (int i = 0; i < 32767; ++i) solver_register(p, new stub_solver(i, &lg));
    // A different exit code separates a registry that did not fill up as planned from the
    // assertion under test, which exits with 1.
    if (p->nsolvers != 32767) std::exit(2);
    solver_register(p, new stub_solver(0, &lg));
  };
  EXPECT_EXIT(fill(), ::testing::ExitedWithCode(1),
              "^vrek: kernel/planner:[0-9]+: assertion failed: plnr->nsolvers < 32767\n$");
}

// ----------------------------------------------------------- signatures

TEST_F(Planner, SignatureOfAKnownStream) {
  // Words of md5(R, flags 0, 1 thread, the dft stream), computed apart.
  dft8_stream in_place(1), out_of_place(0);
  problem_signature a = planner_signature(plnr, &in_place);
  problem_signature b = planner_signature(plnr, &out_of_place);
  const uint32_t want_double[2][4] = {{0x7f89c2f6, 0xb94616e4, 0x37635b28, 0xbfa301ac},
                                      {0x8b65b012, 0x02ccdae7, 0xb425670e, 0x24c69282}};
  const uint32_t want_single[2][4] = {{0x847d5ddf, 0xd85cc19b, 0xe32ce50c, 0xe8839398},
                                      {0x38573ae0, 0x18183cf0, 0x95912a72, 0x18d1a949}};
  // The expected words depend on the precision the kernel is built for, so the table is chosen by
  // the size of real.
  const auto &want = sizeof(real) == 8 ? want_double : want_single;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.s[i], want[0][i]) << i;
    EXPECT_EQ(b.s[i], want[1][i]) << i;
  }
}

// One input is changed at a time and put back before the next, so each inequality has a single
// cause. The comparison after the last reset shows that the signature follows from the present
// state alone and not from the changes in between.
TEST_F(Planner, SignatureHoldsProblemFlagsAndThreadsButNotPlannerFlags) {
  problem_signature base = sig(7);
  auto same = [&](const problem_signature &x) { return std::memcmp(x.s, base.s, 16) == 0; };
  plnr->planner_flags = ESTIMATE | NO_BUFFERING | KEEP;
  EXPECT_TRUE(same(sig(7)));
  plnr->planner_flags = 0;
  plnr->nthr = 2;
  EXPECT_FALSE(same(sig(7)));
  plnr->nthr = 1;
  plnr->problem_flags = DESTROY_INPUT;
  EXPECT_FALSE(same(sig(7)));
  plnr->problem_flags = 0;
  EXPECT_TRUE(same(sig(7)));
  EXPECT_FALSE(same(sig(8)));
}

// ----------------------------------------------------------------- memo

TEST_F(Planner, MemoGrowsThroughPrimesAndForgetAllShrinksIt) {
  // The sizes agree with m(n) = 1 + n + n/8 in integer arithmetic: once m(count) reaches the size,
  // the table grows to the smallest prime not below m(m(count)). With 6 entries m is 7, which
  // reaches size 7, and m(7) = 8 leads to 11. Every size listed exceeds its count, so a free slot
  // remains.
  const unsigned sizes[] = {3, 5, 5, 7, 7, 11, 11, 11, 13, 13, 17};
  for (unsigned i = 0; i < 11; ++i) {
    // The solver index cycles through 0, 1 and 2, so the check after the rebuilds would notice
    // entries whose contents had been swapped. No solver is registered; the memo stores the index
    // as given.
    planner_insert(plnr, sig_of(i * 7919u, i), 0, int(i % 3));
    EXPECT_EQ(plnr->memo_count, i + 1);
    EXPECT_EQ(plnr->memo_size, sizes[i]) << "after " << i + 1 << " entries";
  }
  for (unsigned i = 0; i < 11; ++i) {  // every entry survives the rebuilds
    const memo_entry *e = planner_lookup(plnr, sig_of(i * 7919u, i), 0);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->slvndx, int(i % 3));
  }
  planner_forget(plnr, 1);
  EXPECT_EQ(plnr->memo_count, 0u);
  EXPECT_EQ(plnr->memo_size, 2u);
  EXPECT_EQ(planner_lookup(plnr, sig_of(0, 0), 0), nullptr);
}

// Two flag words match when one set of restrictions is a subset of the other. ESTIMATE against
// TRUST_COST fails because each has a flag the other lacks, while an empty set is contained in any
// set and so matches ESTIMATE.
TEST_F(Planner, LookupMatchesWhenEitherFlagWordContainsTheOther) {
  struct Case {
    unsigned stored, looked_up;
    bool match;
  } const cases[] = {
      {TRUST_COST | PRUNED_FIRST_PASS, TRUST_COST | PRUNED_FIRST_PASS | ESTIMATE, true},
      {ESTIMATE, 0, true},  // found, but only the other way (see MoreRestrictedEntry...)
      {ESTIMATE, TRUST_COST, false},
      {KEEP | 0x2000, 0, true},  // KEEP and the unused bit never take part
      {NO_BUFFERING | KEEP, NO_BUFFERING, true},
      {PRUNE_POOR, LOOKUP_ONLY, false},
  };
  for (const Case &c : cases) {
    planner_forget(plnr, 1);
    planner_insert(plnr, sig_of(1, 2), c.stored, 0);
    EXPECT_EQ(planner_lookup(plnr, sig_of(1, 2), c.looked_up) != nullptr, c.match)
        << std::hex << c.stored << " / " << c.looked_up;
    // Only the last signature word differs here, so a lookup that compared fewer than four words
    // would wrongly succeed.
    EXPECT_EQ(planner_lookup(plnr, sig_of(1, 2, 0, 1), c.looked_up), nullptr);
  }
}

// An entry whose restrictions contain the new ones, or equal them, is overwritten, and its KEEP
// mark survives only if the solver stays the same. A less restricted entry stays as it is and at
// most gains the mark: {ESTIMATE} with solver 2 takes KEEP from a more restricted insertion of
// solver 2, but not from one of solver 1.
TEST_F(Planner, InsertOverwritesOrMergesTheMatchingEntry) {
  struct Case {
    const char *what;
    unsigned old_flags;
    int old_index;
    unsigned new_flags;
    int new_index;
    unsigned want_flags;  // of the entry found under new_flags, VALID included
    int want_index;
    unsigned want_count;
  } const cases[] = {
      {"same solver keeps its mark", ESTIMATE | KEEP, 0, ESTIMATE, 0, ESTIMATE | KEEP | VALID, 0,
       1},
      {"another solver loses it", ESTIMATE | KEEP, 0, ESTIMATE, 1, ESTIMATE | VALID, 1, 1},
      {"fewer restrictions replace", ESTIMATE | NO_BUFFERING, 0, ESTIMATE, 1, ESTIMATE | VALID, 1,
       1},
      {"more restrictions only mark", ESTIMATE, 2, ESTIMATE | NO_BUFFERING | KEEP, 2,
       ESTIMATE | KEEP | VALID, 2, 1},
      {"more restrictions, other solver", ESTIMATE, 2, ESTIMATE | NO_BUFFERING | KEEP, 1,
       ESTIMATE | VALID, 2, 1},
      {"no outcome recorded", 0, -1, 0, -1, VALID, -1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    planner_forget(plnr, 1);
    planner_insert(plnr, sig_of(5, 6), c.old_flags, c.old_index);
    planner_insert(plnr, sig_of(5, 6), c.new_flags, c.new_index);
    EXPECT_EQ(plnr->memo_count, c.want_count);
    const memo_entry *e = planner_lookup(plnr, sig_of(5, 6), c.new_flags);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags, c.want_flags);
    EXPECT_EQ(e->slvndx, c.want_index);
  }
  // Disjoint flag words make a second entry for the same signature.
  planner_forget(plnr, 1);
  planner_insert(plnr, sig_of(5, 6), ESTIMATE, 0);
  planner_insert(plnr, sig_of(5, 6), TRUST_COST, 1);
  EXPECT_EQ(plnr->memo_count, 2u);
  EXPECT_EQ(planner_lookup(plnr, sig_of(5, 6), TRUST_COST)->slvndx, 1);
}

TEST_F(Planner, KeepPassHandsTheMarkToTheLessRestrictedEntry) {
  // Two entries of one signature, {} and {TRUST_COST}: the first is made
  // by overwriting an {ESTIMATE} entry found before the {TRUST_COST} one.
  struct Case {
    int less_restricted_index;
    unsigned want_count;  // after forget(0)
  } const cases[] = {{0, 1}, {1, 0}};
  for (const Case &c : cases) {
    planner_forget(plnr, 1);
    planner_insert(plnr, sig_of(9, 4), ESTIMATE, 0);
    planner_insert(plnr, sig_of(9, 4), TRUST_COST | KEEP, 0);
    planner_insert(plnr, sig_of(9, 4), 0, c.less_restricted_index);
    ASSERT_EQ(plnr->memo_count, 2u);
    // The marked {TRUST_COST} entry has to merge into {} as the table is rebuilt, being the more
    // restricted of the two. With solver 0 in both, {} takes over the mark and survives alone.
    // With solver 1 in {}, the mark is not handed over, so neither entry remains.
    planner_forget(plnr, 0);
    EXPECT_EQ(plnr->memo_count, c.want_count) << c.less_restricted_index;
    if (c.want_count) {
      const memo_entry *e = planner_lookup(plnr, sig_of(9, 4), 0);
      EXPECT_EQ(e->flags, KEEP | VALID);
    }
  }
}

TEST_F(Planner, ForgetKeepsOnlyMarkedEntries) {
  planner_insert(plnr, sig_of(1, 1), ESTIMATE | KEEP, 0);
  planner_insert(plnr, sig_of(2, 2), ESTIMATE, 0);
  // A recorded failure, index -1, can carry the mark too and is kept like a solution.
  planner_insert(plnr, sig_of(3, 3), KEEP, -1);
  planner_forget(plnr, 0);
  EXPECT_EQ(plnr->memo_count, 2u);
  EXPECT_EQ(plnr->memo_size, 5u);
  EXPECT_NE(planner_lookup(plnr, sig_of(1, 1), ESTIMATE), nullptr);
  EXPECT_EQ(planner_lookup(plnr, sig_of(2, 2), ESTIMATE), nullptr);
  planner_forget(plnr, 1);
  EXPECT_EQ(plnr->memo_count, 0u);
}

// ---------------------------------------------------------------- planning

TEST_F(Planner, NoSolversRecordsThatNothingApplies) {
  EXPECT_EQ(make(1), nullptr);
  // That no solver applies is itself stored, as index -1, so the failure is remembered like any
  // other outcome.
  const memo_entry *e = entry(1, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->slvndx, -1);
  add(0);  // registered later: the memo still answers, without a search
  EXPECT_EQ(make(1), nullptr);
  EXPECT_TRUE(lg.calls.empty());
  EXPECT_EQ(plnr->memo_count, 1u);
  EXPECT_TRUE(lg.hooks.empty());
}

TEST_F(Planner, SecondPlanReRunsTheWinnerUnderItsFlags) {
  // Solver 0 does not apply to problem 1, so the winner has index 1 and the re-run cannot pass by
  // merely calling the first solver.
  add(0)->ids = {2};
  add(1);
  plnr->planner_flags = ESTIMATE | NO_BUFFERING;
  plan *first = make(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<stub_plan *>(first)->tag, 1);
  plan_destroy(first);
  lg.calls.clear();

  // The stored set {ESTIMATE, NO_BUFFERING} is contained in this request, so the entry may answer
  // it.
  plnr->planner_flags = ESTIMATE | NO_BUFFERING | TRUST_COST | KEEP;
  plan *again = make(1);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(lg.calls.size(), 1u);  // no search
  EXPECT_EQ(lg.calls[0].solver, 1);
  // The re-run sees the flags stored with the entry, not those of the request: TRUST_COST is left
  // out, LOOKUP_ONLY is added, and KEEP is carried over so that sub-problems get marked as well.
  EXPECT_EQ(lg.calls[0].planner_flags, ESTIMATE | NO_BUFFERING | LOOKUP_ONLY | KEEP);
  EXPECT_EQ(entry(1, 0x1fff)->flags, ESTIMATE | NO_BUFFERING | KEEP | VALID);
  EXPECT_EQ(plnr->planner_flags, ESTIMATE | NO_BUFFERING | TRUST_COST | KEEP);
  plan_destroy(again);
}

// Lookup does find the {ESTIMATE} entry for an empty flag word, but a solution found under a
// restriction the request lacks must not answer it. The new search then overwrites the entry, so
// the count stays at 1.
TEST_F(Planner, MoreRestrictedEntryDoesNotAnswerAndIsOverwritten) {
  add(0);
  plnr->planner_flags = ESTIMATE;
  plan_destroy(make(1));
  plnr->planner_flags = 0;
  lg.calls.clear();
  plan_destroy(make(1));
  ASSERT_EQ(lg.calls.size(), 1u);
  EXPECT_EQ(lg.calls[0].planner_flags, 0u);  // a search, not a re-run
  EXPECT_EQ(plnr->memo_count, 1u);
  EXPECT_EQ(entry(1, 0)->flags, VALID);
}

TEST_F(Planner, FailedReRunFallsBackToTheSearch) {
  // Refusing only under LOOKUP_ONLY lets the first search succeed and makes the re-run of the
  // remembered solver fail. The second make therefore shows two calls, the failed re-run and then
  // an ordinary search.
  add(0)->refuse = [](const planner *p) { return (p->planner_flags & LOOKUP_ONLY) != 0; };
  plan_destroy(make(1));
  lg.calls.clear();
  plan *pln = make(1);
  ASSERT_NE(pln, nullptr);
  ASSERT_EQ(lg.calls.size(), 2u);
  EXPECT_EQ(lg.calls[0].planner_flags, LOOKUP_ONLY);
  EXPECT_EQ(lg.calls[1].planner_flags, 0u);
  plan_destroy(pln);
}

TEST_F(Planner, PrunedFirstPassAndItsOutcomes) {
  // Solver 0 plans problem 1 through child 2; solver 1 solves 2 but
  // refuses under PRUNE_POOR.  Pass 0 fails at the child, whose null
  // outcome keeps PRUNE_POOR; pass 1 then plans both.
  stub_solver *parent = add(0);
  parent->ids = {1};
  parent->children = {2};
  stub_solver *leaf = add(1);
  leaf->ids = {2};
  leaf->refuse = [](const planner *p) { return (p->planner_flags & PRUNE_POOR) != 0; };

  plnr->planner_flags = PRUNED_FIRST_PASS | ESTIMATE;
  plan *pln = make(1);
  ASSERT_NE(pln, nullptr);
  const unsigned pruned = PRUNED_FIRST_PASS | ESTIMATE | PRUNE_POOR;
  std::vector<std::pair<int, unsigned>> seen;
  for (const call &c : lg.calls)
    if (c.problem == 2) seen.push_back({c.solver, c.planner_flags});
  // The child's search inside pass 0 runs a single pruned pass; the one
  // inside pass 1 runs both.
  const unsigned full = PRUNED_FIRST_PASS | ESTIMATE;
  // Solver 0 appears although it does not apply to problem 2, because the stub records a call
  // before it checks the id. The first pair comes from the parent's pass 0; the other two pairs
  // are the child's own pruned and full passes inside the parent's pass 1.
  const std::vector<std::pair<int, unsigned>> want = {{0, pruned}, {1, pruned}, {0, pruned},
                                                      {1, pruned}, {0, full},   {1, full}};
  EXPECT_EQ(seen, want);
  // The child's failure was stored with PRUNE_POOR, so it could not answer the request without
  // that flag. The later success, being less restricted, replaced it, which leaves one entry per
  // problem.
  const memo_entry *child = entry(2, PRUNED_FIRST_PASS | ESTIMATE);
  EXPECT_EQ(child->slvndx, 1);
  EXPECT_EQ(child->flags, PRUNED_FIRST_PASS | ESTIMATE | VALID);
  EXPECT_EQ(plnr->memo_count, 2u);
  plan_destroy(pln);
}

// With an empty memo, LOOKUP_ONLY forbids the search and planning fails without calling a solver.
// The failure is stored with LOOKUP_ONLY among its flags; without it, the entry would also answer
// the ordinary request that follows and block its search.
TEST_F(Planner, NullOutcomeUnderLookupOnlyDoesNotBlockASearch) {
  add(0);
  plnr->planner_flags = LOOKUP_ONLY;
  EXPECT_EQ(make(1), nullptr);
  EXPECT_TRUE(lg.calls.empty());
  EXPECT_EQ(entry(1, LOOKUP_ONLY)->flags, LOOKUP_ONLY | VALID);
  plnr->planner_flags = 0;
  plan *pln = make(1);
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(entry(1, 0)->flags, VALID);
  EXPECT_EQ(plnr->memo_count, 1u);
  plan_destroy(pln);
}

// The hook fires with 0 for each candidate as it is costed and with 1 for the final result. The
// first candidate is costed only when a second turns up, so a lone one keeps cost 0. A later plan
// must be strictly cheaper: of the estimates 5, 3, 3 the second wins and the third is destroyed. A
// preset cost of 7 counts only under TRUST_COST, where it loses to 5; otherwise the estimate of 1
// replaces it and wins.
TEST_F(Planner, SearchCostsLazilyAndTiesKeepTheEarlier) {
  struct Case {
    const char *what;
    std::vector<double> estimates;
    std::vector<double> preset;  // costs the solvers set themselves
    unsigned flags;
    int winner;
    std::vector<int> destroyed;
    std::vector<std::pair<int, int>> hooks;
    double winner_cost;
  } const cases[] = {
      {"cheaper later wins, tie keeps it",
       {5, 3, 3},
       {0, 0, 0},
       ESTIMATE,
       1,
       {0, 2},
       {{0, 0}, {1, 0}, {2, 0}, {1, 1}},
       3},
      {"free first plan costed once",
       {0, 3, 3},
       {0, 0, 0},
       ESTIMATE,
       0,
       {1, 2},
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}},
       0},
      {"single candidate stays uncosted", {4}, {0}, ESTIMATE, 0, {}, {{0, 1}}, 0},
      {"trusted cost kept",
       {1, 5},
       {7, 0},
       ESTIMATE | TRUST_COST,
       1,
       {0},
       {{0, 0}, {1, 0}, {1, 1}},
       5},
      {"untrusted cost replaced", {1, 5}, {7, 0}, ESTIMATE, 0, {1}, {{0, 0}, {1, 0}, {0, 1}}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Registered solvers and memo entries would carry over into the next case, so each one gets a
    // new planner. TearDown destroys the last.
    planner_destroy(plnr);
    plnr = planner_create();
    plnr->hook = record_hook;
    // Assigning in place keeps the address of the log, so hook_log and the new solvers still point
    // at it.
    lg = log();
    for (std::size_t i = 0; i < c.estimates.size(); ++i) {
      stub_solver *s = add(int(i));
      s->estimate = c.estimates[i];
      s->preset_cost = c.preset[i];
    }
    plnr->planner_flags = static_cast<uint16_t>(c.flags);
    plan *pln = make(1);
    ASSERT_NE(pln, nullptr);
    EXPECT_EQ(static_cast<stub_plan *>(pln)->tag, c.winner);
    EXPECT_EQ(pln->cost, c.winner_cost);
    // This has to be compared before the winner is destroyed below, which would add its own tag to
    // the list.
    EXPECT_EQ(lg.destroyed, c.destroyed);
    EXPECT_EQ(lg.hooks, c.hooks);
    EXPECT_EQ(entry(1, c.flags)->slvndx, c.winner);
    plan_destroy(pln);
  }
}

// Solver 0 changes the state and then refuses; solver 1 changes it and returns a plan. The planner
// has to undo the changes after both outcomes, and the call records of solvers 1 and 2 show
// whether it did. Three calls in all also show that a successful pruned pass is not followed by a
// second pass.
TEST_F(Planner, EverySolverFindsTheStateAsBefore) {
  auto meddle = [](planner *p) {
    p->problem_flags |= DESTROY_INPUT | NO_DHT_R2HC;
    p->nthr = 7;
    p->planner_flags = static_cast<uint16_t>(p->planner_flags | NO_BUFFERING | ESTIMATE);
  };
  stub_solver *a = add(0);
  a->before = meddle;
  a->refuse = [](const planner *) { return true; };
  add(1)->before = meddle;
  add(2);
  plnr->nthr = 3;
  plnr->problem_flags = CONSERVE_MEMORY;
  plnr->planner_flags = PRUNED_FIRST_PASS | ESTIMATE;
  plan *pln = make(1);
  ASSERT_NE(pln, nullptr);
  ASSERT_EQ(lg.calls.size(), 3u);
  for (const call &c : lg.calls) {
    EXPECT_EQ(c.nthr, 3);
    EXPECT_EQ(c.problem_flags, CONSERVE_MEMORY);
    EXPECT_EQ(c.planner_flags, PRUNED_FIRST_PASS | ESTIMATE | PRUNE_POOR);
  }
  plan_destroy(pln);

  // The re-run of a remembered solver restores them too.
  lg.calls.clear();
  // The remembered solver is 1, whose changes run again here, so the checks on the planner
  // afterwards cover the restoring after a re-run.
  pln = make(1);
  ASSERT_EQ(lg.calls.size(), 1u);
  EXPECT_EQ(plnr->nthr, 3);
  EXPECT_EQ(plnr->problem_flags, CONSERVE_MEMORY);
  EXPECT_EQ(plnr->planner_flags, PRUNED_FIRST_PASS | ESTIMATE);
  plan_destroy(pln);
}

TEST_F(Planner, KeepReplanMarksTheSolutionAndItsSubProblems) {
  // Problem 1 by solver 0 through child 2, or by solver 1 through child 3
  // (cheaper); 2 and 3 by the leaf solver 2.
  stub_solver *via2 = add(0);
  via2->ids = {1};
  via2->children = {2};
  via2->estimate = 5;
  stub_solver *via3 = add(1);
  via3->ids = {1};
  via3->children = {3};
  via3->estimate = 3;
  add(2)->ids = {2, 3};

  plnr->planner_flags = ESTIMATE;
  plan_destroy(make(1));
  // The losing route counts as well: problem 2 was planned while solver 0 was tried, so it has an
  // entry beside 1 and 3.
  EXPECT_EQ(plnr->memo_count, 3u);
  planner_forget(plnr, 0);  // nothing was marked
  EXPECT_EQ(plnr->memo_count, 0u);

  plan *pln = make(1);
  lg.hooks.clear();
  plnr->planner_flags = ESTIMATE | KEEP;
  // With KEEP the memo answers, and only solver 1 and its child 3 are run again. Their entries
  // gain the mark, while that of problem 2 is never reached and is dropped by the next forget.
  plan *kept = make(1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(static_cast<stub_plan *>(kept)->tag, 1);
  // Each make_plan reports its result once: the child, then the parent.
  const std::vector<std::pair<int, int>> hooks = {{2, 1}, {1, 1}};
  EXPECT_EQ(lg.hooks, hooks);
  plnr->planner_flags = ESTIMATE;
  planner_forget(plnr, 0);
  EXPECT_EQ(plnr->memo_count, 2u);
  EXPECT_NE(entry(1, ESTIMATE), nullptr);
  EXPECT_NE(entry(3, ESTIMATE), nullptr);
  EXPECT_EQ(entry(2, ESTIMATE), nullptr);
  plan_destroy(kept);
  plan_destroy(pln);
}

// The memo cannot stop this recursion, because an outcome is stored only once its search has
// ended. Each level calls the solver once until the depth limit returns null, then every level
// fails in turn; the depth has to be back at 0, or later planning would start with less room.
TEST_F(Planner, SelfRecursionEndsAtTheDepthLimit) {
  stub_solver *s = add(0);
  s->children = {1};  // plans problem 1 through problem 1
  plnr->planner_flags = ESTIMATE;
  EXPECT_EQ(make(1), nullptr);
  EXPECT_EQ(plnr->depth, 0);
  EXPECT_EQ(lg.calls_of(0), planner_max_depth);
  EXPECT_EQ(entry(1, ESTIMATE)->slvndx, -1);
}

// ------------------------------------------------------------------ costing

namespace {
// Runs for a number of counter ticks, so that timing sees known costs.
struct spin_plan : stub_plan {
  spin_plan(int tag, log *lg, uint64_t ticks_) : stub_plan(tag, lg), ticks(ticks_) {}
  void solve(const problem *) override {
    ++solves;
    uint64_t t0 = cycle_counter_read();
    // Subtracting unsigned values gives the elapsed ticks even if the counter wraps in between.
    while (cycle_counter_read() - t0 < ticks) {
    }
  }
  uint64_t ticks;
};
struct spin_solver : solver {
  spin_solver(int tag_, log *lg_, uint64_t ticks_) : tag(tag_), lg(lg_), ticks(ticks_) {}
  plan_ptr make_plan(const problem *, planner *) const override {
    spin_plan *p = new spin_plan(tag, lg, ticks);
    // For 20000 ticks the estimate is 50 and for 2000 ticks it is 500, the reverse of the timed
    // order, so the winner reveals which way of costing was used.
    p->ops.other = 1e6 / double(ticks);  // the estimate prefers the slow one
    return plan_ptr(p);
  }
  int tag;
  log *lg;
  uint64_t ticks;
};
}  // namespace

TEST_F(Planner, TimingPicksTheFasterPlan) {
  plnr->cur_reg_nam = "spin_register";
  solver_register(plnr, new spin_solver(0, &lg, 20000));
  solver_register(plnr, new spin_solver(1, &lg, 2000));
  // The hook sees every cost.
  std::vector<double> costs;
  // A static pointer can be used in the hook lambda without a capture, which a reference to the
  // local vector would need.
  static std::vector<double> *sink;
  sink = &costs;
  plnr->hook = [](plan *p, const problem *, int optimal) {
    if (!optimal) sink->push_back(p->cost);
    // A timed plan must be asleep again by the time the hook sees it, and it must really have been
    // run.
    EXPECT_EQ(p->awake_count, 0);
    EXPECT_GT(static_cast<stub_plan *>(p)->solves, 0);
  };
  // The problem stays with the test instead of being handed over, so its zeroed counter can be
  // read after planning.
  stub_problem prb(1);
  plan *pln = plnr->make_plan(&prb).release();
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(static_cast<stub_plan *>(pln)->tag, 1);
  ASSERT_EQ(costs.size(), 2u);
  EXPECT_GE(costs[0], 20000.0);
  EXPECT_GE(costs[1], 2000.0);
  EXPECT_LT(costs[1], costs[0]);
  EXPECT_EQ(prb.zeroed, 2);  // once per timed candidate
  plan_destroy(pln);

  // Without this, the entry found by timing, having no restrictions, would answer the ESTIMATE
  // request. The hook goes too, because it expects plans that have been run and estimating runs
  // none.
  planner_forget(plnr, 1);
  plnr->hook = nullptr;
  plnr->planner_flags = ESTIMATE;
  pln = plnr->make_plan(&prb).release();
  EXPECT_EQ(static_cast<stub_plan *>(pln)->tag, 0);
  plan_destroy(pln);
}
