// The generated vector codelets against naive long-double transforms, on
// interleaved data through the pointers each family works with: every
// layout of the table either passes the member's applicability test and
// gives the transform with nothing else touched, or is refused as the
// build's alignment rules say it must be.  Then the identities between
// twins: a b member stores the f member's outputs mirrored, bit for bit,
// and the n2 and m members compute what their n1 twins compute.
#include <gtest/gtest.h>

#include "kernel/precision.h"

#if VREK_SIMD

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dft/simd/codelet.h"
#include "dft_codelets.h"
#include "kernel/planner.h"
#include "kernel/twiddle.h"

namespace VREK_NS {
namespace {

using ld = long double;
const ld kPi = 3.141592653589793238462643383279502884L;
constexpr bool single = simd_vector_length == 2;

struct cx {
  ld re = 0, im = 0;
};
cx expi(ld t) { return {std::cos(t), std::sin(t)}; }
cx operator*(cx a, cx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
cx conj(cx a) { return {a.re, -a.im}; }

// sum_j x_j exp(sign 2 pi i j k / n)
std::vector<cx> naive_dft(const std::vector<cx> &x, int sign) {
  const int n = int(x.size());
  std::vector<cx> y(n);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) {
      cx p = x[j] * expi(sign * 2 * kPi * ld((long long)j * k % n) / n);
      y[k].re += p.re;
      y[k].im += p.im;
    }
  return y;
}

ld tolerance(int n) {
  return 8 * ld(std::numeric_limits<real>::epsilon()) * (std::log2(ld(n)) + 1);
}

// One 16-byte aligned block holds every region a call may touch; the
// canary check compares everything outside the written places bit for bit.
struct Memory {
  static constexpr int kRegion = 1 << 13;
  std::vector<real> storage;
  real *data;
  std::size_t size;
  explicit Memory(int regions)
      : storage(std::size_t(regions) * kRegion + 16), size(std::size_t(regions) * kRegion) {
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(storage.data());
    data = storage.data() + (16 - a % 16) % 16 / sizeof(real);
    std::mt19937 rng(271828);
    std::uniform_real_distribution<double> u(-1, 1);
    for (std::size_t i = 0; i < size; ++i) data[i] = real(u(rng));
  }
  // The middle of a region, 16-byte aligned, so negative strides stay inside.
  real *base(int region) { return data + std::size_t(region) * kRegion + kRegion / 2; }
  std::vector<real> snapshot() const { return std::vector<real>(data, data + size); }
  int changed_outside(const std::vector<real> &before,
                      const std::set<const real *> &written) const {
    int touched = 0;
    for (std::size_t i = 0; i < size; ++i)
      if (!written.count(data + i) && std::memcmp(&before[i], &data[i], sizeof(real)) != 0)
        ++touched;
    return touched;
  }
};

// Stride tables with a poisoned entry 0: a kernel reading it goes wrong.
std::vector<int> table(int n, int stride) {
  std::vector<int> t(n);
  for (int k = 0; k < n; ++k) t[k] = k * stride;
  t[0] = 1;
  return t;
}

// The natural pair (lower real, upper real) at p.
cx pair_at(const real *p) { return {p[0], p[1]}; }

struct Planner {
  planner *plnr = planner_create();
  ~Planner() { planner_destroy(plnr); }
};

// ------------------------------------------------------------ no twiddle

struct DirectMember {
  const char *name;
  dft_direct_codelet kernel;
  const dft_direct_desc *desc;
  bool backward;  // loads at ii and stores at io
  bool n2;        // outputs at consecutive complex places
};

#define VREK_DIRECT(fam, size, b, n2) \
  { #fam "_" #size, fam##_##size, &fam##_##size##_desc, b, n2 }
#define VREK_DIRECT_2_16(fam, b, n2)                                                         \
  VREK_DIRECT(fam, 2, b, n2), VREK_DIRECT(fam, 3, b, n2), VREK_DIRECT(fam, 4, b, n2),        \
      VREK_DIRECT(fam, 5, b, n2), VREK_DIRECT(fam, 6, b, n2), VREK_DIRECT(fam, 7, b, n2),    \
      VREK_DIRECT(fam, 8, b, n2), VREK_DIRECT(fam, 9, b, n2), VREK_DIRECT(fam, 10, b, n2),   \
      VREK_DIRECT(fam, 11, b, n2), VREK_DIRECT(fam, 12, b, n2), VREK_DIRECT(fam, 13, b, n2), \
      VREK_DIRECT(fam, 14, b, n2), VREK_DIRECT(fam, 15, b, n2), VREK_DIRECT(fam, 16, b, n2)
#define VREK_DIRECT_LARGE(fam, b, n2) \
  VREK_DIRECT(fam, 16, b, n2), VREK_DIRECT(fam, 32, b, n2), VREK_DIRECT(fam, 64, b, n2)

const DirectMember kDirect[] = {
    VREK_DIRECT_2_16(n1fv, false, false),  VREK_DIRECT_2_16(n1bv, true, false),
    VREK_DIRECT_2_16(n2fv, false, true),   VREK_DIRECT_2_16(n2bv, true, true),
    VREK_DIRECT_LARGE(m1fv, false, false), VREK_DIRECT_LARGE(m1bv, true, false),
    VREK_DIRECT_LARGE(m2fv, false, true),  VREK_DIRECT_LARGE(m2bv, true, true),
};

// A layout of v transforms of size n on interleaved arrays, in complex
// elements: strides, and the distances between transforms as a multiple
// of n plus extra elements.  accept: whether the n1 and the n2 tests of
// the build must take it.
struct DirectCase {
  const char *label;
  int is, os, v;
  int ivs_n, ivs_extra, ovs_n, ovs_extra;
  bool in_place;
  bool n1_double, n1_single, n2_double, n2_single;
};

const DirectCase kDirectCases[] = {
    // consecutive transforms of unit stride
    {"unit", 1, 1, 2, 1, 0, 1, 0, false, true, true, true, false},
    // any even strides, negative ones included; n2 wants output stride 1
    {"strided", 3, -2, 2, 3, 1, 2, 5, false, true, true, false, false},
    // point j of the v transforms side by side: the n2 input in single
    {"adjacent_transforms", 4, 1, 4, 0, 1, 1, 0, false, true, true, true, true},
    {"gapped_loop", 1, 1, 4, 1, 3, 1, 1, false, true, true, true, false},
    {"in_place", 1, 1, 2, 1, 1, 1, 1, true, true, true, true, false},
    // an odd count of transforms does not fill the vectors of single
    {"odd_count", 1, 1, 3, 1, 0, 1, 0, false, true, false, true, false},
};

struct DirectRun {
  const DirectMember *m;
  const DirectCase *c;
};

std::vector<DirectRun> direct_runs() {
  std::vector<DirectRun> r;
  for (const DirectMember &m : kDirect)
    for (const DirectCase &c : kDirectCases) r.push_back({&m, &c});
  return r;
}

class SimdDirect : public ::testing::TestWithParam<DirectRun> {};

TEST_P(SimdDirect, TakesWhatItMayAndComputesTheTransform) {
  const DirectMember &m = *GetParam().m;
  const DirectCase &c = *GetParam().c;
  const int n = m.desc->size;
  const int is = 2 * c.is, os = 2 * c.os;
  const int ivs = 2 * (c.ivs_n * n * std::abs(c.is) + c.ivs_extra);
  const int ovs = c.in_place ? ivs : 2 * (c.ovs_n * n * std::abs(c.os) + c.ovs_extra);
  Memory mem(2);
  real *p = mem.base(0), *q = c.in_place ? p : mem.base(1);
  // natural pairs at p and q; a b member sees them with the parts exchanged
  real *ri = m.backward ? p + 1 : p, *ii = m.backward ? p : p + 1;
  real *ro = m.backward ? q + 1 : q, *io = m.backward ? q : q + 1;

  Planner pl;
  const bool accepted =
      m.desc->traits->test(m.desc, ri, ii, ro, io, is, os, c.v, ivs, ovs, pl.plnr) != 0;
  const bool want =
      m.n2 ? (single ? c.n2_single : c.n2_double) : (single ? c.n1_single : c.n1_double);
  ASSERT_EQ(accepted, want) << m.name << " " << c.label;
  if (!accepted) return;

  std::vector<std::vector<cx>> expect(c.v);
  for (int t = 0; t < c.v; ++t) {
    std::vector<cx> x(n);
    for (int j = 0; j < n; ++j) x[j] = pair_at(p + t * ivs + j * is);
    expect[t] = naive_dft(x, m.backward ? +1 : -1);
  }
  std::vector<real> before = mem.snapshot();
  std::vector<int> ist = table(n, is), ost = table(n, os);
  m.kernel(ri, ii, ro, io, ist.data(), ost.data(), c.v, ivs, ovs);

  std::set<const real *> written;
  ld err = 0, scale = 0;
  for (int t = 0; t < c.v; ++t)
    for (int k = 0; k < n; ++k) {
      const real *y = q + t * ovs + k * os;
      written.insert(y);
      written.insert(y + 1);
      scale = std::max({scale, std::fabs(expect[t][k].re), std::fabs(expect[t][k].im)});
      err = std::max({err, std::fabs(y[0] - expect[t][k].re), std::fabs(y[1] - expect[t][k].im)});
    }
  EXPECT_LE(err, tolerance(n) * scale) << m.name << " " << c.label;
  EXPECT_EQ(mem.changed_outside(before, written), 0) << m.name << " " << c.label;
}

INSTANTIATE_TEST_SUITE_P(Members, SimdDirect, ::testing::ValuesIn(direct_runs()),
                         [](const ::testing::TestParamInfo<DirectRun> &i) {
                           return std::string(i.param.m->name) + "_" + i.param.c->label;
                         });

TEST(SimdDirect, NoTransformsTouchNothing) {
  for (const DirectMember &m : kDirect)
    for (int v : {0, -2}) {
      Memory mem(2);
      std::vector<real> before = mem.snapshot();
      std::vector<int> t = table(m.desc->size, 2);
      m.kernel(mem.base(0), mem.base(0) + 1, mem.base(1), mem.base(1) + 1, t.data(), t.data(), v,
               64, 64);
      EXPECT_TRUE(before == mem.snapshot()) << m.name << " v=" << v;
    }
}

// The members of one family and size, by name.
const DirectMember &direct(const std::string &name) {
  for (const DirectMember &m : kDirect)
    if (name == m.name) return m;
  throw std::logic_error("no member " + name);
}

// Both directions on the same vectors: the b member's output k is the f
// member's output (n - k) mod n, bit for bit; the n2 and m twins store what
// their n1 twins store.
TEST(SimdDirect, TwinsAndMirrorsAreBitIdentical) {
  // the n2 layout, which every member takes: two transforms side by side
  const int v = 2, is = 2 * v, os = 2, ivs = 2;
  for (const DirectMember &f : kDirect) {
    if (f.backward) continue;
    const int n = f.desc->size, ovs = 2 * n;
    const std::string fam = std::string(f.name).substr(0, 2), size = std::to_string(n);
    const DirectMember &b = direct(fam + "bv_" + size);
    const DirectMember &n1 = direct((n <= 16 ? "n1fv_" : "m1fv_") + size);
    Memory in(1), out_f(1), out_b(1), out_n1(1);
    std::vector<int> ist = table(n, is), ost = table(n, os);
    real *x = in.base(0);
    f.kernel(x, x + 1, out_f.base(0), out_f.base(0) + 1, ist.data(), ost.data(), v, ivs, ovs);
    // the b member reads the same vectors through its ii
    b.kernel(x + 1, x, out_b.base(0) + 1, out_b.base(0), ist.data(), ost.data(), v, ivs, ovs);
    n1.kernel(x, x + 1, out_n1.base(0), out_n1.base(0) + 1, ist.data(), ost.data(), v, ivs, ovs);
    for (int t = 0; t < v; ++t)
      for (int k = 0; k < n; ++k) {
        const real *yf = out_f.base(0) + t * ovs + k * os, *yn1 = out_n1.base(0) + t * ovs + k * os;
        const real *yb = out_b.base(0) + t * ovs + ((n - k) % n) * os;
        EXPECT_EQ(std::memcmp(yf, yb, 2 * sizeof(real)), 0) << f.name << " t=" << t << " k=" << k;
        EXPECT_EQ(std::memcmp(yf, yn1, 2 * sizeof(real)), 0)
            << f.name << " against " << n1.name << ", k=" << k;
      }
  }
}

// ---------------------------------------------------------------- twiddle

struct TwiddleMember {
  const char *name;
  dft_twiddle_codelet kernel;
  const dft_twiddle_desc *desc;
  bool backward;
};

#define VREK_TWIDDLE(fam, r, b) \
  { #fam "_" #r, fam##_##r, &fam##_##r##_desc, b }
#define VREK_TWIDDLE_ALL(fam, b)                                                    \
  VREK_TWIDDLE(fam, 2, b), VREK_TWIDDLE(fam, 3, b), VREK_TWIDDLE(fam, 4, b),        \
      VREK_TWIDDLE(fam, 5, b), VREK_TWIDDLE(fam, 6, b), VREK_TWIDDLE(fam, 7, b),    \
      VREK_TWIDDLE(fam, 8, b), VREK_TWIDDLE(fam, 9, b), VREK_TWIDDLE(fam, 10, b),   \
      VREK_TWIDDLE(fam, 12, b), VREK_TWIDDLE(fam, 15, b), VREK_TWIDDLE(fam, 16, b), \
      VREK_TWIDDLE(fam, 32, b), VREK_TWIDDLE(fam, 64, b)

const TwiddleMember kTwiddle[] = {VREK_TWIDDLE_ALL(t1fv, false), VREK_TWIDDLE_ALL(t1bv, true)};

struct SquareMember {
  const char *name;
  dft_ditf_codelet kernel;
  const dft_twiddle_desc *desc;
  bool backward;
};
const SquareMember kSquare[] = {
    VREK_TWIDDLE(q1fv, 2, false), VREK_TWIDDLE(q1fv, 4, false), VREK_TWIDDLE(q1fv, 8, false),
    VREK_TWIDDLE(q1bv, 2, true),  VREK_TWIDDLE(q1bv, 4, true),  VREK_TWIDDLE(q1bv, 8, true),
};

// The twiddle table of the member's program for n = r*m, from the library's
// cache; or the same number of arbitrary reals.
struct Twiddles {
  twiddle_table *rec = nullptr;
  std::vector<real> arbitrary;
  const real *W;
  Twiddles(const dft_twiddle_desc *d, int m, bool random) : W(nullptr) {
    const int r = d->radix;
    twiddle_acquire(&rec, d->program, r * m, r, m);
    W = rec->W;
    if (random) {
      arbitrary.resize(std::size_t(2 * (r - 1) * m) + 4);
      std::uintptr_t a = reinterpret_cast<std::uintptr_t>(arbitrary.data());
      real *w = arbitrary.data() + (16 - a % 16) % 16 / sizeof(real);
      std::mt19937 rng(31);
      std::uniform_real_distribution<double> u(-1.5, 1.5);
      for (int i = 0; i < 2 * (r - 1) * m; ++i) w[i] = real(u(rng));
      W = w;
    }
  }
  ~Twiddles() { twiddle_release(&rec); }
  // Power k (1 <= k < r) of column j as the kernels read the table: a
  // (cos, sin) pair per column, or (cos a, cos b, sin a, sin b) per column
  // pair in single.
  cx at(int r, int j, int k) const {
    if (!single) return {W[2 * (r - 1) * j + 2 * (k - 1)], W[2 * (r - 1) * j + 2 * (k - 1) + 1]};
    const real *v = W + 4 * (r - 1) * (j / 2) + 4 * (k - 1);
    return {v[j % 2], v[2 + j % 2]};
  }
};

// Columns of r points in place, in complex elements.
struct TwiddleCase {
  const char *label;
  int ios, m, dist;
  bool arbitrary;  // arbitrary twiddle pairs instead of the table's
  bool accept_double, accept_single;
};

// The rows of a Cooley-Tukey step (columns adjacent) are what single takes.
const TwiddleCase kTwiddleCases[] = {
    {"rows", 4, 4, 1, false, true, true},
    {"rows_6", 6, 6, 1, false, true, true},
    {"arbitrary_pairs", 4, 4, 1, true, true, true},
    {"odd_columns", 5, 5, 1, false, true, false},
    {"gapped_columns", 1, 3, 0, false, true, false},  // dist r + 1
};

struct TwiddleRun {
  const TwiddleMember *m;
  const TwiddleCase *c;
};

std::vector<TwiddleRun> twiddle_runs() {
  std::vector<TwiddleRun> r;
  for (const TwiddleMember &m : kTwiddle)
    for (const TwiddleCase &c : kTwiddleCases) r.push_back({&m, &c});
  return r;
}

class SimdTwiddle : public ::testing::TestWithParam<TwiddleRun> {};

TEST_P(SimdTwiddle, TakesWhatItMayAndComputesTheTwiddledTransform) {
  const TwiddleMember &tm = *GetParam().m;
  const TwiddleCase &c = *GetParam().c;
  const int r = tm.desc->radix, m = c.m;
  const int ios = 2 * c.ios, dist = 2 * (c.dist ? c.dist : r + 1);
  Memory mem(1);
  real *p = mem.base(0);
  real *ri = tm.backward ? p + 1 : p, *ii = tm.backward ? p : p + 1;
  Planner pl;
  const bool accepted = tm.desc->traits->test(tm.desc, ri, ii, ios, 0, m, dist, pl.plnr) != 0;
  ASSERT_EQ(accepted, single ? c.accept_single : c.accept_double) << tm.name << " " << c.label;
  if (!accepted) return;

  Twiddles tw(tm.desc, m, c.arbitrary);
  std::vector<std::vector<cx>> expect(m);
  for (int j = 0; j < m; ++j) {
    std::vector<cx> y(r);
    y[0] = pair_at(p + j * dist);
    for (int k = 1; k < r; ++k) {
      cx u = pair_at(p + j * dist + k * ios);
      // the pairs as stored, or the exact powers of the column's root
      cx w = c.arbitrary ? tw.at(r, j, k) : expi(2 * kPi * ld((long long)k * j) / (r * m));
      y[k] = u * (tm.backward ? w : conj(w));
    }
    expect[j] = naive_dft(y, tm.backward ? +1 : -1);
  }
  std::vector<real> before = mem.snapshot();
  std::vector<int> iost = table(r, ios);
  EXPECT_EQ(tm.kernel(ri, ii, tw.W, iost.data(), m, dist), tw.W + 2 * (r - 1) * m) << tm.name;
  std::set<const real *> written;
  ld err = 0, scale = 0;
  for (int j = 0; j < m; ++j)
    for (int q = 0; q < r; ++q) {
      const real *y = p + j * dist + q * ios;
      written.insert(y);
      written.insert(y + 1);
      scale = std::max({scale, std::fabs(expect[j][q].re), std::fabs(expect[j][q].im)});
      err = std::max({err, std::fabs(y[0] - expect[j][q].re), std::fabs(y[1] - expect[j][q].im)});
    }
  EXPECT_LE(err, tolerance(r * m) * scale) << tm.name << " " << c.label;
  EXPECT_EQ(mem.changed_outside(before, written), 0) << tm.name << " " << c.label;
}

INSTANTIATE_TEST_SUITE_P(Members, SimdTwiddle, ::testing::ValuesIn(twiddle_runs()),
                         [](const ::testing::TestParamInfo<TwiddleRun> &i) {
                           return std::string(i.param.m->name) + "_" + i.param.c->label;
                         });

TEST(SimdTwiddle, NoColumnsTouchNothingAndReturnW) {
  for (int m : {0, -2}) {
    std::vector<int> t = table(64, 4);
    Memory mem(2);
    const std::vector<real> before = mem.snapshot();
    const real *W = mem.base(1);
    for (const TwiddleMember &tm : kTwiddle)
      EXPECT_EQ(tm.kernel(mem.base(0), mem.base(0) + 1, W, t.data(), m, 2), W) << tm.name;
    for (const SquareMember &sm : kSquare)
      EXPECT_EQ(sm.kernel(mem.base(0), mem.base(0) + 1, W, t.data(), t.data(), m, 2), W) << sm.name;
    EXPECT_TRUE(before == mem.snapshot());
  }
}

TEST(SimdTwiddle, SplitCallsChainThroughTheReturnedPointer) {
  // columns [0, 2) and then [2, 6) from the returned W equal one call
  const int r = 16, m = 6;
  for (const TwiddleMember *tm : {&kTwiddle[11], &kTwiddle[25]}) {
    Twiddles tw(tm->desc, m, false);
    Memory a(1), b(1);
    std::vector<int> t = table(r, 2 * m);
    real *pa = a.base(0), *pb = b.base(0);
    const int off = tm->backward ? 1 : 0;
    tm->kernel(pa + off, pa + 1 - off, tw.W, t.data(), m, 2);
    const real *w = tm->kernel(pb + off, pb + 1 - off, tw.W, t.data(), 2, 2);
    tm->kernel(pb + 4 + off, pb + 5 - off, w, t.data(), m - 2, 2);
    EXPECT_TRUE(a.snapshot() == b.snapshot()) << tm->name;
  }
}

// ----------------------------------------------------------------- square

class SimdSquare : public ::testing::TestWithParam<std::tuple<const SquareMember *, int>> {};

// The dft-ditf layout of m blocks of r x r points: points of a row apart by
// is = m r, rows by vs = 1, blocks by dist = r (complex elements).
TEST_P(SimdSquare, RowTransformsTwiddledAndTransposed) {
  const SquareMember &sm = *std::get<0>(GetParam());
  const int m = std::get<1>(GetParam());
  const int r = sm.desc->radix, n = r * m;
  const int is = 2 * m * r, vs = 2, dist = 2 * r;
  Memory mem(1);
  real *p = mem.base(0);
  real *ri = sm.backward ? p + 1 : p, *ii = sm.backward ? p : p + 1;
  Planner pl;
  const bool accepted = sm.desc->traits->test(sm.desc, ri, ii, is, vs, m, dist, pl.plnr) != 0;
  ASSERT_EQ(accepted, !single || m % 2 == 0) << sm.name << " m=" << m;
  if (!accepted) return;

  Twiddles tw(sm.desc, m, false);
  std::vector<std::vector<cx>> expect(m, std::vector<cx>(r * r));
  for (int b = 0; b < m; ++b)
    for (int j = 0; j < r; ++j) {
      std::vector<cx> row(r);
      for (int k = 0; k < r; ++k) row[k] = pair_at(p + b * dist + j * vs + k * is);
      std::vector<cx> y = naive_dft(row, sm.backward ? +1 : -1);
      for (int q = 0; q < r; ++q) {
        cx w = expi(2 * kPi * ld((long long)q * b) / n);
        expect[b][q * r + j] = q == 0 ? y[q] : y[q] * (sm.backward ? w : conj(w));
      }
    }
  std::vector<real> before = mem.snapshot();
  std::vector<int> ist = table(r, is), vst = table(r, vs);
  EXPECT_EQ(sm.kernel(ri, ii, tw.W, ist.data(), vst.data(), m, dist), tw.W + 2 * (r - 1) * m)
      << sm.name;
  std::set<const real *> written;
  ld err = 0, scale = 0;
  for (int b = 0; b < m; ++b)
    for (int q = 0; q < r; ++q)
      for (int j = 0; j < r; ++j) {
        const real *y = p + b * dist + q * vs + j * is;
        const cx &w = expect[b][q * r + j];
        written.insert(y);
        written.insert(y + 1);
        scale = std::max({scale, std::fabs(w.re), std::fabs(w.im)});
        err = std::max({err, std::fabs(y[0] - w.re), std::fabs(y[1] - w.im)});
      }
  EXPECT_LE(err, tolerance(n) * scale) << sm.name;
  EXPECT_EQ(mem.changed_outside(before, written), 0) << sm.name;
}

INSTANTIATE_TEST_SUITE_P(Members, SimdSquare,
                         ::testing::Combine(::testing::ValuesIn([] {
                                              std::vector<const SquareMember *> v;
                                              for (const SquareMember &s : kSquare) v.push_back(&s);
                                              return v;
                                            }()),
                                            ::testing::Values(3, 4)),
                         [](const auto &i) {
                           return std::string(std::get<0>(i.param)->name) + "_m" +
                                  std::to_string(std::get<1>(i.param));
                         });

// ------------------------------------------------------------ descriptors

// What the solvers read of the descriptors: names, traits records, fixed
// strides and the programs (equal between the f and b twins).
TEST(SimdDescriptors, NameTheirMemberAndTheirRecords) {
  for (const DirectMember &m : kDirect) {
    EXPECT_EQ(std::string(m.desc->name), m.name);
    const std::string fam = std::string(m.name).substr(0, 4);
    const dft_direct_traits *want = fam == "n1fv" || fam == "m1fv"   ? &n1fv_traits
                                    : fam == "n1bv" || fam == "m1bv" ? &n1bv_traits
                                    : fam == "n2fv" || fam == "m2fv" ? &n2fv_traits
                                                                     : &n2bv_traits;
    EXPECT_EQ(m.desc->traits, want) << m.name;
    EXPECT_EQ(m.desc->traits->vl, simd_vector_length);
    EXPECT_EQ(m.desc->os, m.n2 ? 2 : 0) << m.name;
    EXPECT_EQ(m.desc->is | m.desc->ivs | m.desc->ovs, 0) << m.name;
    EXPECT_EQ(m.desc->ops.other, 0);
  }
  for (std::size_t i = 0; i < std::size(kTwiddle) / 2; ++i) {
    const dft_twiddle_desc *f = kTwiddle[i].desc, *b = kTwiddle[i + std::size(kTwiddle) / 2].desc;
    EXPECT_EQ(f->traits, &t1fv_traits);
    EXPECT_EQ(b->traits, &t1bv_traits);
    EXPECT_EQ(twiddle_length(f->radix, f->program), 2 * simd_vector_length * (f->radix - 1))
        << f->name;
    for (int s = 0;; ++s) {
      EXPECT_TRUE(f->program[s].op == b->program[s].op && f->program[s].v == b->program[s].v &&
                  f->program[s].i == b->program[s].i)
          << f->name << " step " << s;
      if (f->program[s].op == twop_next) break;
    }
    EXPECT_EQ(f->ops.add, b->ops.add);
    EXPECT_EQ(f->ops.mul, b->ops.mul);
    EXPECT_EQ(f->ops.fma, b->ops.fma);
  }
}

}  // namespace
}  // namespace VREK_NS

#endif
