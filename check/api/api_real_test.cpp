// Real-input (r2c, c2r) and real-to-real (every kind) transforms through
// every public planning entry, against the definitions in long double;
// complex-to-real plans that must keep their input; wisdom of real
// problems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "api/api.h"
#include "check/rdft/real_check.h"

using namespace real_check;

namespace {

using gdim = VREK_X(guru_dim);
using maker = std::function<VREK_X(plan)(instance &inst, int flags)>;

// Pairs a layout with the planning call meant to pose the same problem. The two are written
// separately, so a change to a size, stride or distance in one has to be made in the other as
// well.
struct entry_case {
  layout l;
  // Takes the instance as an argument rather than capturing one, so run can use the same case
  // again under other flags, each time on new memory.
  maker make;
  bool may_destroy;  // an out-of-place c2r plan may overwrite its input
};

// Turns an offset counted in reals into a pointer. The makers use it for complex sides too, since
// the entries are called with plain real pointers on both sides.
real *at(instance &inst, std::ptrdiff_t k) { return inst.mem.data() + k; }

// Plans through the entry, then fills and executes.
void run(const entry_case &c, int flags) {
  SCOPED_TRACE(c.l.name + " flags " + std::to_string(flags));
  instance inst(c.l);
  // Planning has to come before the arrays are filled, because a measuring planner may run
  // candidate plans on them and overwrite the data.
  VREK_X(plan) p = c.make(inst, flags);
  // A fatal assertion leaves only run, so a case that gets no plan is reported and the caller's
  // loop goes on with the next one.
  ASSERT_NE(p, nullptr);
  // The execution is passed as a callback, so the checker can act on the arrays both before and
  // after it. A fatal assertion inside the checker returns here, and the plan is still destroyed.
  check_execution(
      inst,
      [&] {
        VREK_X(execute)
        (p);
      },
      c.may_destroy);
  VREK_X(destroy_plan)(p);
}

// Tests change settings that outlive them: the threaded ones call plan_with_nthreads(4) and do not
// undo it in their bodies. The cleanup on both sides of each test separates them.
class RealEntries : public ::testing::Test {
 protected:
  void SetUp() override { VREK_X(cleanup_threads)(); }
  void TearDown() override { VREK_X(cleanup_threads)(); }
};

// r2c: in real, out complex; the layouts are those the entries build.
std::vector<entry_case> r2c_cases() {
  // The layouts count every stride in reals, while the entries, apart from the split ones, count
  // the complex side in complex elements. A complex stride or distance in a call is therefore half
  // the number in its layout.
  auto rc = [](instance &i) { return at(i, i.r); };
  auto cc = [](instance &i) { return at(i, i.rio); };
  // The makers outlive this function. Capturing by value copies these arrays into each closure
  // that uses them, so the pointer handed to the planner stays valid; capturing by reference would
  // leave it dangling.
  const int n2[] = {6, 8}, n4[] = {2, 3, 2, 4};
  return {
      {r2c("1d", {64}),
       [=](instance &i, int f) { return VREK_X(plan_dft_r2c_1d)(64, rc(i), cc(i), f); }, false},
      {r2c("1d in place", {10}, true),
       [=](instance &i, int f) { return VREK_X(plan_dft_r2c_1d)(10, rc(i), rc(i), f); }, false},
      {r2c("1d odd", {15}),
       [=](instance &i, int f) { return VREK_X(plan_dft_r2c_1d)(15, rc(i), cc(i), f); }, false},
      {r2c("2d", {6, 8}),
       [=](instance &i, int f) { return VREK_X(plan_dft_r2c_2d)(6, 8, rc(i), cc(i), f); }, false},
      {r2c("2d in place", {6, 8}, true),
       [=](instance &i, int f) { return VREK_X(plan_dft_r2c_2d)(6, 8, rc(i), rc(i), f); }, false},
      {r2c("3d", {4, 3, 6}),
       [=](instance &i, int f) { return VREK_X(plan_dft_r2c_3d)(4, 3, 6, rc(i), cc(i), f); },
       false},
      {r2c("nd rank 2 in place", {6, 8}, true),
       [=](instance &i, int f) { return VREK_X(plan_dft_r2c)(2, n2, rc(i), rc(i), f); }, false},
      {r2c("nd rank 4", {2, 3, 2, 4}),
       [=](instance &i, int f) { return VREK_X(plan_dft_r2c)(4, n4, rc(i), cc(i), f); }, false},
      {rdft2_layout("many strided", {{12, 2, 2}}, {{3, 30, 16}}, R2HC),
       [=](instance &i, int f) {
         // A transform of 12 reals gives 12 / 2 + 1 = 7 complex outputs, which fit in the distance
         // of 8 complex, or 16 reals in the layout. The input spans 23 reals at stride 2, within
         // its distance of 30.
         const int n[] = {12};
         return VREK_X(plan_many_dft_r2c)(1, n, 3, rc(i), nullptr, 2, 30, cc(i), nullptr, 1, 8, f);
       },
       false},
      {rdft2_layout("many embedded", {{4, 7, 10}, {6, 1, 2}}, {{2, 40, 40}}, R2HC),
       [=](instance &i, int f) {
         // Only the last embedding size sets the row stride: 7 reals for the input, and 5 complex,
         // or 10 reals, for the output. The output rows hold 6 / 2 + 1 = 4 values, so both sides
         // have padding that the transform must step over.
         const int n[] = {4, 6}, ie[] = {5, 7}, oe[] = {4, 5};
         return VREK_X(plan_many_dft_r2c)(2, n, 2, rc(i), ie, 1, 40, cc(i), oe, 1, 20, f);
       },
       false},
      {rdft2_layout("guru", {{8, 1, 6}}, {{2, 16, 80}}, R2HC),
       [=](instance &i, int f) {
         // Output stride 3 and batch distance 40 are in complex elements and appear as 6 and 80 in
         // the layout. The input numbers, 1 and 16, are the same in both places.
         const gdim d[] = {{8, 1, 3}}, v[] = {{2, 16, 40}};
         return VREK_X(plan_guru_dft_r2c)(1, d, 1, v, rc(i), cc(i), f);
       },
       false},
      {rdft2_layout("guru split", {{8, 2, 1}}, {{3, 20, 5}}, R2HC, false, 100),
       [=](instance &i, int f) {
         // With separate real and imaginary arrays both sides count in reals, so the numbers equal
         // the layout's. The distance of 5 is exactly the 8 / 2 + 1 outputs of one transform, so
         // the batch is packed without gaps.
         const gdim d[] = {{8, 2, 1}}, v[] = {{3, 20, 5}};
         return VREK_X(plan_guru_split_dft_r2c)(1, d, 1, v, rc(i), cc(i), at(i, i.iio), f);
       },
       false},
  };
}

// c2r: in complex, out real.  Out of place the entries let the plan
// overwrite the input.
std::vector<entry_case> c2r_cases() {
  // The cases mirror those of r2c_cases with the sides exchanged, so here it is the input strides
  // that are halved in the calls. In-place cases pass the complex pointer twice.
  auto rc = [](instance &i) { return at(i, i.r); };
  auto cc = [](instance &i) { return at(i, i.rio); };
  const int n2[] = {6, 8}, n4[] = {2, 3, 2, 4};
  return {
      {c2r("1d", {64}),
       [=](instance &i, int f) { return VREK_X(plan_dft_c2r_1d)(64, cc(i), rc(i), f); }, true},
      {c2r("1d in place", {10}, true),
       [=](instance &i, int f) { return VREK_X(plan_dft_c2r_1d)(10, cc(i), cc(i), f); }, true},
      {c2r("1d long", {1024}),
       [=](instance &i, int f) { return VREK_X(plan_dft_c2r_1d)(1024, cc(i), rc(i), f); }, true},
      {c2r("2d", {6, 8}),
       [=](instance &i, int f) { return VREK_X(plan_dft_c2r_2d)(6, 8, cc(i), rc(i), f); }, true},
      {c2r("2d in place", {6, 8}, true),
       [=](instance &i, int f) { return VREK_X(plan_dft_c2r_2d)(6, 8, cc(i), cc(i), f); }, true},
      {c2r("3d", {4, 3, 6}),
       [=](instance &i, int f) { return VREK_X(plan_dft_c2r_3d)(4, 3, 6, cc(i), rc(i), f); }, true},
      {c2r("nd rank 2 in place", {6, 8}, true),
       [=](instance &i, int f) { return VREK_X(plan_dft_c2r)(2, n2, cc(i), cc(i), f); }, true},
      {c2r("nd rank 4", {2, 3, 2, 4}),
       [=](instance &i, int f) { return VREK_X(plan_dft_c2r)(4, n4, cc(i), rc(i), f); }, true},
      {rdft2_layout("many strided", {{12, 2, 2}}, {{3, 16, 30}}, HC2R),
       [=](instance &i, int f) {
         const int n[] = {12};
         return VREK_X(plan_many_dft_c2r)(1, n, 3, cc(i), nullptr, 1, 8, rc(i), nullptr, 2, 30, f);
       },
       true},
      {rdft2_layout("many embedded", {{4, 10, 7}, {6, 2, 1}}, {{2, 40, 40}}, HC2R),
       [=](instance &i, int f) {
         // The embeddings change sides with the data: the input rows are now 5 complex, or 10
         // reals, apart and the output rows 7 reals apart.
         const int n[] = {4, 6}, ie[] = {4, 5}, oe[] = {5, 7};
         return VREK_X(plan_many_dft_c2r)(2, n, 2, cc(i), ie, 1, 20, rc(i), oe, 1, 40, f);
       },
       true},
      {rdft2_layout("guru", {{8, 6, 1}}, {{2, 80, 16}}, HC2R),
       [=](instance &i, int f) {
         const gdim d[] = {{8, 3, 1}}, v[] = {{2, 40, 16}};
         return VREK_X(plan_guru_dft_c2r)(1, d, 1, v, cc(i), rc(i), f);
       },
       true},
      {rdft2_layout("guru split", {{8, 1, 2}}, {{3, 5, 20}}, HC2R, false, 100),
       [=](instance &i, int f) {
         // The two input pointers, real part first, come before the output here, whereas the split
         // r2c entry takes its two output pointers last.
         const gdim d[] = {{8, 1, 2}}, v[] = {{3, 5, 20}};
         return VREK_X(plan_guru_split_dft_c2r)(1, d, 1, v, cc(i), at(i, i.iio), rc(i), f);
       },
       true},
  };
}

// r2r of the halfcomplex kinds; nothing lets these plans overwrite their
// input.
std::vector<entry_case> r2r_cases() {
  auto in = [](instance &i) { return at(i, i.I); };
  auto out = [](instance &i) { return at(i, i.O); };
  // Sizes and kinds are matched by position, so k4 must keep the order of n4 and of the kinds in
  // the layout. Both arrays are copied into the closure that uses them.
  const int n4[] = {2, 3, 4, 2};
  const VREK_X(r2r_kind) k4[] = {VREK_R2HC, VREK_HC2R, VREK_HC2R, VREK_R2HC};
  return {
      {rdft_layout("1d r2hc", {{16, 1, 1}}, {}, {R2HC}),
       [=](instance &i, int f) { return VREK_X(plan_r2r_1d)(16, in(i), out(i), VREK_R2HC, f); },
       false},
      {rdft_layout("1d hc2r", {{12, 1, 1}}, {}, {HC2R}),
       [=](instance &i, int f) { return VREK_X(plan_r2r_1d)(12, in(i), out(i), VREK_HC2R, f); },
       false},
      {rdft_layout("1d hc2r in place", {{64, 1, 1}}, {}, {HC2R}, true),
       [=](instance &i, int f) { return VREK_X(plan_r2r_1d)(64, in(i), in(i), VREK_HC2R, f); },
       false},
      {rdft_layout("2d", rowmajor({8, 6}, 1, 1), {}, {HC2R, R2HC}),
       [=](instance &i, int f) {
         return VREK_X(plan_r2r_2d)(8, 6, in(i), out(i), VREK_HC2R, VREK_R2HC, f);
       },
       false},
      {rdft_layout("3d in place", rowmajor({4, 4, 8}, 1, 1), {}, {R2HC, HC2R, R2HC}, true),
       [=](instance &i, int f) {
         return VREK_X(plan_r2r_3d)(4, 4, 8, in(i), in(i), VREK_R2HC, VREK_HC2R, VREK_R2HC, f);
       },
       false},
      {rdft_layout("nd rank 4", rowmajor({2, 3, 4, 2}, 1, 1), {}, {R2HC, HC2R, HC2R, R2HC}),
       [=](instance &i, int f) { return VREK_X(plan_r2r)(4, n4, in(i), out(i), k4, f); }, false},
      {rdft_layout("many", {{16, 4, 1}}, {{4, 1, 16}}, {HC2R}),
       [=](instance &i, int f) {
         // The input batch is interleaved and the output contiguous. Element 5 of transform 2 is
         // read at 5 * 4 + 2 = 22 and written at 2 * 16 + 5 = 37.
         const int n[] = {16};
         const VREK_X(r2r_kind) k[] = {VREK_HC2R};
         return VREK_X(plan_many_r2r)(1, n, 4, in(i), nullptr, 4, 1, out(i), nullptr, 1, 16, k, f);
       },
       false},
      {rdft_layout("guru transposed", {{8, 1, 6}, {6, 8, 1}}, {{2, 50, -50}}, {R2HC, HC2R}),
       [=](instance &i, int f) {
         // The dimension with the small stride on input has the large one on output, so the 8 by 6
         // array is written transposed. The negative distance puts the second output 50 reals
         // before the first; each takes 48, leaving a gap of 2.
         const gdim d[] = {{8, 1, 6}, {6, 8, 1}}, v[] = {{2, 50, -50}};
         const VREK_X(r2r_kind) k[] = {VREK_R2HC, VREK_HC2R};
         return VREK_X(plan_guru_r2r)(2, d, 1, v, in(i), out(i), k, f);
       },
       false},
  };
}

// r2r of the Hartley and the even and odd kinds, one to three dimensions,
// mixed kinds, batched, strided and in place.
std::vector<entry_case> even_odd_cases() {
  auto in = [](instance &i) { return at(i, i.I); };
  auto out = [](instance &i) { return at(i, i.O); };
  return {
      {rdft_layout("1d redft10", {{64, 1, 1}}, {}, {REDFT10}),
       [=](instance &i, int f) { return VREK_X(plan_r2r_1d)(64, in(i), out(i), VREK_REDFT10, f); },
       false},
      {rdft_layout("1d rodft00 in place", {{17, 1, 1}}, {}, {RODFT00}, true),
       [=](instance &i, int f) { return VREK_X(plan_r2r_1d)(17, in(i), in(i), VREK_RODFT00, f); },
       false},
      {rdft_layout("1d dht", {{101, 1, 1}}, {}, {DHT}),
       [=](instance &i, int f) { return VREK_X(plan_r2r_1d)(101, in(i), out(i), VREK_DHT, f); },
       false},
      {rdft_layout("2d redft00 rodft11", rowmajor({9, 6}, 1, 1), {}, {REDFT00, RODFT11}),
       [=](instance &i, int f) {
         // The sizes differ between dimensions, so kinds applied in the wrong order would give
         // other values. A redft00 needs at least two points, which its dimension of 9 satisfies.
         return VREK_X(plan_r2r_2d)(9, 6, in(i), out(i), VREK_REDFT00, VREK_RODFT11, f);
       },
       false},
      {rdft_layout("2d redft01 rodft10 in place", rowmajor({15, 8}, 1, 1), {}, {REDFT01, RODFT10},
                   true),
       [=](instance &i, int f) {
         return VREK_X(plan_r2r_2d)(15, 8, in(i), in(i), VREK_REDFT01, VREK_RODFT10, f);
       },
       false},
      {rdft_layout("3d", rowmajor({5, 4, 7}, 1, 1), {}, {REDFT11, RODFT01, DHT}),
       [=](instance &i, int f) {
         return VREK_X(plan_r2r_3d)(5, 4, 7, in(i), out(i), VREK_REDFT11, VREK_RODFT01, VREK_DHT,
                                    f);
       },
       false},
      {rdft_layout("3d in place", rowmajor({3, 6, 10}, 1, 1), {}, {RODFT00, REDFT10, REDFT00},
                   true),
       [=](instance &i, int f) {
         return VREK_X(plan_r2r_3d)(3, 6, 10, in(i), in(i), VREK_RODFT00, VREK_REDFT10,
                                    VREK_REDFT00, f);
       },
       false},
      {rdft_layout("many strided", {{19, 4, 2}}, {{4, 1, 40}}, {RODFT10}),
       [=](instance &i, int f) {
         // The input is interleaved, four transforms one real apart. Each output of 19 points at
         // stride 2 spans 37 reals, within the distance of 40, so the outputs do not overlap.
         const int n[] = {19};
         const VREK_X(r2r_kind) k[] = {VREK_RODFT10};
         return VREK_X(plan_many_r2r)(1, n, 4, in(i), nullptr, 4, 1, out(i), nullptr, 2, 40, k, f);
       },
       false},
      {rdft_layout("many 2d", {{6, 7, 7}, {7, 1, 1}}, {{3, 42, 42}}, {REDFT11, RODFT11}),
       [=](instance &i, int f) {
         // Null embeddings mean the array is exactly as large as the transform: rows are 7 apart,
         // and the distance of 42 = 6 * 7 packs the batch tightly.
         const int n[] = {6, 7};
         const VREK_X(r2r_kind) k[] = {VREK_REDFT11, VREK_RODFT11};
         return VREK_X(plan_many_r2r)(2, n, 3, in(i), nullptr, 1, 42, out(i), nullptr, 1, 42, k, f);
       },
       false},
      {rdft_layout("guru transposed", {{8, 1, 5}, {5, 8, 1}}, {{2, 40, -40}}, {REDFT01, RODFT00}),
       [=](instance &i, int f) {
         // Transposed as in the halfcomplex case, but with no gap: each output block holds 8 * 5 =
         // 40 reals, and the second ends right where the first begins.
         const gdim d[] = {{8, 1, 5}, {5, 8, 1}}, v[] = {{2, 40, -40}};
         const VREK_X(r2r_kind) k[] = {VREK_REDFT01, VREK_RODFT00};
         return VREK_X(plan_guru_r2r)(2, d, 1, v, in(i), out(i), k, f);
       },
       false},
  };
}

}  // namespace

TEST_F(RealEntries, EveryFormPlansAndComputes) {
  for (int flags : {VREK_ESTIMATE, VREK_MEASURE})
    for (const auto &cases : {r2c_cases(), c2r_cases(), r2r_cases(), even_odd_cases()})
      for (const entry_case &c : cases) run(c, flags);
}

// Planned with VREK_PRESERVE_INPUT an out-of-place complex-to-real plan
// leaves its input as it was.  Two or more dimensions are refused: their
// complex step runs in place on the input.
TEST_F(RealEntries, ComplexToRealPreservingItsInput) {
  // Builds a one-dimensional batch case whose may_destroy is false, which makes the shared check
  // hold the plan to keeping its input. The maker is null at first and filled in below.
  auto one = [](int n, int howmany) {
    entry_case c{
        c2r("preserve " + std::to_string(n) + (howmany > 1 ? "*" + std::to_string(howmany) : ""),
            {n}, false, false, howmany > 1 ? howmany : 0),
        nullptr, false};
    c.make = [=](instance &i, int f) {
      const int len[] = {n};
      // One transform reads h complex values, for example 8 for n = 15 and 1 for n = 1. It is the
      // input distance in complex elements, while the output distance is n reals.
      const int h = n / 2 + 1;
      return VREK_X(plan_many_dft_c2r)(1, len, howmany, at(i, i.rio), nullptr, 1, h, at(i, i.r),
                                       nullptr, 1, n, f);
    };
    return c;
  };
  // The sizes include the edge cases 1 and 2, where every frequency is purely real, an odd length,
  // and powers of two up to 128.
  for (int flags : {VREK_ESTIMATE, VREK_MEASURE, VREK_PATIENT})
    for (int n : {1, 2, 8, 15, 16, 64, 128})
      for (int howmany : {1, 3}) run(one(n, howmany), flags | VREK_PRESERVE_INPUT);

  std::vector<real> a(512), b(512);
  EXPECT_EQ(VREK_X(plan_dft_c2r_2d)(6, 8, a.data(), b.data(), VREK_ESTIMATE | VREK_PRESERVE_INPUT),
            nullptr);
}

namespace {

// Only calls with optimal equal to 0 are counted, so a plan can be made with the hook installed
// and leave the count unchanged.
int g_costed;  // hook calls for costed candidates: a search ran
void count_costed(plan *, const problem *, int optimal) { g_costed += optimal == 0; }

// The text of a plan serves as its identity when two plans are compared. The rewind is needed
// between writing and reading the same stream, and the temporary file disappears when it is
// closed.
std::string printed(VREK_X(plan) p) {
  FILE *f = std::tmpfile();
  VREK_X(fprint_plan)(p, f);
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

}  // namespace

// Plans the same requests until the memo holds them, moves the memo through a file, and then
// expects the same plans with no candidate costed.
TEST_F(RealEntries, WisdomReplansWithoutSearch) {
  std::vector<real> a(2 * 4096), b(2 * 4096);
  const VREK_X(r2r_kind) kinds[] = {VREK_R2HC, VREK_HC2R};
  const std::vector<std::function<VREK_X(plan)(int)>> problems = {
      [&](int f) { return VREK_X(plan_dft_r2c_2d)(8, 16, a.data(), b.data(), f); },
      [&](int f) { return VREK_X(plan_dft_c2r_1d)(1024, a.data(), b.data(), f); },
      [&](int f) { return VREK_X(plan_dft_r2c_3d)(4, 4, 8, a.data(), a.data(), f); },
      [&](int f) { return VREK_X(plan_r2r_2d)(16, 8, a.data(), b.data(), kinds[0], kinds[1], f); },
  };
  // Gives the texts of eight plans, four problems under two flags, in a fixed order so that whole
  // rounds can be compared. A missing plan is skipped with a non-fatal check, because a fatal one
  // cannot be used in a function that returns a value.
  auto plan_all = [&] {
    std::vector<std::string> plans;
    for (const auto &make : problems)
      for (int f : {VREK_MEASURE, VREK_PATIENT}) {
        VREK_X(plan) p = make(f);
        EXPECT_NE(p, nullptr);
        if (!p) continue;
        plans.push_back(printed(p));
        VREK_X(destroy_plan)(p);
      }
    return plans;
  };
  global_planner()->hook = count_costed;
  g_costed = 0;
  // The first round has to search. The check that follows proves the hook does count, without
  // which the final count of zero would mean nothing.
  plan_all();
  EXPECT_GT(g_costed, 0);
  // The reference comes from a second round, planned when the memo already holds the results of
  // all eight requests. That is the state the import is meant to bring back.
  const std::vector<std::string> plans = plan_all();

  FILE *w = std::tmpfile();
  VREK_X(export_wisdom_to_file)(w);
  // Emptying the memo leaves the file as the only source of wisdom for the last round.
  VREK_X(forget_wisdom)();
  // The export leaves the stream at its end, so without the rewind the import would find nothing
  // to read.
  std::rewind(w);
  ASSERT_EQ(VREK_X(import_wisdom_from_file)(w), 1);
  std::fclose(w);

  g_costed = 0;
  // The round runs inside this comparison, so the count has to be checked after it. The count was
  // set back to 0 just before, which drops the earlier searches.
  EXPECT_EQ(plan_all(), plans);
  EXPECT_EQ(g_costed, 0);
  global_planner()->hook = nullptr;
}

// With four threads every entry form still computes its transform, and a
// batch of r2c or r2r transforms is cut into blocks that run on the
// threads.
TEST_F(RealEntries, ThreadedPlans) {
  // The thread count applies to plans made after this call, so it has to come before any planning
  // in the test.
  VREK_X(plan_with_nthreads)(4);
  for (int flags : {VREK_ESTIMATE, VREK_MEASURE})
    for (const auto &cases : {r2c_cases(), c2r_cases(), r2r_cases()})
      for (const entry_case &c : cases) run(c, flags);

  // Ten transforms of 64 points read 640 reals. The r2c batch writes 10 * 33 complex values, or
  // 660 reals, so 1280 is ample for either plan.
  std::vector<real> a(2 * 64 * 10), b(2 * 64 * 10);
  const int n[] = {64};
  const VREK_X(r2r_kind) kind[] = {VREK_R2HC};
  VREK_X(plan)
  r2c = VREK_X(plan_many_dft_r2c)(1, n, 10, a.data(), nullptr, 1, 64, b.data(), nullptr, 1, 33,
                                  VREK_ESTIMATE);
  VREK_X(plan)
  r2r = VREK_X(plan_many_r2r)(1, n, 10, a.data(), nullptr, 1, 64, b.data(), nullptr, 1, 64, kind,
                              VREK_ESTIMATE);
  ASSERT_NE(r2c, nullptr);
  ASSERT_NE(r2r, nullptr);
  // Threading does not show in the computed values, so the plan's text is searched for the step
  // that splits the batch. The x4 in it is the thread count set above.
  EXPECT_NE(printed(r2c).find("(rdft2-thr-vrank>=1-x4/"), std::string::npos) << printed(r2c);
  EXPECT_NE(printed(r2r).find("(rdft-thr-vrank>=1-x4/"), std::string::npos) << printed(r2r);
  VREK_X(destroy_plan)(r2c);
  VREK_X(destroy_plan)(r2r);
}

// Threaded plans of every kind, each on arrays of its own, executed at once
// from several threads, each execution itself running blocks on workers:
// every run gives the first run's output bit for bit.
TEST_F(RealEntries, ThreadedPlansRunAtOnce) {
  VREK_X(plan_with_nthreads)(4);
  // Each job owns the arrays its plan was made for, so plans running at the same time share no
  // input or output. The field same counts the rounds that matched first.
  struct job {
    std::vector<real> in, out;
    VREK_X(plan) p = nullptr;
    std::vector<real> first;
    int same = 0;
  };
  const int n[] = {64};
  const VREK_X(r2r_kind) kind[] = {VREK_R2HC};
  // The plain batches are joined by single transforms and a complex 2d one. The last is the
  // largest, at 64 * 64 complex values or 8192 reals, and sets the array sizes below.
  std::vector<std::function<VREK_X(plan)(real *, real *)>> makers = {
      [&](real *i, real *o) {
        return VREK_X(plan_many_dft_r2c)(1, n, 10, i, nullptr, 1, 64, o, nullptr, 1, 33,
                                         VREK_ESTIMATE);
      },
      [&](real *i, real *o) {
        return VREK_X(plan_many_r2r)(1, n, 10, i, nullptr, 1, 64, o, nullptr, 1, 64, kind,
                                     VREK_ESTIMATE);
      },
      [](real *i, real *o) { return VREK_X(plan_dft_r2c_1d)(4096, i, o, VREK_ESTIMATE); },
      [](real *i, real *o) { return VREK_X(plan_r2r_1d)(1024, i, o, VREK_R2HC, VREK_ESTIMATE); },
      [](real *i, real *o) { return VREK_X(plan_dft_2d)(64, 64, i, o, -1, VREK_ESTIMATE); },
  };
  // The vector gets its full size at once and must not grow later: the threads keep references to
  // its elements, and the plans point into their arrays.
  std::vector<job> jobs(makers.size());
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    job &j = jobs[k];
    j.in.resize(2 * 4096);
    j.out.resize(2 * 4096 + 2);
    // Results are compared only with an earlier run of the same plan, so the values need not suit
    // any reference sum. Adding k gives each job different data.
    for (std::size_t i = 0; i < j.in.size(); ++i)
      j.in[i] = static_cast<real>(std::sin(0.37 * i + k));
    j.p = makers[k](j.in.data(), j.out.data());
    ASSERT_NE(j.p, nullptr) << k;
    // This run happens before any thread starts, so the copy kept in first comes from an execution
    // with no other job beside it.
    VREK_X(execute)(j.p);
    j.first = j.out;
  }
  constexpr int rounds = 10;
  std::vector<std::thread> ts;
  // The closure refers to the vector's element, not to the loop variable, so it stays valid after
  // the iteration ends. Only this thread touches the element until the join, so the counter needs
  // no lock.
  for (job &j : jobs)
    ts.emplace_back([&j] {
      for (int round = 0; round < rounds; ++round) {
        // Clearing the output keeps a run that writes nothing from passing on old results.
        // Elements the transform does not reach were zero after resize and are zero again here, so
        // the whole vectors can be compared.
        std::fill(j.out.begin(), j.out.end(), real(0));
        VREK_X(execute)(j.p);
        j.same += j.out == j.first;
      }
    });
  // All threads must have finished before same is read and the plans are destroyed.
  for (std::thread &t : ts) t.join();
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    // A non-fatal check lets the loop go on after a mismatch, so every plan is still destroyed.
    EXPECT_EQ(jobs[k].same, rounds) << printed(jobs[k].p);
    VREK_X(destroy_plan)(jobs[k].p);
  }
}
