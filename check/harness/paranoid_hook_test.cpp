// The planner hook's paranoid check of real-to-real plans: the hook is
// handed a library rdft problem over arrays of its own and a stand-in plan
// (a direct long-double sum), and verifies it on the spot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check/harness/r2r_oracle.h"
#include "api/api.h"
#include "kernel/planner.h"
#include "kernel/tensor.h"
#include "korrin2/bench.h"
#include "rdft/rdft.h"
#include "tests/hook.h"

using namespace VREK_NS;
using namespace VREK_BENCH_NS;

namespace {

const double kTol = VREK_SINGLE ? 1e-3 : 1e-10;

int harness_kind(rdft_kind k) {
  switch (k) {
    case R2HC:
      return R2R_R2HC;
    case HC2R:
      return R2R_HC2R;
    case DHT:
      return R2R_DHT;
    default:
      return k - REDFT00 + R2R_REDFT00;
  }
}

std::vector<bench_tensor_dim> dims_of(const tensor *t) {
  std::vector<bench_tensor_dim> d;
  for (int i = 0; FINITE_RNK(t->rnk) && i < t->rnk; ++i)
    d.push_back({t->dims[i].n, t->dims[i].is, t->dims[i].os});
  return d;
}

// The transform of the problem it was made for, whatever it is run on.
struct oracle_rdft_plan final : rdft_plan {
  oracle_rdft_plan(const problem *prb, r2r_oracle::faults f_) : f(f_) {
    const rdft_problem *p = static_cast<const rdft_problem *>(prb);
    sz = dims_of(p->sz);
    vec = dims_of(p->vecsz);
    for (int i = 0; i < p->sz->rnk; ++i) kinds.push_back(harness_kind(p->kind[i]));
  }
  void apply(real *I, real *O) override {
    ++applies;
    r2r_oracle::transform(sz, kinds, vec, I, O, f);
  }
  void print(printer *) const override {}

  std::vector<bench_tensor_dim> sz, vec;
  std::vector<int> kinds;
  r2r_oracle::faults f;
  int applies = 0;
};

struct ParanoidHook : ::testing::Test {
  void SetUp() override {
    use_paranoid = 1;
    verbose_level = 1;
    the_plan = nullptr;
    planner_hook_install();
    bench_srand(1);
  }
  void TearDown() override {
    planner_hook_uninstall();
    use_paranoid = 0;
    verbose_level = 0;
  }

  // What the hook prints for the plan; the plan under test never stays
  // in the_plan.
  static std::string check(plan *pln, const problem *prb) {
    ::testing::internal::CaptureStdout();
    global_planner()->hook(pln, prb, 0);
    std::fflush(stdout);
    EXPECT_EQ(the_plan, nullptr);
    return ::testing::internal::GetCapturedStdout();
  }

  std::vector<real> in = std::vector<real>(512), out = std::vector<real>(512);
};

struct Case {
  const char *name;
  problem *(*make)(real *in, real *out);
};

const Case kCases[] = {
    {"r2hc 8",
     [](real *I, real *O) {
       return rdft_problem_create_1_consuming(tensor_create_1d(8, 1, 1), tensor_create_0d(), I, O,
                                              R2HC)
           .release();
     }},
    {"hc2r 7 strided",
     [](real *I, real *O) {
       return rdft_problem_create_1_consuming(tensor_create_1d(7, 3, 2), tensor_create_0d(), I, O,
                                              HC2R)
           .release();
     }},
    {"dht 6 x 3 in place",
     [](real *I, real *) {
       return rdft_problem_create_1_consuming(tensor_create_1d(6, 1, 1), tensor_create_1d(3, 6, 6),
                                              I, I, DHT)
           .release();
     }},
    {"redft10 x rodft11 x 2",
     [](real *I, real *O) {
       const rdft_kind k[2] = {REDFT10, RODFT11};
       return rdft_problem_create_consuming(tensor_create_2d(5, 4, 4, 4, 1, 1),
                                            tensor_create_1d(2, 20, 20), I, O, k)
           .release();
     }},
    {"rodft00 of one point x 4",
     [](real *I, real *O) {
       return rdft_problem_create_1_consuming(tensor_create_1d(1, 1, 1), tensor_create_1d(4, 2, 3),
                                              I, O, RODFT00)
           .release();
     }},
};

TEST_F(ParanoidHook, VerifiesRealToRealPlans) {
  for (const Case &c : kCases) {
    problem *prb = c.make(in.data(), out.data());
    oracle_rdft_plan pln(prb, {});
    const std::string line = check(&pln, prb);
    double e[3] = {-1, -1, -1};
    char end = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "%lg %lg %lg%c", &e[0], &e[1], &e[2], &end), 4)
        << c.name << ": " << line;
    EXPECT_EQ(end, '\n') << c.name;
    for (double x : e) EXPECT_LE(x, kTol) << c.name << ": " << line;
    EXPECT_GT(pln.applies, 0) << c.name;
    EXPECT_EQ(pln.awake_count, 0) << c.name;
    problem_destroy(prb);
  }
}

TEST_F(ParanoidHook, StopsAtAWrongPlan) {
  for (const Case &c : kCases) {
    problem *prb = c.make(in.data(), out.data());
    r2r_oracle::faults f;
    f.kind = R2R_RODFT01;  // of no problem above
    oracle_rdft_plan pln(prb, f);
    // the hook itself, not check: a capture still open when the child exits
    // would leave its file behind
    EXPECT_EXIT(global_planner()->hook(&pln, prb, 0), ::testing::ExitedWithCode(1),
                "^Found relative error [^\n]* \\(impulse 1\\)\n")
        << c.name;
    problem_destroy(prb);
  }
}

// Kinds the harness has no test for, and a hook without the option, leave
// the plan unchecked.
TEST_F(ParanoidHook, SkipsWhatItCannotVerify) {
  for (rdft_kind k : {R2HC01, R2HC10, R2HC11, HC2R01, HC2R10, HC2R11}) {
    const rdft_kind kinds[2] = {REDFT10, k};
    problem *prb = rdft_problem_create_consuming(tensor_create_2d(4, 4, 4, 4, 1, 1),
                                                 tensor_create_0d(), in.data(), out.data(), kinds)
                       .release();
    oracle_rdft_plan pln(prb, {});
    EXPECT_EQ(check(&pln, prb), "") << k;
    EXPECT_EQ(pln.applies, 0) << k;
    problem_destroy(prb);
  }
  use_paranoid = 0;
  problem *prb = kCases[0].make(in.data(), out.data());
  oracle_rdft_plan pln(prb, {});
  EXPECT_EQ(check(&pln, prb), "");
  EXPECT_EQ(pln.applies, 0);
  problem_destroy(prb);
}

}  // namespace
