// The generated complex codelets against naive long-double transforms, on
// hand-made stride tables: layouts, aliasing, loop counts, untouched
// memory, and the descriptors and tables the planner sees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dft_codelets.h"
#include "kernel/stride.h"
#include "kernel/twiddle.h"

namespace VREK_NS {
namespace {

using ld = long double;
// The reference side works in long double, so its own rounding stays at or below that of the type
// under test; a constant cut to double would add an error of its own.
const ld kPi = 3.141592653589793238462643383279502884L;

struct cx {
  ld re = 0, im = 0;
};

cx expi(ld t) { return {std::cos(t), std::sin(t)}; }
cx operator*(cx a, cx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
cx conj(cx a) { return {a.re, -a.im}; }

// sum_j x_j exp(sign 2 pi i j k / n)
std::vector<cx> naive_dft(const std::vector<cx> &x, int sign) {
  // Direct double sum, n * n steps; quadratic cost is acceptable because the sizes here end at 64.
  int n = int(x.size());
  std::vector<cx> y(n);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) {
      // The product is taken in long long and reduced modulo n before it becomes an angle, so the
      // argument stays under one turn and the cosine keeps its accuracy. For n = 16 and j = k =
      // 15, 225 % 16 = 1, so the angle is 2 pi / 16 rather than 225 times that.
      cx p = x[j] * expi(sign * 2 * kPi * ld((long long)j * k % n) / n);
      y[k].re += p.re;
      y[k].im += p.im;
    }
  return y;
}

// A few ulps times log2 n of the real type, relative to the largest output.
ld tolerance(int n) {
  // For n = 16 this is 8 * (4 + 1) = 40 epsilons. Callers multiply it by their largest expected
  // component, except where the outputs are roots of unity and the scale is already 1.
  return 8 * ld(std::numeric_limits<real>::epsilon()) * (std::log2(ld(n)) + 1);
}

// One flat array holds every region a call may touch; the canary test
// compares everything outside the written places bit for bit.
struct Memory {
  // Each region is 16384 reals and base() points at its middle, so a call may reach 8192 reals
  // either way. The widest layout here, 64 points at stride 50 in interleaved rows of 5 columns,
  // ends at offset 63 * 50 + 4 * 2 + 1 = 3159. A larger radix or stride has to be checked against
  // this limit.
  static constexpr int kRegion = 1 << 14;
  std::vector<real> buf;
  explicit Memory(int regions) : buf(std::size_t(regions) * kRegion) {
    // The seed is fixed, so two Memory objects with the same number of regions start out equal.
    // The tests that compare two buffers after different calls depend on that.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> u(-1, 1);
    for (real &x : buf) x = real(u(rng));
  }
  // The middle of a region, so negative strides stay inside.
  real *base(int region) { return buf.data() + std::size_t(region) * kRegion + kRegion / 2; }
  // The pointer must lie inside buf; the result is the index form that the written sets use.
  std::ptrdiff_t offset(const real *p) const { return p - buf.data(); }
  // How many reals outside the written offsets differ from before.
  int changed_outside(const std::vector<real> &before,
                      const std::set<std::ptrdiff_t> &written) const {
    int touched = 0;
    // The comparison is of bits, not values, so a stray 0 turned into -0 counts as a change. A
    // stray store of the same bits is not noticed.
    for (std::size_t i = 0; i < before.size(); ++i)
      if (!written.count(std::ptrdiff_t(i)) && std::memcmp(&before[i], &buf[i], sizeof(real)) != 0)
        ++touched;
    return touched;
  }
};

// A stride table whose entry 0 is poisoned: a kernel reading it fails.
std::vector<int> poisoned_table(int n, int stride) {
  std::vector<int> t(n);
  for (int k = 0; k < n; ++k) t[k] = k * stride;
  // The right value would be 0. Kernels are expected to address point 0 through the base pointer
  // itself, so one that consults this entry lands one real off and fails the comparison. With
  // stride 3 the table is 1, 3, 6, 9 and so on.
  t[0] = 1;
  return t;
}

// ------------------------------------------------------------ no twiddle

struct DirectMember {
  const char *name;
  dft_direct_codelet kernel;
  const dft_direct_desc *desc;
};

// The names become part of the test names. Sixteen points appear twice, as n1_16 and m1_16, which
// a later test holds to identical bits.
const DirectMember kDirect[] = {
    {"n1_2", n1_2, &n1_2_desc},    {"n1_3", n1_3, &n1_3_desc},    {"n1_4", n1_4, &n1_4_desc},
    {"n1_5", n1_5, &n1_5_desc},    {"n1_6", n1_6, &n1_6_desc},    {"n1_7", n1_7, &n1_7_desc},
    {"n1_8", n1_8, &n1_8_desc},    {"n1_9", n1_9, &n1_9_desc},    {"n1_10", n1_10, &n1_10_desc},
    {"n1_11", n1_11, &n1_11_desc}, {"n1_12", n1_12, &n1_12_desc}, {"n1_13", n1_13, &n1_13_desc},
    {"n1_14", n1_14, &n1_14_desc}, {"n1_15", n1_15, &n1_15_desc}, {"n1_16", n1_16, &n1_16_desc},
    {"m1_16", m1_16, &m1_16_desc}, {"m1_32", m1_32, &m1_32_desc}, {"m1_64", m1_64, &m1_64_desc},
};

// A layout of v transforms.  Strides are in complex elements, distances in
// reals beyond the transform's extent.
struct DirectCase {
  // Used as the end of a test name, so it may hold only letters, digits and underscores and must
  // be unique in its table.
  const char *label;
  bool interleaved;
  bool in_place;
  bool backward;  // real and imaginary pointers exchanged
  // The test doubles these for interleaved data to get strides in reals.
  int is, os;     // element strides (negative allowed)
  int v;
  int ivs_extra, ovs_extra;
};

// With in-place strides 2 and 3 an output can land on another point's input: for n = 4 the inputs
// sit at 0, 2, 4, 6 and the outputs at 0, 3, 6, 9, so storing output 2 before loading input 3
// would spoil the result. The -2 output stride runs below the base pointer.
const DirectCase kDirectCases[] = {
    {"unit", false, false, false, 1, 1, 1, 0, 0},
    {"strided", false, false, false, 3, -2, 1, 0, 0},
    {"interleaved", true, false, false, 1, 1, 1, 0, 0},
    {"in_place_split_is_ne_os", false, true, false, 2, 3, 1, 0, 0},
    {"in_place_interleaved", true, true, false, 1, 1, 1, 0, 0},
    {"backward_split", false, false, true, 1, 2, 1, 0, 0},
    {"backward_interleaved", true, false, true, 1, 1, 1, 0, 0},
    {"loop_gapped", false, false, false, 1, 1, 3, 5, 7},
    {"loop_interleaved_in_place", true, true, false, 1, 1, 3, 4, 4},
};

struct DirectRun {
  const DirectMember *m;
  const DirectCase *c;
};

// The full cross product, 18 members by 9 layouts, gives 162 runs. The pointers stay valid because
// both tables have static storage.
std::vector<DirectRun> direct_runs() {
  std::vector<DirectRun> r;
  for (const DirectMember &m : kDirect)
    for (const DirectCase &c : kDirectCases) r.push_back({&m, &c});
  return r;
}

class DirectKernel : public ::testing::TestWithParam<DirectRun> {};

TEST_P(DirectKernel, MatchesNaiveDftAndTouchesNothingElse) {
  const DirectMember &m = *GetParam().m;
  const DirectCase &c = *GetParam().c;
  const int n = m.desc->size;
  Memory mem(4);
  const int unit = c.interleaved ? 2 : 1;
  const int is = c.is * unit, os = c.os * unit;
  // Distance between transforms, 0 when there is just one. For n = 4 in the loop_gapped case ivs =
  // 4 + 5 = 9 and ovs = 4 + 7 = 11, so the gaps between transforms fall under the untouched-memory
  // check.
  const int ivs = (n * std::abs(is) + c.ivs_extra) * (c.v > 1 ? 1 : 0);
  // In place, the output distance must equal the input distance, so ovs_extra has no effect there.
  const int ovs = c.in_place ? ivs : (n * std::abs(os) + c.ovs_extra) * (c.v > 1 ? 1 : 0);
  real *ri = mem.base(0), *ii = c.interleaved ? ri + 1 : mem.base(1);
  real *ro = c.in_place ? ri : mem.base(2),
       *io = c.in_place ? ii : (c.interleaved ? ro + 1 : mem.base(3));

  // inputs, read before the call; the transform of the exchanged
  // pointers is the one of exponent +1 on the exchanged parts
  std::vector<std::vector<cx>> want(c.v);
  for (int t = 0; t < c.v; ++t) {
    std::vector<cx> x(n);
    for (int j = 0; j < n; ++j) x[j] = {ri[t * ivs + j * is], ii[t * ivs + j * is]};
    // Exchanging the parts turns x into i conj(x), whose forward transform is i times the
    // conjugate of the +1 transform of x. Exchanging the output pointers as well undoes the outer
    // step and leaves the +1 transform in ro and io.
    want[t] = naive_dft(x, c.backward ? +1 : -1);
  }
  // Taken after the inputs are read and before the kernel runs; this is the reference for the
  // untouched-memory check.
  std::vector<real> before = mem.buf;
  std::vector<int> ist = poisoned_table(n, is), ost = poisoned_table(n, os);
  if (c.backward)
    m.kernel(ii, ri, io, ro, ist.data(), ost.data(), c.v, ivs, ovs);
  else
    m.kernel(ri, ii, ro, io, ist.data(), ost.data(), c.v, ivs, ovs);

  // Only output places are listed. An in-place input that is not also an output place must
  // therefore keep its bits.
  std::set<std::ptrdiff_t> written;
  ld scale = 0, err = 0;
  for (int t = 0; t < c.v; ++t)
    for (int k = 0; k < n; ++k) {
      std::ptrdiff_t at = t * ovs + k * os;
      written.insert(mem.offset(ro + at));
      written.insert(mem.offset(io + at));
      // One scale serves all v transforms, so the error is judged against the largest component of
      // the whole call.
      scale = std::max(scale, std::max(std::fabs(want[t][k].re), std::fabs(want[t][k].im)));
      err = std::max(err, std::fabs(ro[at] - want[t][k].re));
      err = std::max(err, std::fabs(io[at] - want[t][k].im));
    }
  EXPECT_LE(err, tolerance(n) * scale) << m.name << " " << c.label;
  EXPECT_EQ(mem.changed_outside(before, written), 0) << m.name << " " << c.label;
}

INSTANTIATE_TEST_SUITE_P(Members, DirectKernel, ::testing::ValuesIn(direct_runs()),
                         [](const ::testing::TestParamInfo<DirectRun> &i) {
                           return std::string(i.param.m->name) + "_" + i.param.c->label;
                         });

TEST(DirectKernel, NoTransformsTouchNothing) {
  for (const DirectMember &m : kDirect) {
    // Both counts must leave the loop before its first pass; a kernel that tests its counter only
    // at the bottom would run once.
    for (int v : {0, -1}) {
      Memory mem(4);
      std::vector<real> before = mem.buf;
      std::vector<int> t = poisoned_table(m.desc->size, 1);
      m.kernel(mem.base(0), mem.base(1), mem.base(2), mem.base(3), t.data(), t.data(), v, 100, 100);
      EXPECT_TRUE(before == mem.buf) << m.name << " v=" << v;
    }
  }
}

TEST(DirectKernel, ImpulseAtOneGivesTheRoots) {
  // with the pointers exchanged: exp(+2 pi i k / n) at output k
  for (const DirectMember &m : kDirect) {
    int n = m.desc->size;
    std::vector<real> xr(n, 0), xi(n, 0), yr(n), yi(n);
    // Input 1 exists for every member, since the smallest size is 2.
    xr[1] = 1;
    std::vector<int> t = poisoned_table(n, 1);
    m.kernel(xi.data(), xr.data(), yi.data(), yr.data(), t.data(), t.data(), 1, 0, 0);
    for (int k = 0; k < n; ++k) {
      // For n = 4 and k = 1 this expects yr = 0 and yi = 1; a sign error in the exponent would
      // give yi = -1.
      cx w = expi(2 * kPi * k / n);
      EXPECT_NEAR(yr[k], w.re, tolerance(n)) << m.name << " k=" << k;
      EXPECT_NEAR(yi[k], w.im, tolerance(n)) << m.name << " k=" << k;
    }
  }
}

// Both buffers begin equal and get the same three densely packed transforms, so comparing the
// whole of them covers outputs and surroundings alike, with no tolerance.
TEST(DirectKernel, SixteenPointTwinsAreBitIdentical) {
  Memory a(4), b(4);
  std::vector<int> t = poisoned_table(16, 1);
  n1_16(a.base(0), a.base(1), a.base(2), a.base(3), t.data(), t.data(), 3, 16, 16);
  m1_16(b.base(0), b.base(1), b.base(2), b.base(3), t.data(), t.data(), 3, 16, 16);
  EXPECT_EQ(std::memcmp(a.buf.data(), b.buf.data(), a.buf.size() * sizeof(real)), 0);
}

// ---------------------------------------------------------------- twiddle

struct TwiddleMember {
  const char *name;
  dft_twiddle_codelet kernel;
  const dft_twiddle_desc *desc;
  bool derives;  // reads a few powers and derives the rest
};

const TwiddleMember kTwiddle[] = {
    {"t1_2", t1_2, &t1_2_desc, false},    {"t1_3", t1_3, &t1_3_desc, false},
    {"t1_4", t1_4, &t1_4_desc, false},    {"t1_5", t1_5, &t1_5_desc, false},
    {"t1_6", t1_6, &t1_6_desc, false},    {"t1_7", t1_7, &t1_7_desc, false},
    {"t1_8", t1_8, &t1_8_desc, false},    {"t1_9", t1_9, &t1_9_desc, false},
    {"t1_10", t1_10, &t1_10_desc, false}, {"t1_12", t1_12, &t1_12_desc, false},
    {"t1_15", t1_15, &t1_15_desc, false}, {"t1_16", t1_16, &t1_16_desc, false},
    {"t1_32", t1_32, &t1_32_desc, false}, {"t1_64", t1_64, &t1_64_desc, false},
    {"t2_4", t2_4, &t2_4_desc, true},     {"t2_8", t2_8, &t2_8_desc, true},
    {"t2_16", t2_16, &t2_16_desc, true},  {"t2_32", t2_32, &t2_32_desc, true},
    {"t2_64", t2_64, &t2_64_desc, true},
};

// The twiddle table of the member's program for n = r*m, built by the
// library's table cache; released by the destructor.
struct Table {
  // Pointers into the record, such as W, are good only while this object lives. Do not copy a
  // Table, since each copy would release the record.
  twiddle_table *rec = nullptr;
  Table(twiddle_program p, int n, int r, int m) { twiddle_acquire(&rec, p, n, r, m); }
  ~Table() { twiddle_release(&rec); }
};

struct TwiddleCase {
  const char *label;
  bool interleaved;
  int ios;         // point stride in complex elements
  int m;           // columns
  // A nonzero value also selects the layout: columns then lie one after another instead of side by
  // side.
  int dist_extra;  // reals between columns beyond the column's first element
  bool arbitrary;  // arbitrary (non-unit) pairs instead of the true table
};

const TwiddleCase kTwiddleCases[] = {
    {"split_columns", false, 4, 4, 0, false},
    {"interleaved_rows", true, 5, 5, 0, false},
    {"gapped_columns", false, 1, 3, 7, false},
    {"arbitrary_pairs", false, 3, 3, 0, true},
};

struct TwiddleRun {
  const TwiddleMember *m;
  const TwiddleCase *c;
};

// Members that derive powers skip the arbitrary pairs, because the derivation holds only for true
// roots. That leaves 14 * 4 + 5 * 3 = 71 runs.
std::vector<TwiddleRun> twiddle_runs() {
  std::vector<TwiddleRun> r;
  for (const TwiddleMember &m : kTwiddle)
    for (const TwiddleCase &c : kTwiddleCases)
      if (!(m.derives && c.arbitrary)) r.push_back({&m, &c});
  return r;
}

class TwiddleKernel : public ::testing::TestWithParam<TwiddleRun> {};

TEST_P(TwiddleKernel, MatchesTheTwiddledDft) {
  const TwiddleMember &tm = *GetParam().m;
  const TwiddleCase &c = *GetParam().c;
  const int r = tm.desc->radix, m = c.m, n = r * m;
  // Reals of W used by one column, so column j starts at W + j * L.
  const int L = twiddle_length(r, tm.desc->program);
  Memory mem(2);
  const int unit = c.interleaved ? 2 : 1;
  // rows of m columns unless the columns are gapped
  const int dist = c.dist_extra ? r * c.ios * unit + c.dist_extra : unit;
  // With radix 4, split_columns gives dist = 1 and ios = 4 * 4 = 16, so point k of column j is at
  // 16k + j. The gapped case gives ios = 1 and dist = 4 + 7 = 11, so it is at 11j + k.
  const int ios = c.dist_extra ? c.ios * unit : c.ios * unit * m;
  real *ri = mem.base(0), *ii = c.interleaved ? ri + 1 : mem.base(1);

  Table table(tm.desc->program, n, r, m);
  // A private copy, so the arbitrary case can overwrite the factors without altering the cached
  // table.
  std::vector<real> W(table.rec->W, table.rec->W + L * m);
  if (c.arbitrary) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-2, 2);
    // Factors of any modulus show that the kernel multiplies by the stored pairs as they are,
    // without relying on unit length.
    for (real &w : W) w = real(u(rng));
  }
  std::vector<std::vector<cx>> want(m);
  for (int j = 0; j < m; ++j) {
    std::vector<cx> y(r);
    // Point 0 has factor 1 and no pair in the table, which is why the pair for point k sits at 2 *
    // (k - 1): point 3 of column 2 reads W[2L + 4] and W[2L + 5].
    y[0] = {ri[j * dist], ii[j * dist]};
    for (int k = 1; k < r; ++k) {
      cx x{ri[j * dist + k * ios], ii[j * dist + k * ios]};
      // the t1 pairs as stored, or the exact powers of the column's root
      cx w = c.arbitrary ? cx{W[j * L + 2 * (k - 1)], W[j * L + 2 * (k - 1) + 1]}
                         : expi(2 * kPi * ld((long long)k * j) / n);
      // The table holds exponents of positive sign while the transform is the forward one, hence
      // the conjugate. The twiddle comes before the transform here; the square kernels apply it
      // afterwards.
      y[k] = x * conj(w);
    }
    want[j] = naive_dft(y, -1);
  }
  std::vector<real> before = mem.buf;
  std::vector<int> iost = poisoned_table(r, ios);
  const real *end = tm.kernel(ri, ii, W.data(), iost.data(), m, dist);
  // The kernel returns the start of the next column's factors, which lets a caller split a range
  // of columns.
  EXPECT_EQ(end, W.data() + L * m);

  std::set<std::ptrdiff_t> written;
  ld scale = 0, err = 0;
  for (int j = 0; j < m; ++j)
    for (int q = 0; q < r; ++q) {
      // The kernel works in place: output q replaces input q of the same column.
      std::ptrdiff_t at = j * dist + q * ios;
      written.insert(mem.offset(ri + at));
      written.insert(mem.offset(ii + at));
      scale = std::max(scale, std::max(std::fabs(want[j][q].re), std::fabs(want[j][q].im)));
      err = std::max(
          err, std::max(std::fabs(ri[at] - want[j][q].re), std::fabs(ii[at] - want[j][q].im)));
    }
  EXPECT_LE(err, tolerance(n) * scale) << tm.name << " " << c.label;
  EXPECT_EQ(mem.changed_outside(before, written), 0) << tm.name << " " << c.label;
}

INSTANTIATE_TEST_SUITE_P(Members, TwiddleKernel, ::testing::ValuesIn(twiddle_runs()),
                         [](const ::testing::TestParamInfo<TwiddleRun> &i) {
                           return std::string(i.param.m->name) + "_" + i.param.c->label;
                         });

TEST(TwiddleKernel, NoColumnsTouchNothingAndReturnW) {
  for (const TwiddleMember &tm : kTwiddle) {
    for (int m : {0, -1}) {
      Memory mem(2);
      std::vector<real> before = mem.buf;
      std::vector<int> t = poisoned_table(tm.desc->radix, 1);
      // Any recognizable address will do, since with no columns the kernel has only to hand it
      // back.
      const real *W = mem.base(1) + 100;
      EXPECT_EQ(tm.kernel(mem.base(0), mem.base(0) + 1, W, t.data(), m, 2), W) << tm.name;
      EXPECT_TRUE(before == mem.buf) << tm.name;
    }
  }
}

TEST(TwiddleKernel, SplitCallsChainThroughTheReturnedPointer) {
  // columns [0, 2) and then [2, 5) from the returned W equal one call
  const int r = 8, m = 5;
  Table table(t2_8_desc.program, r * m, r, m);
  Memory a(2), b(2);
  std::vector<int> t = poisoned_table(r, 2 * m);
  t2_8(a.base(0), a.base(0) + 1, table.rec->W, t.data(), m, 2);
  const real *w = t2_8(b.base(0), b.base(0) + 1, table.rec->W, t.data(), 2, 2);
  // Two columns at distance 2 move the data pointers by 4 reals, and w has already moved past the
  // factors of those columns. Passing table.rec->W again would apply the factors of columns 0 to 2
  // to columns 2 to 4.
  t2_8(b.base(0) + 4, b.base(0) + 5, w, t.data(), m - 2, 2);
  EXPECT_TRUE(a.buf == b.buf);
}

// ----------------------------------------------------------------- square

struct SquareMember {
  const char *name;
  dft_ditf_codelet kernel;
  const dft_twiddle_desc *desc;
};

const SquareMember kSquare[] = {
    {"q1_2", q1_2, &q1_2_desc}, {"q1_4", q1_4, &q1_4_desc}, {"q1_8", q1_8, &q1_8_desc},
    {"q1_3", q1_3, &q1_3_desc}, {"q1_5", q1_5, &q1_5_desc}, {"q1_6", q1_6, &q1_6_desc},
};

// The parameter pairs a kernel with the choice of interleaved or split data.
class SquareKernel : public ::testing::TestWithParam<std::tuple<const SquareMember *, bool>> {};

TEST_P(SquareKernel, RowTransformsTwiddledAndTransposed) {
  const SquareMember &sm = *std::get<0>(GetParam());
  const bool interleaved = std::get<1>(GetParam());
  const int r = sm.desc->radix, m = 3, n = r * m;
  const int L = twiddle_length(r, sm.desc->program);
  const int unit = interleaved ? 2 : 1;
  // the dft-ditf layout: points of a row apart by is, rows by vs, blocks by dist
  const int is = unit * m * r, vs = unit, dist = unit * r;
  Memory mem(2);
  real *ri = mem.base(0), *ii = interleaved ? ri + 1 : mem.base(1);
  Table table(sm.desc->program, n, r, m);
  std::vector<std::vector<cx>> want(m, std::vector<cx>(r * r));
  // Point k of row j in block b is read at b * dist + j * vs + k * is. For r = 2 and split data,
  // is = 6, vs = 1 and dist = 2, so the three blocks fill offsets 0 to 11 without overlap.
  for (int b = 0; b < m; ++b)
    for (int j = 0; j < r; ++j) {
      std::vector<cx> row(r);
      for (int k = 0; k < r; ++k)
        row[k] = {ri[b * dist + j * vs + k * is], ii[b * dist + j * vs + k * is]};
      std::vector<cx> y = naive_dft(row, -1);
      // The block number b acts as the column index of the twiddle, so block 0 is not rotated at
      // all, and neither is output 0 of any row.
      for (int q = 0; q < r; ++q)
        want[b][q * r + j] = q == 0 ? y[q] : y[q] * conj(expi(2 * kPi * ld((long long)q * b) / n));
    }
  std::vector<real> before = mem.buf;
  std::vector<int> ist = poisoned_table(r, is), vst = poisoned_table(r, vs);
  EXPECT_EQ(sm.kernel(ri, ii, table.rec->W, ist.data(), vst.data(), m, dist), table.rec->W + L * m);
  std::set<std::ptrdiff_t> written;
  ld err = 0, scale = 0;
  for (int b = 0; b < m; ++b)
    for (int q = 0; q < r; ++q)
      for (int j = 0; j < r; ++j) {
        // Row and point have changed places against the read: output q of row j goes where point j
        // of row q was. With r = 2, output 1 of row 0 lands on point 0 of row 1, so a kernel must
        // load that input before storing.
        std::ptrdiff_t at = b * dist + q * vs + j * is;
        written.insert(mem.offset(ri + at));
        written.insert(mem.offset(ii + at));
        const cx &w = want[b][q * r + j];
        scale = std::max(scale, std::max(std::fabs(w.re), std::fabs(w.im)));
        err = std::max(err, std::max(std::fabs(ri[at] - w.re), std::fabs(ii[at] - w.im)));
      }
  EXPECT_LE(err, tolerance(n) * scale) << sm.name;
  EXPECT_EQ(mem.changed_outside(before, written), 0) << sm.name;

  // The same kernel with a count of 0 must return W unchanged and write nothing.
  Memory idle(2);
  std::vector<real> untouched = idle.buf;
  const real *W = idle.base(1);
  EXPECT_EQ(sm.kernel(idle.base(0), idle.base(0) + 1, W, ist.data(), vst.data(), 0, dist), W);
  EXPECT_TRUE(untouched == idle.buf) << sm.name;
}

INSTANTIATE_TEST_SUITE_P(Members, SquareKernel,
                         ::testing::Combine(::testing::ValuesIn([] {
                                              // Collects addresses of the static table entries;
                                              // combined with the two layouts they give 6 * 2 = 12
                                              // tests.
                                              std::vector<const SquareMember *> v;
                                              for (const SquareMember &s : kSquare) v.push_back(&s);
                                              return v;
                                            }()),
                                            ::testing::Bool()),
                         [](const auto &i) {
                           return std::string(std::get<0>(i.param)->name) +
                                  (std::get<1>(i.param) ? "_interleaved" : "_split");
                         });

}  // namespace
}  // namespace VREK_NS
