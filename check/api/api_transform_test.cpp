// Complex transforms through every public planning entry and layout,
// against a naive DFT in long double.  Outputs are filled with NaN before
// execution, so an element a plan forgets to write fails.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "api/api.h"
#include "kernel/planner.h"

using namespace VREK_NS;

namespace {

using cld = std::complex<long double>;
using gdim = VREK_X(guru_dim);
using gdims = std::vector<gdim>;

const long double kPi = 3.141592653589793238462643383279502884L;

// Where the elements of one side live: interleaved (element e at reals 2e,
// 2e+1) or split (element e at reals e and e + half).
struct side {
  // The cases set only this flag and leave half at zero, because run fills half in once it knows
  // the buffer size.
  bool split = false;
  std::size_t half = 0;
  std::size_t re(long e) const { return split ? e : 2 * e; }
  std::size_t im(long e) const { return split ? e + half : 2 * e + 1; }
};

// A transform of the dims over the loops vdims (strides in elements).
struct layout {
  // Each entry holds length, input stride and output stride, in that order. An empty dims is a
  // rank-0 transform of one element, and an empty vdims means a single vector.
  gdims dims, vdims;
};

// The product starts at one, so an empty list counts as one element, while a zero length anywhere
// makes the count zero.
long count(const gdims &d) {
  long c = 1;
  for (const gdim &x : d) c *= x.n;
  return c;
}

// Element offsets of logical index i (row-major over d) on the input and
// output side.
void offsets(const gdims &d, long i, long *io, long *oo) {
  *io = *oo = 0;
  // The last dimension varies fastest. For dims {4,1,5}, {5,4,1} and i = 7, the last gives j = 2
  // and leaves i = 1, so the input offset is 2*4 + 1*1 = 9 and the output offset 2*1 + 1*5 = 7.
  for (int k = static_cast<int>(d.size()) - 1; k >= 0; --k) {
    long j = i % d[k].n;
    i /= d[k].n;
    *io += j * d[k].is;
    *oo += j * d[k].os;
  }
}

// Largest element offset reached plus one, on each side.
void extents(const layout &l, long *in, long *out) {
  // The furthest element takes the last index in each dimension. The embedded case has input
  // strides 1, 9 and 70 for lengths 8, 6 and 3, so it reaches 7 + 45 + 140 = 192 and the extent is
  // 193.
  long mi = 0, mo = 0;
  for (const gdims *d : {&l.dims, &l.vdims})
    for (const gdim &x : *d) {
      // A zero length would otherwise subtract a whole stride from the extent.
      if (x.n == 0) continue;
      // The absolute value measures the span only. Nothing shifts the base pointer, so a case with
      // a negative stride would also need its pointers moved.
      mi += (x.n - 1) * std::labs(x.is);
      mo += (x.n - 1) * std::labs(x.os);
    }
  *in = mi + 1;
  *out = mo + 1;
}

// The DFT of sign over the logical array x (row-major over dims), computed
// axis by axis.
std::vector<cld> naive_dft(const std::vector<cld> &x, const gdims &dims, int sign) {
  std::vector<cld> a = x;
  long stride = 1;
  // One pass per axis, last axis first, with stride the distance between neighbours along it. For
  // 6 by 8, the first pass takes lines of 8 starting at 0, 8, ..., 40, and the second takes lines
  // of 6 with stride 8 starting at 0 to 7.
  for (int k = static_cast<int>(dims.size()) - 1; k >= 0; --k) {
    const long n = dims[k].n, total = static_cast<long>(a.size());
    std::vector<cld> w(n);
    // The roots of unity repeat with period n, so one table of n entries serves each product j * f
    // once it is reduced modulo n.
    for (long j = 0; j < n; ++j) w[j] = std::polar(1.0L, sign * 2 * kPi * j / n);
    // Each output of a line needs the line's full input, so results go to a second array and
    // replace the first only after the axis is done.
    std::vector<cld> b(a.size());
    for (long base = 0; base < total; ++base) {
      if ((base / stride) % n != 0) continue;  // start of a line along k
      for (long f = 0; f < n; ++f) {
        cld s = 0;
        for (long j = 0; j < n; ++j) s += a[base + j * stride] * w[(j * f) % n];
        b[base + f * stride] = s;
      }
    }
    a.swap(b);
    stride *= n;
  }
  return a;
}

// The allowed error, relative to the largest output, grows with the logarithm of the size: for n =
// 1024 it is 8 * (10 + 1) = 88 epsilons of real. Size 1 is treated as 2, which keeps the bound at
// 16 epsilons.
long double tolerance(long n) {
  const long double eps = std::numeric_limits<real>::epsilon();
  return 8 * eps * (std::log2(static_cast<long double>(n > 1 ? n : 2)) + 1);
}

using planner_fn = std::function<VREK_X(plan)(real *in, real *out, int flags)>;

// The layout and the make function describe the same transform twice: run places data and computes
// the reference from the layout, while make passes the library its own arguments. The two must
// agree, or a correct plan fails the comparison.
struct transform_case {
  std::string name;
  layout l;
  side in_side, out_side;
  bool in_place;
  int sign;
  planner_fn make;
};

// Plans, fills, executes and compares; `sample` > 0 checks only that many
// output bins of a 1-d transform (for sizes a quadratic reference cannot do).
void run(const transform_case &c, int flags, int sample = 0) {
  SCOPED_TRACE(c.name + " flags " + std::to_string(flags));
  long ni, no;
  extents(c.l, &ni, &no);
  // One buffer serves both sides in place, so it takes the larger extent, and both sides then
  // split it at the same half.
  if (c.in_place) ni = no = std::max(ni, no);
  side is = c.in_side, os = c.out_side;
  is.half = static_cast<std::size_t>(ni);
  os.half = static_cast<std::size_t>(no);
  // Two reals per element plus a few spare. In place, out_buf stays empty and filling it below
  // does nothing.
  std::vector<real> in(2 * ni + 8), out_buf(c.in_place ? 0 : 2 * no + 8);
  real *out = c.in_place ? in.data() : out_buf.data();

  // Planning comes before the fill, so the test data does not depend on the planner leaving the
  // arrays alone.
  VREK_X(plan) p = c.make(in.data(), out, flags);
  ASSERT_NE(p, nullptr);

  const long nt = count(c.l.dims), nv = count(c.l.vdims);
  const real nan = std::numeric_limits<real>::quiet_NaN();
  // Input gaps that the layout skips stay NaN too, so a plan that computes with one of them spoils
  // its output visibly.
  std::fill(in.begin(), in.end(), nan);
  std::fill(out_buf.begin(), out_buf.end(), nan);
  // The fixed seed gives each run of a case the same data, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  std::vector<cld> x(static_cast<std::size_t>(nt * nv));
  for (long v = 0; v < nv; ++v)
    for (long k = 0; k < nt; ++k) {
      long vi, vo, ki, ko;
      offsets(c.l.vdims, v, &vi, &vo);
      offsets(c.l.dims, k, &ki, &ko);
      // The values are rounded to real before they are stored on both sides, so the reference
      // starts from exactly what the plan reads and input rounding adds no error.
      real re = static_cast<real>(u(rng)), im = static_cast<real>(u(rng));
      in[is.re(vi + ki)] = re;
      in[is.im(vi + ki)] = im;
      x[v * nt + k] = cld(re, im);
    }
  const std::vector<real> in_copy = in;

  VREK_X(execute)(p);

  for (long v = 0; v < nv; ++v) {
    std::vector<cld> xv(x.begin() + v * nt, x.begin() + (v + 1) * nt);
    std::vector<cld> y;
    std::vector<long> bins;
    if (sample > 0) {
      std::vector<cld> w(nt);
      for (long k = 0; k < nt; ++k) w[k] = std::polar(1.0L, c.sign * 2 * kPi * k / nt);
      y.resize(nt);
      for (int s = 0; s < sample; ++s) {
        // Scatters the bins over the range, starting at bin 0. For nt = 65536, s = 1 gives
        // 62710562 % 65536 = 58146. Each bin costs nt products, against nt squared for the full
        // reference.
        long f = (s * 7919L * 7919L + s) % nt;
        cld acc = 0;
        for (long j = 0; j < nt; ++j) acc += xv[j] * w[(j * f) % nt];
        y[f] = acc;
        bins.push_back(f);
      }
    } else {
      y = naive_dft(xv, c.l.dims, c.sign);
      for (long k = 0; k < nt; ++k) bins.push_back(k);
    }
    long double ymax = 0, err = 0;
    for (long k : bins) ymax = std::max(ymax, std::abs(y[k]));
    long vi, vo;
    offsets(c.l.vdims, v, &vi, &vo);
    // The NaN check covers the whole vector even when only sampled bins are compared.
    for (long k = 0; k < nt; ++k) {
      long ki, ko;
      offsets(c.l.dims, k, &ki, &ko);
      cld got(out[os.re(vo + ko)], out[os.im(vo + ko)]);
      ASSERT_FALSE(std::isnan(std::real(got)) || std::isnan(std::imag(got)))
          << "element " << k << " of vector " << v << " not written";
      (void)ki;
    }
    for (long k : bins) {
      long ki, ko;
      offsets(c.l.dims, k, &ki, &ko);
      cld got(out[os.re(vo + ko)], out[os.im(vo + ko)]);
      err = std::max(err, std::abs(got - y[k]));
    }
    // The error is relative to the largest reference bin, but the scale does not drop below 1, so
    // tiny outputs do not demand an impossible accuracy.
    EXPECT_LE(err, tolerance(nt) * (ymax > 1 ? ymax : 1)) << "vector " << v;
  }
  // Out of place, the input must survive execution unless the flags allow destroying it. Gaps are
  // skipped because NaN compares unequal to itself.
  if (!c.in_place && !(flags & VREK_DESTROY_INPUT)) {
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (!std::isnan(in_copy[i])) {
        ASSERT_EQ(in[i], in_copy[i]) << "input changed at " << i;
      }
    }
  }

  double add, mul, fma;
  VREK_X(flops)(p, &add, &mul, &fma);
  EXPECT_EQ(add, p->pln->ops.add);
  EXPECT_EQ(mul, p->pln->ops.mul);
  EXPECT_EQ(fma, p->pln->ops.fma);
  VREK_X(destroy_plan)(p);
}

// Builds strides from the last dimension outward; an empty embed list means the rows are packed.
// With n = {6, 8}, onembed = {6, 10} and os = 2, the output strides are 2 for the last dimension
// and 2 * 10 = 20 for the first. The first embed length affects no stride.
gdims rowmajor(const std::vector<int> &n, const std::vector<int> &inembed,
               const std::vector<int> &onembed, int is, int os) {
  gdims d(n.size());
  for (int k = static_cast<int>(n.size()) - 1; k >= 0; --k) {
    d[k] = {n[k], is, os};
    is *= inembed.empty() ? n[k] : inembed[k];
    os *= onembed.empty() ? n[k] : onembed[k];
  }
  return d;
}

// The 1-d entry in or out of place, either sign.
transform_case dft_1d(int n, bool in_place, int sign) {
  return {
      "1d " + std::to_string(n) + (in_place ? " in place" : "") + " sign " + std::to_string(sign),
      {rowmajor({n}, {}, {}, 1, 1), {}},
      {},
      {},
      in_place,
      sign,
      [=](real *in, real *out, int f) { return VREK_X(plan_dft_1d)(n, in, out, sign, f); }};
}

// Cleaning up on both sides of a test gives it a fresh global planner, without wisdom, thread
// settings or hooks from another test.
class Transforms : public ::testing::Test {
 protected:
  void SetUp() override { VREK_X(cleanup_threads)(); }
  void TearDown() override { VREK_X(cleanup_threads)(); }
};

TEST_F(Transforms, OneDimensionalSizes) {
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32, 64, 20, 24, 36, 60, 100,
                128, 256, 960, 1000, 1024, 4096,
                // primes and sizes with large prime factors
                17, 97, 257, 1009, 2 * 3 * 5 * 7 * 11, 3 * 101})
    run(dft_1d(n, false, -1), VREK_ESTIMATE);
}

TEST_F(Transforms, LargeSizesSampled) {
  // A full reference at 2^20 would take about 2^40 products; twelve bins take about 12.6 million.
  for (int n : {65536, 1 << 20}) run(dft_1d(n, false, -1), VREK_ESTIMATE, 12);
}

TEST_F(Transforms, PlacementSignAndMode) {
  const int modes[] = {VREK_ESTIMATE,
                       VREK_MEASURE,
                       VREK_PATIENT,
                       VREK_EXHAUSTIVE,
                       VREK_ESTIMATE | VREK_UNALIGNED,
                       VREK_MEASURE | VREK_NO_SIMD,
                       VREK_EXHAUSTIVE | VREK_ESTIMATE_COST | VREK_ALLOW_LARGE_GENERIC,
                       VREK_DESTROY_INPUT | VREK_CONSERVE_MEMORY | VREK_NO_BUFFERING};
  for (int f : modes)
    for (int n : {16, 60, 256})
      for (bool ip : {false, true})
        for (int sign : {-1, 1}) run(dft_1d(n, ip, sign), f);
}

TEST_F(Transforms, EveryComplexEntry) {
  auto rm = [](std::vector<int> n) { return layout{rowmajor(n, {}, {}, 1, 1), {}}; };
  const int n2[] = {6, 8}, n4[] = {2, 3, 4, 2};
  // Fields follow transform_case: name, layout, input side, output side, in place, sign, make.
  // Empty braces for a side mean interleaved.
  const std::vector<transform_case> cases = {
      {"2d",
       rm({6, 8}),
       {},
       {},
       false,
       -1,
       [](real *i, real *o, int f) { return VREK_X(plan_dft_2d)(6, 8, i, o, -1, f); }},
      {"2d in place backward",
       rm({6, 8}),
       {},
       {},
       true,
       1,
       [](real *i, real *o, int f) { return VREK_X(plan_dft_2d)(6, 8, i, o, 1, f); }},
      {"3d",
       rm({4, 3, 5}),
       {},
       {},
       false,
       1,
       [](real *i, real *o, int f) { return VREK_X(plan_dft_3d)(4, 3, 5, i, o, 1, f); }},
      {"nd rank 4",
       rm({2, 3, 4, 2}),
       {},
       {},
       false,
       -1,
       [=](real *i, real *o, int f) { return VREK_X(plan_dft)(4, n4, i, o, -1, f); }},
      {"nd rank 2 in place",
       rm({6, 8}),
       {},
       {},
       true,
       -1,
       [=](real *i, real *o, int f) { return VREK_X(plan_dft)(2, n2, i, o, -1, f); }},
      {"rank 0",
       {{}, {}},
       {},
       {},
       false,
       -1,
       [](real *i, real *o, int f) { return VREK_X(plan_dft)(0, nullptr, i, o, -1, f); }},
      {"many rank 0",
       {{}, {{5, 3, 2}}},
       {},
       {},
       false,
       -1,
       [](real *i, real *o, int f) {
         // With rank 0 only the batch count and the distances 3 and 2 place elements, so this is a
         // strided copy of five points.
         return VREK_X(plan_many_dft)(0, nullptr, 5, i, nullptr, 1, 3, o, nullptr, 1, 2, -1, f);
       }},
      // Embedded rows, strided points, interleaved batches.
      {"many embedded",
       {rowmajor({6, 8}, {7, 9}, {6, 10}, 1, 2), {{3, 70, 130}}},
       {},
       {},
       false,
       -1,
       [](real *i, real *o, int f) {
         // The distances exceed the embedded arrays, 7 * 9 = 63 input elements and 2 * 6 * 10 =
         // 120 output elements, so batches do not overlap and gaps lie between them.
         const int n[] = {6, 8}, ie[] = {7, 9}, oe[] = {6, 10};
         return VREK_X(plan_many_dft)(2, n, 3, i, ie, 1, 70, o, oe, 2, 130, -1, f);
       }},
      {"many interleaved batches",
       {rowmajor({16}, {}, {}, 4, 4), {{4, 1, 1}}},
       {},
       {},
       false,
       1,
       [](real *i, real *o, int f) {
         const int n[] = {16};
         return VREK_X(plan_many_dft)(1, n, 4, i, nullptr, 4, 1, o, nullptr, 4, 1, 1, f);
       }},
      {"many in place",
       {rowmajor({12}, {}, {}, 1, 1), {{5, 12, 12}}},
       {},
       {},
       true,
       -1,
       [](real *i, real *o, int f) {
         const int n[] = {12};
         return VREK_X(plan_many_dft)(1, n, 5, i, nullptr, 1, 12, o, nullptr, 1, 12, -1, f);
       }},
      {"guru two loops",
       {{{8, 1, 3}}, {{3, 8, 24}, {2, 30, 1}}},
       {},
       {},
       false,
       -1,
       [](real *i, real *o, int f) {
         // On the output the points are 3 apart and the second loop 1 apart, so offsets 2, 5, 8
         // and so on belong to no element.
         const gdim d[] = {{8, 1, 3}}, v[] = {{3, 8, 24}, {2, 30, 1}};
         return VREK_X(plan_guru_dft)(1, d, 2, v, i, o, -1, f);
       }},
      {"guru transposed 2d",
       {{{4, 1, 5}, {5, 4, 1}}, {}},
       {},
       {},
       false,
       1,
       [](real *i, real *o, int f) {
         // The input has the first dimension contiguous and the output has the second, so the plan
         // must transpose as well as transform.
         const gdim d[] = {{4, 1, 5}, {5, 4, 1}};
         return VREK_X(plan_guru_dft)(2, d, 0, nullptr, i, o, 1, f);
       }},
      {"guru 3d with loop",
       {rowmajor({4, 3, 5}, {}, {}, 1, 1), {{2, 60, 60}}},
       {},
       {},
       false,
       -1,
       [](real *i, real *o, int f) {
         gdims d = rowmajor({4, 3, 5}, {}, {}, 1, 1);
         const gdim v[] = {{2, 60, 60}};
         return VREK_X(plan_guru_dft)(3, d.data(), 1, v, i, o, -1, f);
       }},
  };
  for (int f : {VREK_ESTIMATE, VREK_MEASURE})
    for (const transform_case &c : cases) run(c, f);
}

TEST_F(Transforms, SplitArrays) {
  side split;
  split.split = true;
  // The split entry: parts in separate halves; exchanging them plans the
  // backward transform.
  for (int sign : {-1, 1})
    for (bool ip : {false, true}) {
      transform_case c{"split",
                       {{{6, 1, 1}, {8, 6, 6}}, {{3, 48, 48}}},
                       split,
                       split,
                       ip,
                       sign,
                       [=](real *i, real *o, int f) {
                         const gdim d[] = {{6, 1, 1}, {8, 6, 6}}, v[] = {{3, 48, 48}};
                         // Must equal the half that run derives from the extents: 5 + 7 * 6 + 2 *
                         // 48 + 1 = 144.
                         const std::size_t h = 144;  // the elements of one part
                         real *ri = i, *ii = i + h, *ro = o, *io = o + h;
                         // This entry takes no sign. Swapping real and imaginary parts on input
                         // and output alike turns the forward transform into the backward one.
                         if (sign == 1) std::swap(ri, ii), std::swap(ro, io);
                         return VREK_X(plan_guru_split_dft)(2, d, 1, v, ri, ii, ro, io, f);
                       }};
      run(c, VREK_ESTIMATE);
    }
}

TEST_F(Transforms, ThreadedPlans) {
  // Must precede the first plan: SetUp has just cleaned up, so the planner is configured here with
  // the threaded solvers available.
  VREK_X(plan_with_nthreads)(4);
  for (int f : {VREK_ESTIMATE, VREK_MEASURE}) {
    for (int n : {1024, 960, 4096}) run(dft_1d(n, false, -1), f);
    run(dft_1d(4096, true, 1), f);
  }
  run(dft_1d(65536, false, 1), VREK_ESTIMATE, 8);
}

// A batch count of zero is a valid request: it must yield a plan rather than null, and executing
// it must leave the output NaN.
TEST_F(Transforms, EmptyBatchPlansAndWritesNothing) {
  std::vector<real> in(64, 1), out(64, std::numeric_limits<real>::quiet_NaN());
  const int n[] = {8};
  VREK_X(plan)
  p = VREK_X(plan_many_dft)(1, n, 0, in.data(), nullptr, 1, 8, out.data(), nullptr, 1, 8, -1,
                            VREK_ESTIMATE);
  ASSERT_NE(p, nullptr);
  VREK_X(execute)(p);
  for (real v : out) EXPECT_TRUE(std::isnan(v));
  VREK_X(destroy_plan)(p);
}

}  // namespace

namespace {

// Calls with a nonzero optimal argument are left out, since plans answered from the memo report
// that way too.
int g_costed;  // hook calls for costed candidates: a search ran
void count_costed(plan *, const problem *, int optimal) { g_costed += optimal == 0; }

std::string printed(VREK_X(plan) p) {
  FILE *f = std::tmpfile();
  VREK_X(fprint_plan)(p, f);
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

TEST_F(Transforms, WisdomReplansWithoutSearch) {
  std::vector<real> a(2 * 4096), b(2 * 4096);
  const std::vector<std::function<VREK_X(plan)(int)>> problems = {
      [&](int f) { return VREK_X(plan_dft_2d)(8, 16, a.data(), b.data(), -1, f); },
      [&](int f) { return VREK_X(plan_dft_3d)(4, 4, 8, a.data(), a.data(), 1, f); },
      [&](int f) { return VREK_X(plan_dft_1d)(64, a.data(), b.data(), -1, f); },
  };
  // Returns the printed form of each plan in a fixed order, so two rounds can be compared as
  // lists. The arrays only supply pointers, as nothing here is executed.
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
  plan_all();
  // The first round has to count something, or the zero at the end would prove nothing.
  EXPECT_GT(g_costed, 0);
  // What the memo answers now (a patient outcome answers a measured request
  // too, so the first round's measured plans may have been superseded).
  const std::vector<std::string> plans = plan_all();

  // The export must come before the memo is emptied, and the rewind before the import, because
  // writing leaves the file position at the end.
  FILE *w = std::tmpfile();
  VREK_X(export_wisdom_to_file)(w);
  VREK_X(forget_wisdom)();
  std::rewind(w);
  ASSERT_EQ(VREK_X(import_wisdom_from_file)(w), 1);
  std::fclose(w);

  g_costed = 0;
  // Both checks matter: the same plans must come back, and without one costed candidate.
  EXPECT_EQ(plan_all(), plans);
  EXPECT_EQ(g_costed, 0);
  global_planner()->hook = nullptr;
}

}  // namespace
