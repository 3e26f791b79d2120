// The buffered solver: its batch rule, layout, limits, and results equal
// to those of the plan that transforms without a buffer.
#include "check/dft/complex_planner.h"
#include "kernel/solvers_common.h"

using namespace complex_planner;

namespace {

const char *const BUFFERED = VREK_XSTR(dft_buffered_register);

class Buffered : public ::testing::Test {
 protected:
  void SetUp() override { plnr = complex_planner_create(); }
  void TearDown() override { planner_destroy(plnr); }

  plan *make(instance &inst, unsigned pflags = 0, uint32_t bflags = 0) {
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = bflags;
    problem *p = inst.make_problem();
    plan *pln = find_solver(plnr, BUFFERED, 0)->make_plan(p, plnr).release();
    problem_destroy(p);
    return pln;
  }

  planner *plnr = nullptr;
};

// The skew of the buffer in vector and scalar builds.
int skewed(int vector_build, int scalar_build) { return VREK_SIMD ? vector_build : scalar_build; }

// Equal values, unwritten (NaN) places included.
bool same_values(const std::vector<real> &a, const std::vector<real> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  return true;
}

}  // namespace

TEST(BufferedBatch, VectorsPerBatch) {
  struct {
    int n, vl, nbuf;
  } cases[] = {
      {1000, 12, 8},  // no divisor of 12 in [8, 12)
      {100, 18, 9},  {100, 24, 8},   {100, 3, 3},  {100, 20, 10},
      {100, 21, 8},  {2000, 100, 4},  // 8192 / 2000 divides 100
      {10000, 5, 1}, {64, 1, 1},     {8192, 2, 1}, {1 << 30, 3, 1},
  };
  for (auto &c : cases) EXPECT_EQ(nbuf_compute(c.n, c.vl, 8, 8192), c.nbuf) << c.n << " " << c.vl;
}

TEST_F(Buffered, PlansTheirBatchesAndMatchTheUnbufferedPlan) {
  struct {
    layout l;
    std::string head;
    const char *tail;
  } cases[] = {
      {interleaved({{64, 1, 3}}, {}, false), "(dft-buffered-64/1-0\n", nullptr},
      // Two batches of 8 and a rest of 5, 16 vectors in.
      {interleaved({{100, 1, 1}}, {{21, 100, 100}}, true),
       "(dft-buffered-100-x8/21-" + std::to_string(skewed(2, 1)) + "\n", "-x5"},
      {interleaved({{100, 1, 3}}, {{20, 100, 300}}, false),
       "(dft-buffered-100-x10/20-" + std::to_string(skewed(2, 1)) + "\n", "(dft-nop))"},
      {interleaved({{16, 1, 3}}, {{24, 16, 48}}, false),
       "(dft-buffered-16-x8/24-" + std::to_string(skewed(6, 5)) + "\n", "(dft-nop))"},
      {interleaved({{14, 1, 3}}, {{16, 14, 42}}, false),
       "(dft-buffered-14-x8/16-" + std::to_string(skewed(0, 7)) + "\n", nullptr},
      {interleaved({{15, 1, 3}}, {{16, 15, 45}}, false),
       "(dft-buffered-15-x8/16-" + std::to_string(skewed(7, 6)) + "\n", nullptr},
      // In place with strides that differ: one batch holds every vector.
      {interleaved({{16, 1, 3}}, {{3, 48, 48}}, true), "(dft-buffered-16-x3/3-", "(dft-nop))"},
      // The parts exchanged, as backward transforms are planned.
      {{{{64, 2, 6}}, {{3, 128, 384}}, 1, 0, 1, 0, false}, "(dft-buffered-64-x3/3-", nullptr},
      {{{{32, 1, 4}}, {{5, 32, 128}}, 0, 200, 0, 700, false}, "(dft-buffered-32-x5/5-", nullptr},
      // A rest of one vector.
      {interleaved({{17, 1, 2}}, {{9, 17, 40}}, false), "(dft-buffered-17-x8/9-", nullptr},
  };
  // Both plans on scalar kernels: with vector kernels the buffered copy may
  // take a kernel the unbuffered plan cannot, and round differently.
  for (auto &c : cases) {
    instance inst(c.l), unbuffered(c.l);
    plan *pln = make(inst, 0, NO_SIMD);
    ASSERT_NE(pln, nullptr) << c.head;
    const std::string s = print_plan(pln);
    EXPECT_EQ(s.rfind(c.head, 0), 0u) << s;
    if (c.tail) {
      EXPECT_NE(s.find(c.tail), std::string::npos) << s;
    }
    run(pln, inst);
    EXPECT_LE(transform_error(inst), accuracy_bound(c.l.sz[0].n)) << s;

    plan *other = plan_instance(plnr, unbuffered, VREK_ESTIMATE | VREK_NO_BUFFERING | VREK_NO_SIMD);
    ASSERT_NE(other, nullptr);
    run(other, unbuffered);
    EXPECT_TRUE(same_values(inst.in, unbuffered.in)) << s << "\n" << print_plan(other);
    EXPECT_TRUE(same_values(inst.out, unbuffered.out)) << s << "\n" << print_plan(other);
    plan_destroy(other);
    plan_destroy(pln);
  }
}

TEST_F(Buffered, Refusals) {
  const layout oop = interleaved({{64, 1, 3}}, {}, false);
  const layout large = interleaved({{BUFFERED_MAX_BUFFER + 1, 1, 3}}, {}, false);
  struct {
    const char *why;
    layout l;
    unsigned pflags;
    uint32_t bflags;
  } cases[] = {
      {"unit output stride", interleaved({{64, 1, 1}}, {}, false), 0, 0},
      {"negative output stride", interleaved({{64, 1, -3}}, {}, false), 0, 0},
      {"split output, unit stride", {{{64, 1, 1}}, {}, 0, 64, 0, 64, false}, 0, 0},
      {"no buffering", oop, NO_BUFFERING, 0},
      {"pruned pass: out of place", oop, PRUNE_POOR, 0},
      {"pruned pass: too large", interleaved({{BUFFERED_MAX_BUFFER + 1, 1, 1}}, {}, true),
       PRUNE_POOR, 0},
      {"conserve memory", large, 0, CONSERVE_MEMORY},
      {"two loops", interleaved({{8, 1, 3}}, {{2, 100, 300}, {3, 8, 24}}, false), 0, 0},
      {"no loop elements", interleaved({{8, 1, 3}}, {{0, 8, 24}}, false), 0, 0},
      {"rank 2", interleaved({{8, 8, 24}, {8, 1, 3}}, {}, false), 0, 0},
      {"rank 0", interleaved({}, {{8, 1, 3}}, false), 0, 0},
      // 20 vectors take two batches: the first would overwrite input of the second.
      {"in place, unequal strides, batches", interleaved({{16, 1, 3}}, {{20, 48, 48}}, true), 0, 0},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(inst, c.pflags, c.bflags);
    EXPECT_EQ(pln, nullptr) << c.why << ": " << print_plan(pln);
    plan_destroy(pln);
  }
}

TEST_F(Buffered, ConserveMemoryKeepsToTheLimit) {
  // At the limit the solver still applies, and computes the transform.
  instance at(interleaved({{BUFFERED_MAX_BUFFER, 1, 3}}, {}, false));
  plan *pln = make(at, 0, CONSERVE_MEMORY);
  ASSERT_NE(pln, nullptr);
  run(pln, at);
  EXPECT_LE(transform_error(at, 16), accuracy_bound(BUFFERED_MAX_BUFFER));
  plan_destroy(pln);

  // Past it, the planner finds a plan without it.
  const int n = BUFFERED_MAX_BUFFER + 1;
  instance past(interleaved({{n, 1, 3}}, {}, false));
  pln = plan_instance(plnr, past, VREK_ESTIMATE | VREK_CONSERVE_MEMORY);
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(print_plan(pln).find("dft-buffered-" + std::to_string(n)), std::string::npos);
  run(pln, past);
  EXPECT_LE(transform_error(past, 16), accuracy_bound(n));
  plan_destroy(pln);
}

TEST_F(Buffered, PlansLoopsWhoseBatchStrideExceedsAnInt) {
  // Three vectors 2^30 reals apart take one batch whose input and output
  // advance (3 * 2^30 reals) is beyond an int.  Only planned: the arrays
  // are never touched.
  const int vs = 1 << 30;
  tensor_ptr sz = tensor_create_1d(64, 2, 6), vecsz = tensor_create_1d(3, vs, vs);
  alignas(16) static real base[4];
  problem *p =
      dft_problem_create_consuming(std::move(sz), std::move(vecsz), base, base + 1, base, base + 1)
          .release();
  plnr->planner_flags = ESTIMATE;
  plan *pln = find_solver(plnr, BUFFERED, 0)->make_plan(p, plnr).release();
  problem_destroy(p);
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(print_plan(pln).rfind("(dft-buffered-64-x3/3-", 0), 0u) << print_plan(pln);
  plan_destroy(pln);
}
