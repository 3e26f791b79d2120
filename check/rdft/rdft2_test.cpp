// The real-input (rdft2) structural and radix-2 solvers: each solver's own
// plan on the problems it is for, checked against the definition; the
// problems each refuses; and real-input transforms of every shape planned
// by a standard planner.
#include <gtest/gtest.h>

#include <cstdint>

#include "check/rdft/real_check.h"
#include "kernel/solvers_common.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"
#if VREK_SIMD
#include <cstring>
#include <random>
#include <vector>

#include "rdft/simd/radix2_pairs.h"
#endif

using namespace real_check;

namespace {

const char *const VRANK_GEQ1 = VREK_XSTR(rdft2_vrank_geq1_register);
const char *const NOP = VREK_XSTR(rdft2_nop_register);
const char *const RANK0 = VREK_XSTR(rdft2_rank0_register);
const char *const BUFFERED = VREK_XSTR(rdft2_buffered_register);
const char *const RANK_GEQ2 = VREK_XSTR(rdft2_rank_geq2_register);
const char *const RADIX2 = VREK_XSTR(rdft2_radix2_register);
enum { R2HC2_DFT, R2HC2_RDFT, HC2R2_DFT, HC2R2_RDFT };

class Rdft2 : public ::testing::Test {
 protected:
  void SetUp() override {
    plnr = planner_create();
    planner_configure(plnr);
  }
  void TearDown() override { planner_destroy(plnr); }

  const solver *find(const char *name, int id) {
    for (unsigned i = 0; i < plnr->nsolvers; ++i)
      if (std::string(plnr->registry[i].reg_nam) == name && plnr->registry[i].reg_id == id)
        return plnr->registry[i].slv;
    ADD_FAILURE() << "no solver " << name << " " << id;
    return nullptr;
  }

  plan *make(const char *name, int id, problem_ptr p, unsigned pflags = 0, unsigned bflags = 0) {
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = bflags;
    const solver *s = find(name, id);
    return s ? s->make_plan(p.get(), plnr).release() : nullptr;
  }
  plan *make(const char *name, int id, instance &inst, unsigned pflags = 0, unsigned bflags = 0) {
    return make(name, id, problem_ptr(inst.make_problem()), pflags, bflags);
  }

  // The standard planner's plan under public flags.
  plan *planned(instance &inst, unsigned flags) {
    planner_map_flags(plnr, flags);
    problem_ptr p(inst.make_problem());
    return planner_make_plan(plnr, p.get()).release();
  }

  planner *plnr = nullptr;
};

}  // namespace

TEST_F(Rdft2, StructuralPlansComputeTheTransform) {
  int rw, cw;
  const dims sz8 = standard({8}, R2HC, false, false, &rw, &cw);
  struct {
    const char *name;
    int id;
    layout l;
    unsigned bflags;
    const char *head;
  } cases[] = {
      {VRANK_GEQ1, 0, r2c("r8*3", {8}, false, false, 3), 0, "(rdft2-vrank>=1-x3/1\n"},
      {VRANK_GEQ1, 1, rdft2_layout("two loops", sz8, {{3, 40, 50}, {2, 8, 10}}, R2HC), 0,
       "(rdft2-vrank>=1-x2/-1\n"},
      {VRANK_GEQ1, 0, c2r("rib8*3", {8}, true, false, 3), 0, "(rdft2-vrank>=1-x3/1\n"},
      {NOP, 0, rdft2_layout("rib1*4", {}, {{4, 2, 2}}, HC2R, true), 0, "(rdft2-nop)"},
      {NOP, 0, rdft2_layout("no loop", sz8, {{0, 8, 10}}, R2HC), 0, "(rdft2-nop)"},
      {RANK0, 0, rdft2_layout("r1", {}, {}, R2HC), 0, "(rdft2-r2hc-rank0)"},
      {RANK0, 0, rdft2_layout("r1*7", {}, {{7, 1, 2}}, R2HC), 0, "(rdft2-r2hc-rank0-x7)"},
      {RANK0, 0, rdft2_layout("ri1*5", {}, {{5, 2, 2}}, R2HC, true), 0, "(rdft2-r2hc-rank0-x5)"},
      {RANK0, 0, rdft2_layout("rb1*6", {}, {{6, 2, 3}}, HC2R), 0, "(rdft2-hc2r-rank0\n"},
      {BUFFERED, 0, r2c("r64", {64}), 0, "(rdft2-buffered-r2hc-64/1-0\n"},
      {BUFFERED, 0, c2r("rb64", {64}), 0, "(rdft2-buffered-hc2r-64/1-0\n"},
      // Odd and even lengths, batches with and without a rest.
      {BUFFERED, 0, r2c("r5*3", {5}, false, false, 3), 0, "(rdft2-buffered-r2hc-5-x3/3-0\n"},
      {BUFFERED, 0, c2r("rb6*3", {6}, false, false, 3), 0, "(rdft2-buffered-hc2r-6-x3/3-1\n"},
      {BUFFERED, 0, r2c("r16*20", {16}, false, false, 20), 0, "(rdft2-buffered-r2hc-16-x10/20-5\n"},
      {BUFFERED, 0, c2r("rb13*11", {13}, false, true, 11), 0, "(rdft2-buffered-hc2r-13-x8/11-0\n"},
      {BUFFERED, 0, r2c("ri64*8", {64}, true, false, 8), 0, "(rdft2-buffered-r2hc-64-x8/8-5\n"},
      {BUFFERED, 0, c2r("rib15*9", {15}, true, false, 9), 0, "(rdft2-buffered-hc2r-15-x8/9-6\n"},
      {RANK_GEQ2, 0, r2c("r8x8", {8, 8}), 0, "(rdft2-rank>=2/0\n"},
      {RANK_GEQ2, 0, c2r("rb8x6", {8, 6}), DESTROY_INPUT, "(rdft2-rank>=2/0\n"},
      {RANK_GEQ2, 0, r2c("ri16x16", {16, 16}, true), 0, "(rdft2-rank>=2/0\n"},
      {RANK_GEQ2, 0, c2r("rib16x10", {16, 10}, true), 0, "(rdft2-rank>=2/0\n"},
      {RANK_GEQ2, 2, c2r("rb6x5x4*2", {6, 5, 4}, false, false, 2), DESTROY_INPUT,
       "(rdft2-rank>=2/-2\n"},
      {RANK_GEQ2, 1, r2c("r2x3x4x7", {2, 3, 4, 7}), 0, "(rdft2-rank>=2/1\n"},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, c.id, inst, 0, c.bflags);
    ASSERT_NE(pln, nullptr) << c.l.name;
    EXPECT_EQ(printed(pln).rfind(c.head, 0), 0u) << printed(pln);
    check_run(pln, inst, c.bflags & DESTROY_INPUT);
    plan_destroy(pln);
  }
}

TEST_F(Rdft2, Radix2PlansComputeTheTransform) {
  for (int n : {2, 4, 6, 16, 20, 64})
    for (int howmany : {0, 3})
      for (bool in_place : {false, true})
        for (int id : {R2HC2_DFT, R2HC2_RDFT, HC2R2_DFT, HC2R2_RDFT}) {
          const bool fw = id < HC2R2_DFT;
          const std::string name = std::string(fw ? "r" : "rb") + (in_place ? "i" : "") +
                                   std::to_string(n) + (howmany ? "*3" : "");
          instance inst(fw ? r2c(name, {n}, in_place, false, howmany)
                           : c2r(name, {n}, in_place, false, howmany));
          const unsigned bflags = fw ? 0 : DESTROY_INPUT;
          plan *pln = make(RADIX2, id, inst, 0, bflags);
          ASSERT_NE(pln, nullptr) << name << " variant " << id;
          static const char *const names[] = {"r2hc2-dft", "r2hc2-rdft", "hc2r2-dft", "hc2r2-rdft"};
          const std::string head = std::string("(") + names[id] + "-" + std::to_string(n) +
                                   (howmany ? "-x3" : "") + "\n";
          EXPECT_EQ(printed(pln).rfind(head, 0), 0u) << printed(pln);
          check_run(pln, inst, !fw);
          plan_destroy(pln);
        }
}

TEST_F(Rdft2, Radix2Counts) {
  // Pairs of frequencies ((M + 1) / 2 per vector) times the pass's counts,
  // plus the child's: r2hc_8 costs 20 adds and 2 multiplications.
  instance inst(r2c("r16*3", {16}, false, false, 3));
  plan *pln = make(RADIX2, R2HC2_RDFT, inst);
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(pln->ops.add, 4 * 3 * 6 + 2 * 3 * 20);
  EXPECT_EQ(pln->ops.mul, 4 * 3 * 4 + 2 * 3 * 2);
  plan_destroy(pln);
}

TEST_F(Rdft2, Refusals) {
  int rw, cw;
  const dims sz8x8 = standard({8, 8}, R2HC, false, false, &rw, &cw);
  // Between rdft2_tensor_max_index (78) and tensor_max_index (84) of 8x8.
  const dims between = {{2, 80, 80}};
  struct {
    const char *why;
    const char *name;
    int id;
    layout l;
    unsigned pflags, bflags;
  } cases[] = {
      {"one loop: only the first sibling", VRANK_GEQ1, 1, r2c("", {8}, false, false, 3), 0, 0},
      {"first dimension only", VRANK_GEQ1, 1,
       rdft2_layout("", standard({8}, R2HC, false), {{3, 40, 50}, {2, 8, 10}}, R2HC),
       FIRST_VECTOR_DIM_ONLY, 0},
      {"pruned: a copy", VRANK_GEQ1, 0, rdft2_layout("", {}, {{4, 1, 2}}, R2HC), PRUNE_POOR, 0},
      {"in place: turns overlap", VRANK_GEQ1, 0,
       rdft2_layout("", standard({8}, R2HC, true), {{3, 8, 8}}, R2HC, true), 0, 0},
      {"forward is never a no-op", NOP, 0, rdft2_layout("", {}, {{4, 2, 2}}, R2HC, true), 0, 0},
      {"out of place copy", NOP, 0, rdft2_layout("", {}, {{4, 2, 1}}, HC2R), 0, 0},
      {"a transform", NOP, 0, c2r("", {8}, true), 0, 0},
      {"forward, two loops", RANK0, 0, rdft2_layout("", {}, {{4, 1, 2}, {3, 4, 9}}, R2HC), 0, 0},
      {"forward in place, strides differ", RANK0, 0, rdft2_layout("", {}, {{4, 1, 2}}, R2HC, true),
       0, 0},
      {"NO_BUFFERING", BUFFERED, 0, r2c("", {64}), NO_BUFFERING, 0},
      {"pruned: out of place", BUFFERED, 0, r2c("", {64}), PRUNE_POOR, 0},
      {"conserve memory", BUFFERED, 0, r2c("", {BUFFERED_MAX_BUFFER + 2}), 0, CONSERVE_MEMORY},
      {"two loops", BUFFERED, 0,
       rdft2_layout("", standard({8}, R2HC, false), {{3, 40, 50}, {2, 8, 10}}, R2HC), 0, 0},
      {"backward out of place without DESTROY_INPUT", RANK_GEQ2, 0, c2r("", {8, 8}), 0, 0},
      {"rank 2: one split", RANK_GEQ2, 1, r2c("", {8, 8}), 0, 0},
      {"first split only", RANK_GEQ2, 2, r2c("", {4, 4, 4}), FIRST_SPLIT_ONLY, 0},
      {"pruned: loop outside the transform", RANK_GEQ2, 0, rdft2_layout("", sz8x8, between, R2HC),
       PRUNE_POOR, 0},
      {"odd length", RADIX2, R2HC2_DFT, r2c("", {9}), 0, 0},
      {"odd length", RADIX2, R2HC2_RDFT, r2c("", {9}), 0, 0},
      {"two dimensions", RADIX2, R2HC2_RDFT, r2c("", {4, 4}), 0, 0},
      {"two loops", RADIX2, R2HC2_RDFT,
       rdft2_layout("", standard({8}, R2HC, false), {{3, 40, 50}, {2, 8, 10}}, R2HC), 0, 0},
      {"forward solver, backward problem", RADIX2, R2HC2_DFT, c2r("", {8}), 0, DESTROY_INPUT},
      {"in place split: not interleaved", RADIX2, R2HC2_DFT, r2c("", {8}, true, true), 0, 0},
      {"in place split: not interleaved", RADIX2, HC2R2_DFT, c2r("", {8}, true, true), 0, 0},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(c.name, c.id, inst, c.pflags, c.bflags);
    EXPECT_EQ(pln, nullptr) << c.why << ": " << (pln ? printed(pln) : "");
    plan_destroy(pln);
  }
  // The backward passes overwrite the input: out of place they need leave
  // to destroy it.
  for (int id : {HC2R2_DFT, HC2R2_RDFT}) {
    instance inst(c2r("", {16}));
    EXPECT_EQ(make(RADIX2, id, inst), nullptr);
  }
  // The pruned pass keeps a loop stepping past rdft2's reach (78), though
  // not past the plain reach of the same tensor (84).
  instance loop(rdft2_layout("", sz8x8, between, R2HC));
  plan *pln = make(VRANK_GEQ1, 0, loop, PRUNE_POOR);
  EXPECT_NE(pln, nullptr);
  plan_destroy(pln);
}

// In place on split arrays the real array shares only the real parts: the
// dft variants need the interleaved layout, the rdft variants do not.
TEST_F(Rdft2, Radix2RdftVariantsRunInPlaceOnSplitArrays) {
  for (int id : {R2HC2_RDFT, HC2R2_RDFT}) {
    const bool fw = id == R2HC2_RDFT;
    instance inst(fw ? r2c("ri16 split", {16}, true, true) : c2r("rib16 split", {16}, true, true));
    plan *pln = make(RADIX2, id, inst);
    ASSERT_NE(pln, nullptr);
    check_run(pln, inst, !fw);
    plan_destroy(pln);
  }
}

#if VREK_SIMD
// The vector pair loops of the dft variants' passes give the scalar loop's
// results bit for bit, touch nothing but the pairs they report done, and
// leave the rest (DC, Nyquist, the middle element of even M, an odd pair
// in the single-precision build) to the scalar loop.
TEST_F(Rdft2, Radix2VectorPairsMatchTheScalarPass) {
  ASSERT_EQ(radix2_pairs_available(), 1);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  for (bool forward : {true, false})
    for (int M : {1, 2, 3, 4, 5, 6, 7, 8, 17, 32, 33}) {
      std::vector<real> x(2 * M + 6), W(2 * M + 2);
      for (real &e : x) e = static_cast<real>(u(rng));
      for (real &e : W) e = static_cast<real>(u(rng));
      std::vector<real> got = x, want = x;
      // the pair loops load and store unaligned: start off a vector boundary
      real *const g = got.data() + 1, *const r = want.data() + 1;
      const int k0 = forward ? r2hc2_dft_pairs(M, W.data(), g) : hc2r2_dft_pairs(M, W.data(), g);
      EXPECT_GE(k0, 1);
      EXPECT_GE(2 * k0 + 2, M) << "at most one pair left, M " << M;
      for (int k = 1; k < k0; ++k) {
        real *const p = r + 2 * k, *const q = r + 2 * (M - k);
        const real wr = W[2 * k], wi = W[2 * k + 1], ar = p[0], ai = p[1], br = q[0], bi = q[1];
        if (forward) {
          const real dr = br - ar, si = ai + bi, S = dr * wi + si * wr, T = wr * dr - wi * si;
          const real sr = ar + br, di = ai - bi, half = 0.5;
          p[0] = (sr + S) * half, p[1] = (di + T) * half, q[0] = (sr - S) * half,
          q[1] = (T - di) * half;
        } else {
          const real dr = ar - br, si = ai + bi, S = wi * dr + wr * si, T = wr * dr - wi * si;
          const real sr = ar + br, di = ai - bi;
          p[0] = sr - S, p[1] = di + T, q[0] = sr + S, q[1] = T - di;
        }
      }
      EXPECT_EQ(std::memcmp(got.data(), want.data(), x.size() * sizeof(real)), 0)
          << (forward ? "forward" : "backward") << " M " << M;
    }
}
#endif

// In place, the batch of a buffered transform holds every vector whose
// input the batch's output could overwrite.  With each vector within its
// strides, a written side that steps no faster than the side read takes
// the batch of ((hi - lo) vl + lo - 1) / lo, or more; a written side that
// steps faster runs into the next vectors' input, and the batch is every
// vector.
TEST_F(Rdft2, BufferedInPlaceBatchSizes) {
  struct {
    layout l;
    const char *head;
  } cases[] = {
      // Real vectors 12 reals apart, complex ones 10: a batch of 4, less
      // than the usual 10.
      {rdft2_layout("ri8*20:12:10", {{8, 1, 2}}, {{20, 12, 10}}, R2HC, true),
       "(rdft2-buffered-r2hc-8-x10/20-5\n"},
      {rdft2_layout("rib8*20:12:10", {{8, 2, 1}}, {{20, 12, 10}}, HC2R, true),
       "(rdft2-buffered-hc2r-8-x10/20-5\n"},
      // A batch of ((20 - 10) 20 + 9) / 10 = 20.
      {rdft2_layout("rib8*20:20:10", {{8, 2, 1}}, {{20, 20, 10}}, HC2R, true),
       "(rdft2-buffered-hc2r-8-x20/20-5\n"},
      // The written side steps faster.
      {rdft2_layout("ri8*20:10:12", {{8, 1, 2}}, {{20, 10, 12}}, R2HC, true),
       "(rdft2-buffered-r2hc-8-x20/20-5\n"},
      {rdft2_layout("rib8*20:10:12", {{8, 2, 1}}, {{20, 10, 12}}, HC2R, true),
       "(rdft2-buffered-hc2r-8-x20/20-5\n"},
      {rdft2_layout("ri9*12:9:10", {{9, 1, 2}}, {{12, 9, 10}}, R2HC, true),
       "(rdft2-buffered-r2hc-9-x12/12-4\n"},
      // The parts further apart than the complex stride: every vector.
      {rdft2_layout("ri8*20 split", {{8, 1, 1}}, {{20, 8, 5}}, R2HC, true, 0),
       "(rdft2-buffered-r2hc-8-x20/20-5\n"},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    plan *pln = make(BUFFERED, 0, inst);
    ASSERT_NE(pln, nullptr) << c.l.name;
    EXPECT_EQ(printed(pln).rfind(c.head, 0), 0u) << printed(pln);
    check_run(pln, inst, true);
    plan_destroy(pln);
  }
}

// Distances between the complex parts are taken in full: parts 2^32 + 1
// reals apart are not one real apart, and an rdft child cannot step from
// one part to the other with an int stride.  Only planned: the arrays are
// placeholders.
TEST_F(Rdft2, FarApartPartsAreNotTruncated) {
  real *const base = reinterpret_cast<real *>(std::uintptr_t{1} << 20);
  real *const far = ptr_add_reals(base, (std::ptrdiff_t{1} << 32) + 1);
  auto problem2 = [&](tensor_dim d, std::vector<tensor_dim> v, rdft_kind k, bool in_place) {
    real *r = in_place ? base : ptr_add_reals(base, -4096);
    return rdft2_problem_create_consuming(tensor_create_1d(d.n, d.is, d.os), make_tensor(v), r,
                                          base, far, k);
  };
  // Truncated to 1 real, the batch would be the 10 of a short distance.
  plan *pln = make(BUFFERED, 0, problem2({8, 1, 2}, {{20, 12, 10}}, R2HC, true));
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(printed(pln).rfind("(rdft2-buffered-r2hc-8-x20/20-5\n", 0), 0u) << printed(pln);
  plan_destroy(pln);
  EXPECT_EQ(make(RADIX2, R2HC2_RDFT, problem2({16, 1, 1}, {}, R2HC, false)), nullptr);
  EXPECT_EQ(make(RADIX2, HC2R2_RDFT, problem2({16, 1, 1}, {}, HC2R, false), 0, DESTROY_INPUT),
            nullptr);
  pln = make(RADIX2, R2HC2_DFT, problem2({16, 1, 1}, {}, R2HC, false));
  EXPECT_NE(pln, nullptr);
  plan_destroy(pln);
}

// The real array on the imaginary parts (split arrays in place): forward,
// the copy keeps the reals in the real parts and zeroes the imaginary
// ones; backward, nothing is a no-op, the real parts are copied over.
TEST_F(Rdft2, RankZeroWithTheRealArrayOnTheImaginaryParts) {
  std::vector<real> m(32);
  real *rio = m.data(), *iio = m.data() + 16;
  for (int i = 0; i < 5; ++i) rio[i] = real(10 + i), iio[i] = real(20 + i);
  tensor_dim v = {5, 1, 1};
  plan *pln = make(
      RANK0, 0,
      rdft2_problem_create_consuming(tensor_create_0d(), make_tensor({v}), iio, rio, iio, R2HC));
  ASSERT_NE(pln, nullptr);
  problem_ptr p(
      rdft2_problem_create_consuming(tensor_create_0d(), make_tensor({v}), iio, rio, iio, R2HC));
  pln->solve(p.get());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rio[i], real(20 + i));
    EXPECT_EQ(iio[i], 0);
  }
  plan_destroy(pln);

  for (int i = 0; i < 5; ++i) rio[i] = real(10 + i), iio[i] = real(20 + i);
  EXPECT_EQ(make(NOP, 0,
                 rdft2_problem_create_consuming(tensor_create_0d(), make_tensor({v}), iio, rio, iio,
                                                HC2R)),
            nullptr);
  planner_map_flags(plnr, VREK_ESTIMATE);
  problem_ptr q(
      rdft2_problem_create_consuming(tensor_create_0d(), make_tensor({v}), iio, rio, iio, HC2R));
  pln = planner_make_plan(plnr, q.get()).release();
  ASSERT_NE(pln, nullptr);
  pln->solve(q.get());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(iio[i], real(10 + i));
  plan_destroy(pln);
}

// Real-input transforms of every shape through a standard planner, planned
// by estimate and by measurement.  Backward out of place plans may
// overwrite their input only when the problem flags allow it.
TEST_F(Rdft2, StandardPlannerPlansEveryShape) {
  int rw, cw;
  const dims sz16 = standard({16}, R2HC, false, false, &rw, &cw);
  const std::vector<layout> cases = {
      r2c("r8", {8}),
      c2r("rb8", {8}),
      r2c("ri8", {8}, true),
      c2r("rib8", {8}, true),
      r2c("r15", {15}),
      c2r("rb15", {15}),
      r2c("r2", {2}),
      c2r("rb2", {2}),
      r2c("r1", {1}),
      c2r("rb1", {1}),
      r2c("r6", {6}),
      c2r("rb34", {34}),
      r2c("r1024", {1024}),
      c2r("rib1024", {1024}, true),
      r2c("ri8x16", {8, 16}, true),
      c2r("rb8x16", {8, 16}),
      r2c("r6x5x4", {6, 5, 4}),
      c2r("rib4x6x8", {4, 6, 8}, true),
      r2c("r8*4", {8}, false, false, 4),
      r2c("ri8*4", {8}, true, false, 4),
      c2r("rb12*5", {12}, false, false, 5),
      r2c("/r8", {8}, false, true),
      c2r("/rb8", {8}, false, true),
      r2c("/ri8", {8}, true, true),
      c2r("/rb64*3", {64}, false, true, 3),
      rdft2_layout("rb8v3", {{8, 6, 3}}, {{3, 2, 1}}, HC2R),
      rdft2_layout("r8:2", {{8, 2, 2}}, {}, R2HC),
      rdft2_layout("r16:-1:-2", {{16, -1, -2}}, {}, R2HC),
      rdft2_layout("rb16:-2:3*2", {{16, -2, 3}}, {{2, 100, -80}}, HC2R),
      rdft2_layout("r16 transposed loop", sz16, {{3, 16, 36}, {2, 48, 18}}, R2HC),
      r2c("r1*8", {1}, false, false, 8),
      c2r("rb1*8", {1}, false, false, 8),
      c2r("rib1*8", {1}, true, false, 8),
  };
  for (unsigned flags : {unsigned(VREK_ESTIMATE), unsigned(VREK_MEASURE), unsigned(VREK_PATIENT)})
    for (const layout &l : cases)
      for (unsigned destroy : {0u, unsigned(VREK_DESTROY_INPUT)}) {
        if (destroy && l.dir == R2HC) continue;
        instance inst(l);
        plan *pln = planned(inst, flags | destroy);
        // Without leave to destroy its input an out-of-place complex-to-real
        // transform of two or more dimensions has no plan, and one of one
        // dimension only through an rdft child of its length.
        const int n = l.sz.empty() ? 1 : l.sz.back().n;
        const bool kernel = n <= 16 || n == 32 || n == 64 || n == 128;
        if (!pln && !destroy && l.dir == HC2R && !l.in_place && (l.sz.size() > 1 || !kernel))
          continue;
        ASSERT_NE(pln, nullptr) << l.name << " flags " << (flags | destroy);
        check_run(pln, inst, destroy != 0);
        plan_destroy(pln);
      }
}
