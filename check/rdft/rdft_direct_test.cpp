// The direct real-data solvers, run on naive test kernels of the codelet
// calling conventions: the halfcomplex layout they show a codelet (offsets
// and negated stride tables), the imaginary parts rdft2 clears, which
// problems they take, their counts, prints and registration.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "codelet_tables.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "rdft/codelet.h"
#include "rdft/rdft.h"

namespace VREK_NS {
namespace {

using ld = long double;
// The reference sums run in long double so that their own rounding stays below the error they
// judge in real.
const ld kPi = 3.141592653589793238462643383279502884L;
// Marks memory that nothing may write or read. Arithmetic on it yields NaN again, so a stray read
// spoils the result, and a slot that is still NaN was not written.
const real kNaN = std::numeric_limits<real>::quiet_NaN();

// exp(i pi num / den)
ld cos_pi(long long num, long long den) { return std::cos(kPi * ld(num % (2 * den)) / ld(den)); }
// The integer remainder comes first, so a large product of indices loses no precision in the
// angle. For num = 2*7*7 = 98 and den = 8, 98 % 16 = 2 leaves sin(pi/4) instead of sin(12.25 pi).
ld sin_pi(long long num, long long den) { return std::sin(kPi * ld(num % (2 * den)) / ld(den)); }

// ------------------------------------------------------------ test kernels
//
// The sums of the definitions, through the stride tables, reading and
// writing exactly the slots of their family.

template <int N, bool Shifted>
void naive_r2hc(const real *I, real *ro, real *io, const int *is, const int *ros, const int *ios,
                int v, int ivs, int ovs) {
  // ivs and ovs step from one transform to the next, while the tables hold the offsets inside one
  // transform. Both output pointers move by the same ovs.
  for (; v > 0; --v, I += ivs, ro += ovs, io += ovs) {
    // All sums of one transform are complete before its first store, which is what lets a single
    // transform run in place even with unequal strides.
    ld re[N] = {}, im[N] = {};
    for (int k = 0; k < N; ++k)
      for (int j = 0; j < N; ++j) {
        // The angle in units of pi/N: the plain transform uses frequency k, the shifted one k +
        // 1/2, hence 2k + 1 in place of 2k. The cast keeps the product out of int.
        long long a = Shifted ? (long long)j * (2 * k + 1) : 2LL * j * k;
        // Element 0 is reached without the table, so entry 0 of a stride table is never consulted.
        // The same holds for the outputs.
        ld x = j ? I[is[j]] : I[0];
        re[k] += x * cos_pi(a, N);
        im[k] -= x * sin_pi(a, N);
      }
    // Real parts stored for N = 8: 0..4 plain, 0..3 shifted. For N = 5 both forms store 0..2.
    for (int k = 0; k <= (Shifted ? (N - 1) / 2 : N / 2); ++k)
      (k ? ro[ros[k]] : ro[0]) = real(re[k]);
    // Imaginary parts that are zero by symmetry are not stored. Plain N = 8 writes 1..3 and leaves
    // out 0 and 4, plain N = 5 writes 1..2, and shifted N = 8 writes 0..3, where io[0] is a real
    // output slot.
    for (int k = Shifted ? 0 : 1; k <= (Shifted ? N / 2 - 1 : (N - 1) / 2); ++k)
      (k ? io[ios[k]] : io[0]) = real(im[k]);
  }
}

// Expands the half spectrum to all N frequencies by conjugate symmetry, then evaluates the
// backward sum directly. The inputs of a transform are all read before its first output is stored.
template <int N, bool Shifted>
void naive_hc2r(const real *ri, const real *ii, real *O, const int *ris, const int *iis,
                const int *os, int v, int ivs, int ovs) {
  for (; v > 0; --v, ri += ivs, ii += ivs, O += ovs) {
    ld re[N] = {}, im[N] = {};
    for (int k = 0; k < N; ++k) {
      // q is the stored frequency that k mirrors. With N = 6, k = 4 maps to 2 in the plain form (6
      // - 4) and to 1 in the shifted form (5 - 4). A mirrored value is the conjugate, so its
      // imaginary part takes the sign -1.
      int q = Shifted ? (2 * k <= N - 1 ? k : N - 1 - k) : (2 * k <= N ? k : N - k);
      ld sign = q == k ? 1 : -1;
      re[k] = q ? ri[ris[q]] : ri[0];
      // For these frequencies ii is not touched at all, so the caller may leave anything there: 0
      // and N/2 in the plain form, the middle one of an odd N in the shifted form (q = 2 for N =
      // 5).
      bool real_only = Shifted ? 2 * q == N - 1 : (q == 0 || 2 * q == N);
      im[k] = real_only ? 0 : sign * (q ? ii[iis[q]] : ii[0]);
    }
    for (int j = 0; j < N; ++j) {
      ld o = 0;
      for (int k = 0; k < N; ++k) {
        long long a = Shifted ? (long long)j * (2 * k + 1) : 2LL * j * k;
        // The real part of (re + i im) times exp(+i pi a / N). The imaginary parts cancel between
        // mirrored frequencies, so they are not summed.
        o += re[k] * cos_pi(a, N) - im[k] * sin_pi(a, N);
      }
      (j ? O[os[j]] : O[0]) = real(o);
    }
  }
}

// redft01 of size 8
void naive_e01(const real *I, real *O, const int *is, const int *os, int v, int ivs, int ovs) {
  // Input and output must not overlap here: each output is stored before the next one rereads all
  // the inputs.
  for (; v > 0; --v, I += ivs, O += ovs)
    for (int k = 0; k < 8; ++k) {
      // The first input enters once, the other seven with a factor of two.
      ld y = I[0];
      for (int j = 1; j < 8; ++j) y += 2 * I[is[j]] * cos_pi((long long)j * (2 * k + 1), 16);
      (k ? O[os[k]] : O[0]) = real(y);
    }
}

// Size, printed name and operation counts of one transform come first, then the traits of the
// family. The first count is the additions: hc2r_6 has 12, and its plan over two transforms is
// expected to report 24. Static storage keeps the addresses passed at registration valid for the
// life of every planner.
const r2hc_direct_desc r2hc_8 = {8, "r2hc_8", {20, 2, 0, 0}, &r2hc_traits, 0, 0, 0, 0, 0};
const r2hc_direct_desc r2hc_6 = {6, "r2hc_6", {12, 2, 2, 0}, &r2hc_traits, 0, 0, 0, 0, 0};
const r2hc_direct_desc r2hc_5 = {5, "r2hc_5", {9, 3, 3, 0}, &r2hc_traits, 0, 0, 0, 0, 0};
const r2hc_direct_desc r2hcII_8 = {8, "r2hcII_8", {18, 6, 4, 0}, &r2hcII_traits, 0, 0, 0, 0, 0};
const hc2r_direct_desc hc2r_5 = {5, "hc2r_5", {8, 3, 4, 0}, &hc2r_traits, 0, 0, 0, 0, 0};
const hc2r_direct_desc hc2r_6 = {6, "hc2r_6", {12, 2, 2, 0}, &hc2r_traits, 0, 0, 0, 0, 0};
const hc2r_direct_desc hc2rIII_6 = {6, "hc2rIII_6", {10, 4, 2, 0}, &hc2rIII_traits, 0, 0, 0, 0, 0};
// Unlike the halfcomplex descriptors, which rely on their traits alone, this one names its
// transform kind as well.
const r2r_direct_desc e01_8 = {8, "e01_8", {20, 9, 6, 0}, &r2r_traits, REDFT01, 0, 0, 0, 0};

// ---------------------------------------------------------------- fixture

// A problem and the plan one solver made for it.
struct Planned {
  // Declared before the plan, so the plan is destroyed first and the problem outlives it.
  problem_ptr p;
  plan_ptr pln;
  void run() { pln->solve(p.get()); }
};

// Gives each test a fresh planner and a way to ask one particular solver for a plan, without the
// planner's search.
struct Direct : ::testing::Test {
  planner *plnr = nullptr;
  void SetUp() override {
    plnr = planner_create();
    // The tests call the registration functions directly, so the registrar name and the first id
    // are set here by hand. Ids then count up from 0 across successive registrations.
    plnr->cur_reg_nam = "test";
    plnr->cur_reg_id = 0;
  }
  void TearDown() override { planner_destroy(plnr); }
  // The index of the first solver a registration function adds.
  template <typename Desc, typename Kernel>
  unsigned add(void (*reg)(planner *, Kernel, const Desc *), const Desc &d, Kernel k) {
    // The count before registration is the index the first new solver will get. For r2hc and hc2r
    // codelets the rdft solver sits there and the rdft2 solver at the next index, which is why
    // tests add 1 to the result.
    unsigned first = plnr->nsolvers;
    reg(plnr, k, &d);
    return first;
  }
  Planned make(unsigned index, problem *p) {
    Planned r;
    // Ownership is taken before the solver is asked, so the problem is released even when no plan
    // comes back.
    r.p.reset(p);
    // An empty plan here means that this very solver refused the problem; no other solver gets a
    // chance.
    r.pln = plnr->registry[index].slv->make_plan(p, plnr);
    return r;
  }
};

// Builds a one-dimensional problem. With vl == 1 the loop has rank 0 and ivs and ovs are ignored.
// The returned pointer is owned by the caller, normally through make() or a problem_ptr.
problem *rdft(int n, int is, int os, int vl, int ivs, int ovs, real *I, real *O, rdft_kind kind) {
  tensor_ptr vecsz = vl == 1 ? tensor_create_0d() : tensor_create_1d(vl, ivs, ovs);
  return rdft_problem_create_1_consuming(tensor_create_1d(n, is, os), std::move(vecsz), I, O, kind)
      .release();
}

// is and ivs always belong to the input side and os and ovs to the output side. For R2HC the input
// is the real array r, for HC2R it is the pair rio and iio, so the strides change sides with the
// kind while the pointer order stays.
problem *rdft2(int n, int is, int os, int vl, int ivs, int ovs, real *r, real *rio, real *iio,
               rdft_kind kind) {
  tensor_ptr vecsz = vl == 1 ? tensor_create_0d() : tensor_create_1d(vl, ivs, ovs);
  return rdft2_problem_create_consuming(tensor_create_1d(n, is, os), std::move(vecsz), r, rio, iio,
                                        kind)
      .release();
}

std::string printed(const plan *p) {
  std::string s;
  printer *pr = printer_create_string(&s);
  pr->print("%p", p);
  printer_destroy(pr);
  return s;
}

// An array with room on both sides of its middle, which the pointers take.
struct Memory {
  // 600 elements, filled either with NaN, to detect writes, or with irregular sine values.
  std::vector<real> a;
  explicit Memory(bool nan) : a(600, nan ? kNaN : real(0)) {
    if (!nan)
      for (std::size_t i = 0; i < a.size(); ++i) a[i] = real(std::sin(1.7 * double(i) + 0.3) * 0.9);
  }
  // k may run from -300 to 299, which leaves room for negative strides. Index 300 + k in a is the
  // same element, and the checks use that form.
  real *at(int k) { return a.data() + 300 + k; }
};

// The one-array halfcomplex spectrum of x: Re X_k at k, Im X_k at n - k
// (shifted: at n - 1 - k).
std::vector<ld> halfcomplex(const std::vector<ld> &x, bool shifted) {
  const int n = int(x.size());
  std::vector<ld> h(n);
  for (int k = 0; k < n; ++k) {
    ld re = 0, im = 0;
    for (int j = 0; j < n; ++j) {
      long long a = shifted ? (long long)j * (2 * k + 1) : 2LL * j * k;
      re += x[j] * cos_pi(a, n);
      im -= x[j] * sin_pi(a, n);
    }
    // Only real parts that have a slot are kept. For n = 8 the plain layout holds Re 0..4 at 0..4,
    // the shifted one Re 0..3 at 0..3.
    if (shifted ? 2 * k <= n - 1 : 2 * k <= n) h[k] = re;
    // The remaining slots fill from the end. For n = 8 plain, Im 1..3 go to 7, 6, 5; shifted, Im
    // 0..3 go to 7, 6, 5, 4. The conditions leave out the parts that are zero by symmetry, so each
    // of the n slots is written exactly once.
    if (shifted ? 2 * k < n - 1 : (k > 0 && 2 * k < n)) h[shifted ? n - 1 - k : n - k] = im;
  }
  return h;
}

// The real signal of a one-array halfcomplex spectrum, unnormalised.
std::vector<ld> from_halfcomplex(const std::vector<ld> &h, bool shifted) {
  const int n = int(h.size());
  std::vector<ld> re(n), im(n), y(n);
  for (int k = 0; k < n; ++k) {
    // The same mirroring as in naive_hc2r, but reading a single array. For n = 6 and k = 4, the
    // plain form takes re = h[2] and im = -h[4], the shifted form re = h[1] and im = -h[4].
    int q = shifted ? (2 * k <= n - 1 ? k : n - 1 - k) : (2 * k <= n ? k : n - k);
    bool real_only = shifted ? 2 * q == n - 1 : (q == 0 || 2 * q == n);
    re[k] = h[q];
    im[k] = real_only ? 0 : (q == k ? 1 : -1) * h[shifted ? n - 1 - q : n - q];
  }
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      long long a = shifted ? (long long)j * (2 * k + 1) : 2LL * j * k;
      y[j] += re[k] * cos_pi(a, n) - im[k] * sin_pi(a, n);
    }
  return y;
}

// The bound follows the precision that real is built with; the checks scale it by 8 or by the
// transform size.
const ld kTol = sizeof(real) == sizeof(float) ? 1e-4L : 1e-12L;

// Strides of one test case. With in_place the output pointer equals the input pointer; with vl = 1
// the loop strides have no effect.
struct Layout {
  int is, os, vl, ivs, ovs;
  bool in_place;
};
// unit; strided, negative output stride, gapped loop; in place with equal
// strides under a loop; in place with unequal strides, one transform
const Layout kLayouts[] = {{1, 1, 1, 0, 0, false},
                           {2, -3, 3, 17, 29, false},
                           {3, 3, 3, 25, 25, true},
                           {1, 2, 1, 0, 0, true}};

// Runs a halfcomplex-kind plan over every layout and compares the whole
// memory: the written places with the definition, the rest untouched.
template <typename Desc, typename Kernel>
void check_layouts(Direct &t, void (*reg)(planner *, Kernel, const Desc *), const Desc &d, Kernel k,
                   rdft_kind kind) {
  const unsigned s = t.add(reg, d, k);
  const int n = d.size;
  // The comparison relies on the order of the rdft_kind enumerators: the forward halfcomplex kinds
  // come before HC2R.
  const bool shifted = kind == R2HC01 || kind == HC2R10, forward = kind < HC2R;
  for (const Layout &c : kLayouts) {
    SCOPED_TRACE(std::string(d.name) + " is " + std::to_string(c.is) + " os " +
                 std::to_string(c.os));
    Memory in(false), out(true);
    real *I = in.at(0), *O = c.in_place ? I : out.at(0);
    // A copy is needed because an in-place run overwrites the input from which the expected values
    // are computed.
    const std::vector<real> before = in.a;
    Planned pl = t.make(s, rdft(n, c.is, c.os, c.vl, c.ivs, c.ovs, I, O, kind));
    ASSERT_TRUE(pl.pln);
    pl.run();
    // NaN stands for "must stay untouched" in a separate output array. In place, the untouched
    // elements must instead keep their old values, so the expectation starts from the copy.
    std::vector<ld> want(600, std::numeric_limits<ld>::quiet_NaN());
    if (c.in_place)
      for (std::size_t i = 0; i < want.size(); ++i) want[i] = before[i];
    for (int v = 0; v < c.vl; ++v) {
      std::vector<ld> x(n);
      for (int j = 0; j < n; ++j) x[j] = before[300 + v * c.ivs + j * c.is];
      std::vector<ld> y = forward ? halfcomplex(x, shifted) : from_halfcomplex(x, shifted);
      // Expected values go where the strides put them: in the second layout, element 2 of
      // transform 1 lands at 300 + 29 - 6 = 323.
      for (int j = 0; j < n; ++j) want[300 + v * c.ovs + j * c.os] = y[j];
    }
    const std::vector<real> &got = c.in_place ? in.a : out.a;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (std::isnan(want[i]))
        EXPECT_TRUE(std::isnan(got[i])) << "touched " << int(i) - 300;
      else
        EXPECT_NEAR(ld(got[i]), want[i], kTol * 8) << "at " << int(i) - 300;
    }
  }
}

// ---------------------------------------------------------------- rdft

TEST_F(Direct, HalfcomplexKindsAddressTheOneArrayLayout) {
  // Even and odd sizes, plain and shifted, take different paths through the layout: an even plain
  // size has a purely real middle frequency, an odd one does not. Each call registers its codelet
  // again and uses the new index.
  check_layouts(*this, r2hc_codelet_register, r2hc_8, naive_r2hc<8, false>, R2HC);
  check_layouts(*this, r2hc_codelet_register, r2hc_5, naive_r2hc<5, false>, R2HC);
  check_layouts(*this, r2hc_codelet_register, r2hcII_8, naive_r2hc<8, true>, R2HC01);
  check_layouts(*this, hc2r_codelet_register, hc2r_5, naive_hc2r<5, false>, HC2R);
  check_layouts(*this, hc2r_codelet_register, hc2r_6, naive_hc2r<6, false>, HC2R);
  check_layouts(*this, hc2r_codelet_register, hc2rIII_6, naive_hc2r<6, true>, HC2R10);
}

TEST(DirectOffsets, ImaginaryPartsFromTheEndOfTheArray) {
  // The offset is n times the stride for the plain kinds and n - 1 times for the shifted ones: 5 *
  // -3 = -15, but 5 * 2 = 10 for size 6. Stepping back from there by k strides reaches the slot of
  // Im k.
  EXPECT_EQ(rdft_direct_imag_offset(R2HC, 8, 1), 8);
  EXPECT_EQ(rdft_direct_imag_offset(HC2R, 5, -3), -15);
  EXPECT_EQ(rdft_direct_imag_offset(R2HC01, 8, 1), 7);
  EXPECT_EQ(rdft_direct_imag_offset(HC2R10, 6, 2), 10);
  // computed beyond int: n times the stride need not fit
  EXPECT_EQ(rdft_direct_imag_offset(R2HC, 128, 1 << 30), std::ptrdiff_t(128) << 30);
}

TEST_F(Direct, RealToRealKindRunsWithTwoTables) {
  unsigned s = add(r2r_codelet_register, e01_8, naive_e01);
  // A real-to-real codelet adds one solver, not the two of the halfcomplex families.
  EXPECT_EQ(plnr->nsolvers, s + 1);
  Memory in(false), out(true);
  // The output runs backwards: the two transforms fill offsets 0 down to -7 and 9 down to 2, which
  // do not overlap.
  Planned pl = make(s, rdft(8, 2, -1, 2, 16, 9, in.at(0), out.at(0), REDFT01));
  ASSERT_TRUE(pl.pln);
  EXPECT_EQ(printed(pl.pln.get()), "(rdft-redft01-direct-8-x2 \"e01_8\")");
  pl.run();
  for (int v = 0; v < 2; ++v)
    for (int k = 0; k < 8; ++k) {
      ld y = in.a[300 + 16 * v];
      for (int j = 1; j < 8; ++j)
        y += 2 * ld(in.a[300 + 16 * v + 2 * j]) * cos_pi((long long)j * (2 * k + 1), 16);
      EXPECT_NEAR(ld(out.a[300 + 9 * v - k]), y, kTol * 8);
    }
  // The size matches but the kind does not, so the solver has to refuse.
  EXPECT_FALSE(make(s, rdft(8, 1, 1, 1, 0, 0, in.at(0), out.at(0), REDFT10)).pln);
}

TEST_F(Direct, RdftTakesOnlyItsSizeKindAndSafeLoops) {
  unsigned s = add(r2hc_codelet_register, r2hc_8, naive_r2hc<8, false>);
  unsigned b = add(hc2r_codelet_register, hc2r_6, naive_hc2r<6, false>);
  Memory m(false);
  real *I = m.at(0), *O = m.at(100);
  EXPECT_TRUE(make(s, rdft(8, 1, 1, 4, 8, 8, I, O, R2HC)).pln);
  EXPECT_FALSE(make(s, rdft(16, 1, 1, 1, 0, 0, I, O, R2HC)).pln);
  EXPECT_FALSE(make(s, rdft(8, 1, 1, 1, 0, 0, I, O, R2HC01)).pln);
  EXPECT_FALSE(make(s, rdft(8, 1, 1, 1, 0, 0, I, O, HC2R)).pln);
  EXPECT_FALSE(make(b, rdft(6, 1, 1, 1, 0, 0, I, O, R2HC)).pln);
  // in place under a loop: equal strides only
  EXPECT_TRUE(make(s, rdft(8, 1, 1, 4, 8, 8, I, I, R2HC)).pln);
  // Input and output loop strides differ (8 and 9), so one transform could overwrite inputs of a
  // later one.
  EXPECT_FALSE(make(s, rdft(8, 1, 1, 4, 8, 9, I, I, R2HC)).pln);
  // Equal loop strides are not enough; the strides inside the transform must agree too. Without a
  // loop, unequal strides are accepted, as the last entry of kLayouts shows.
  EXPECT_FALSE(make(s, rdft(8, 1, 2, 4, 16, 16, I, I, R2HC)).pln);
  // two loops
  EXPECT_FALSE(
      make(s, rdft_problem_create_1_consuming(tensor_create_1d(8, 1, 1),
                                              tensor_create_2d(2, 64, 64, 3, 8, 8), I, O, R2HC)
                  .release())
          .pln);
  // the rdft2 solver of the size-8 codelet is the second one
  EXPECT_FALSE(make(s + 1, rdft(8, 1, 1, 1, 0, 0, I, O, R2HC)).pln);
  EXPECT_TRUE(make(s + 1, rdft2(8, 1, 1, 1, 0, 0, I, O, O + 200, R2HC)).pln);
}

// ---------------------------------------------------------------- rdft2

TEST_F(Direct, Rdft2ClearsTheImaginaryPartsTheCodeletLeaves) {
  // The + 1 selects the rdft2 solver that each registration adds after its rdft solver.
  unsigned s6 = add(r2hc_codelet_register, r2hc_6, naive_r2hc<6, false>) + 1;
  unsigned s5 = add(r2hc_codelet_register, r2hc_5, naive_r2hc<5, false>) + 1;
  for (int n : {6, 5}) {
    SCOPED_TRACE(n);
    const int vl = 3, is = 2, os = 3, ivs = 20, ovs = 13;
    // Both output arrays start as NaN, so an imaginary part that is neither computed nor cleared
    // fails the comparison below.
    Memory r(false), re(true), im(true);
    Planned pl =
        make(n == 6 ? s6 : s5, rdft2(n, is, os, vl, ivs, ovs, r.at(0), re.at(0), im.at(0), R2HC));
    ASSERT_TRUE(pl.pln);
    EXPECT_EQ(printed(pl.pln.get()), "(rdft2-r2hc-direct-" + std::to_string(n) + "-x3 \"r2hc_" +
                                         std::to_string(n) + "\")");
    EXPECT_EQ(pl.pln->ops.other, 0);
    pl.run();
    for (int v = 0; v < vl; ++v)
      for (int k = 0; 2 * k <= n; ++k) {
        ld cre = 0, cim = 0;
        for (int j = 0; j < n; ++j) {
          ld x = r.a[300 + v * ivs + j * is];
          cre += x * cos_pi(2LL * j * k, n);
          cim -= x * sin_pi(2LL * j * k, n);
        }
        EXPECT_NEAR(ld(re.a[300 + v * ovs + k * os]), cre, kTol * 8);
        // frequency 0 and, even n, n/2 have a zero imaginary part, stored
        EXPECT_NEAR(ld(im.a[300 + v * ovs + k * os]), cim, kTol * 8);
      }
    int stored = 0;
    for (real x : im.a) stored += !std::isnan(x);
    // Counting the stored slots catches stray writes: n = 6 gives 3 * 4 = 12 and n = 5 gives 3 * 3
    // = 9. For n = 5 only frequency 0 needs clearing, as there is no middle frequency.
    EXPECT_EQ(stored, vl * (n / 2 + 1));
  }
}

TEST_F(Direct, Rdft2BackwardReadsNoImaginaryPartOfZeroOrNyquist) {
  unsigned s = add(hc2r_codelet_register, hc2r_6, naive_hc2r<6, false>) + 1;
  Memory re(false), im(false), r(true);
  for (int v = 0; v < 2; ++v) {
    // NaN at frequency 0 and, at offset 3 * 2, frequency 3 of each transform: if the plan read
    // either one, it would spread into the outputs.
    im.a[300 + 11 * v] = kNaN;
    im.a[300 + 11 * v + 3 * 2] = kNaN;
  }
  Planned pl = make(s, rdft2(6, 2, 1, 2, 11, 7, r.at(0), re.at(0), im.at(0), HC2R));
  ASSERT_TRUE(pl.pln);
  EXPECT_EQ(printed(pl.pln.get()), "(rdft2-hc2r-direct-6-x2 \"hc2r_6\")");
  EXPECT_EQ(pl.pln->ops.add, 24);
  // Two per transform on top of the descriptor, whose own last count is 0.
  EXPECT_EQ(pl.pln->ops.other, 4);
  pl.run();
  for (int v = 0; v < 2; ++v) {
    std::vector<ld> h(6);
    for (int k = 0; k <= 3; ++k) h[k] = re.a[300 + 11 * v + 2 * k];
    // Packs the split spectrum into the one-array layout: real parts at 0..3, Im 1 at 5 and Im 2
    // at 4. The planted NaNs are left out.
    for (int k = 1; k <= 2; ++k) h[6 - k] = im.a[300 + 11 * v + 2 * k];
    std::vector<ld> y = from_halfcomplex(h, false);
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(ld(r.a[300 + 7 * v + j]), y[j], kTol * 8);
  }
}

TEST_F(Direct, Rdft2TakesOnlyPlainKindsAndSafeLoops) {
  unsigned f = add(r2hc_codelet_register, r2hc_8, naive_r2hc<8, false>) + 1;
  unsigned sh = add(r2hc_codelet_register, r2hcII_8, naive_r2hc<8, true>) + 1;
  unsigned b = add(hc2r_codelet_register, hc2r_6, naive_hc2r<6, false>) + 1;
  Memory m(false);
  real *A = m.at(0), *B = m.at(100), *C = m.at(200);
  EXPECT_TRUE(make(f, rdft2(8, 1, 1, 1, 0, 0, A, B, C, R2HC)).pln);
  // the shifted codelet is registered for rdft2 too, but no rdft2 problem is shifted
  EXPECT_FALSE(make(sh, rdft2(8, 1, 1, 1, 0, 0, A, B, C, R2HC)).pln);
  EXPECT_FALSE(make(f, rdft2(8, 1, 1, 1, 0, 0, A, B, C, HC2R)).pln);
  EXPECT_TRUE(make(b, rdft2(6, 1, 1, 2, 8, 6, A, B, C, HC2R)).pln);
  // In place: the real array on one part of the complex one.  With a
  // loop, transform 0 would overwrite imaginary inputs of transform 1
  // (complex vector stride 2, real 4), so either part refuses.
  EXPECT_FALSE(make(b, rdft2(6, 1, 1, 2, 2, 4, B, B, C, HC2R)).pln);
  // The real array now lies on the imaginary part instead of the real one; the solver must check
  // the overlap with both.
  EXPECT_FALSE(make(b, rdft2(6, 1, 1, 2, 2, 4, C, B, C, HC2R)).pln);
  // one transform in place is fine
  EXPECT_TRUE(make(b, rdft2(6, 1, 1, 1, 0, 0, C, B, C, HC2R)).pln);
}

// ----------------------------------------------------------- registration

TEST_F(Direct, RegistrationAddsRdftThenRdft2) {
  unsigned s = add(r2hc_codelet_register, r2hc_8, naive_r2hc<8, false>);
  add(hc2r_codelet_register, hc2r_5, naive_hc2r<5, false>);
  add(r2r_codelet_register, e01_8, naive_e01);
  // Two solvers each for the r2hc and hc2r codelets and one for the real-to-real codelet.
  ASSERT_EQ(plnr->nsolvers, s + 5);
  // The ids continue across the three registration calls and, since the planner started empty,
  // equal the registry indices.
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(plnr->registry[s + i].reg_id, int(s + i));
  Memory m(false);
  EXPECT_TRUE(make(s, rdft(8, 1, 1, 1, 0, 0, m.at(0), m.at(100), R2HC)).pln);
  EXPECT_TRUE(make(s + 1, rdft2(8, 1, 1, 1, 0, 0, m.at(0), m.at(100), m.at(200), R2HC)).pln);
  EXPECT_TRUE(make(s + 2, rdft(5, 1, 1, 1, 0, 0, m.at(0), m.at(100), HC2R)).pln);
  EXPECT_TRUE(make(s + 3, rdft2(5, 1, 1, 1, 0, 0, m.at(0), m.at(100), m.at(200), HC2R)).pln);
  EXPECT_TRUE(make(s + 4, rdft(8, 1, 1, 1, 0, 0, m.at(0), m.at(100), REDFT01)).pln);
}

// --------------------------------------------- the generated direct codelets

// Every direct codelet of the real-data tables, planned by a planner that
// holds the real-data codelet tables (without the loops of the solver
// table, the halfcomplex steps cannot plan a transform under a loop): each
// size and kind of rdft (strided, under a loop) and of rdft2 reaches its
// codelet's direct solver and computes the definition.
TEST(DirectCodelets, EverySizeAndKindThroughThePlanner) {
  planner *plnr = planner_create();
  solver_table_exec(rdft_r2hc_codelet_table, plnr);
  solver_table_exec(rdft_hc2r_codelet_table, plnr);
  solver_table_exec(rdft_r2r_codelet_table, plnr);
  // Estimate mode picks plans by their estimated cost, so the choice does not hang on timings.
  plnr->planner_flags = ESTIMATE;
  struct Family {
    rdft_kind kind;
    const char *name;
    std::vector<int> sizes;
  };
  const Family families[] = {
      {R2HC, "r2hc", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32, 64, 128}},
      {R2HC01, "r2hcII", {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 32, 64}},
      {HC2R, "hc2r", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32, 64, 128}},
      {HC2R10, "hc2rIII", {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 32, 64}},
  };
  // The loop strides exceed the span of the largest transform (127 * 3 = 381), so the two
  // transforms never overlap.
  const int vl = 2, is = 2, os = -3, ivs = 700, ovs = 900;
  for (const Family &f : families)
    for (int n : f.sizes) {
      SCOPED_TRACE(std::string(f.name) + " " + std::to_string(n));
      const bool shifted = f.kind == R2HC01 || f.kind == HC2R10, forward = f.kind < HC2R;
      std::vector<real> in(4000), out(4000, kNaN);
      for (std::size_t i = 0; i < in.size(); ++i) in[i] = real(std::cos(0.71 * double(i)));
      // The output base is moved up by 3 * 128 because its stride is -3: the last element of size
      // 128 lies at 1384 - 381 = 1003, still inside the array.
      real *I = in.data() + 1000, *O = out.data() + 1000 + 3 * 128;
      problem_ptr p(rdft(n, is, os, vl, ivs, ovs, I, O, f.kind));
      plan_ptr pln(planner_make_plan(plnr, p.get()));
      ASSERT_TRUE(pln);
      // The printed plan must show one direct solver that handles both the size and the loop of
      // two; a correct result from some composite plan would not pass.
      EXPECT_NE(printed(pln.get()).find("-direct-" + std::to_string(n) + "-x2 \""),
                std::string::npos)
          << printed(pln.get());
      pln->solve(p.get());
      for (int v = 0; v < vl; ++v) {
        std::vector<ld> x(n);
        // The reference input is read after the solve, so the comparison also depends on the plan
        // leaving the input as it was.
        for (int j = 0; j < n; ++j) x[j] = I[v * ivs + j * is];
        std::vector<ld> y = forward ? halfcomplex(x, shifted) : from_halfcomplex(x, shifted);
        for (int j = 0; j < n; ++j) EXPECT_NEAR(ld(O[v * ovs + j * os]), y[j], kTol * n) << j;
      }
      // rdft2, real array and split complex arrays
      if (shifted) continue;
      std::vector<real> re(4000, kNaN), im(4000, kNaN), r(4000, kNaN);
      real *R = r.data() + 1000, *RE = re.data() + 1000, *IM = im.data() + 1000;
      if (!forward)
        for (int v = 0; v < vl; ++v)
          for (int k = 0; 2 * k <= n; ++k) {
            RE[v * ovs + k * 3] = real(std::sin(1.3 * (k + 7 * v)));
            // Nonzero values also go into the imaginary parts of frequency 0 and n/2. The expected
            // signal below ignores them, so the plan must do so too.
            IM[v * ovs + k * 3] = real(std::cos(0.9 * (k + 5 * v)));
          }
      // The complex side keeps stride 3 and loop stride ovs in both directions, so for HC2R the
      // stride pairs swap places.
      problem_ptr q(forward ? rdft2(n, is, 3, vl, ivs, ovs, I, RE, IM, R2HC)
                            : rdft2(n, 3, 2, vl, ovs, ivs, R, RE, IM, HC2R));
      plan_ptr pl2(planner_make_plan(plnr, q.get()));
      ASSERT_TRUE(pl2);
      EXPECT_NE(printed(pl2.get()).find("(rdft2-"), std::string::npos) << printed(pl2.get());
      pl2->solve(q.get());
      for (int v = 0; v < vl; ++v) {
        if (forward) {
          std::vector<ld> x(n);
          for (int j = 0; j < n; ++j) x[j] = I[v * ivs + j * is];
          std::vector<ld> h = halfcomplex(x, false);
          for (int k = 0; 2 * k <= n; ++k) {
            EXPECT_NEAR(ld(RE[v * ovs + 3 * k]), h[k], kTol * n);
            // These two frequencies have no imaginary slot in the one-array layout, where h[n - k]
            // would be out of range for k = 0 and a real part for k = n/2; rdft2 must store zero.
            ld want_im = (k == 0 || 2 * k == n) ? 0 : h[n - k];
            EXPECT_NEAR(ld(IM[v * ovs + 3 * k]), want_im, kTol * n);
          }
        } else {
          std::vector<ld> h(n);
          for (int k = 0; 2 * k <= n; ++k) h[k] = RE[v * ovs + 3 * k];
          for (int k = 1; 2 * k < n; ++k) h[n - k] = IM[v * ovs + 3 * k];
          std::vector<ld> y = from_halfcomplex(h, false);
          for (int j = 0; j < n; ++j) EXPECT_NEAR(ld(R[v * ivs + 2 * j]), y[j], kTol * n);
        }
      }
    }
  // redft01 and redft10 of size 8
  for (rdft_kind kind : {REDFT01, REDFT10}) {
    std::vector<real> in(200), out(200, kNaN);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = real(std::cos(0.71 * double(i)));
    problem_ptr p(rdft(8, 3, 2, 1, 0, 0, in.data(), out.data(), kind));
    plan_ptr pln(planner_make_plan(plnr, p.get()));
    ASSERT_TRUE(pln);
    EXPECT_EQ(printed(pln.get()), kind == REDFT01 ? "(rdft-redft01-direct-8 \"e01_8\")"
                                                  : "(rdft-redft10-direct-8 \"e10_8\")");
    pln->solve(p.get());
    for (int k = 0; k < 8; ++k) {
      ld y = 0;
      for (int j = 0; j < 8; ++j) {
        ld x = in[3 * j];
        // redft01 takes input 0 once and doubles the rest, with the half-step shift on the output
        // index. redft10 doubles every input and has the shift on the input index.
        y += kind == REDFT01 ? (j ? 2 * x * cos_pi((long long)j * (2 * k + 1), 16) : x)
                             : 2 * x * cos_pi((long long)(2 * j + 1) * k, 16);
      }
      EXPECT_NEAR(ld(out[2 * k]), y, kTol * 16);
    }
  }
  // Every plan and problem above is scoped to its loop body, so all of them are gone before the
  // planner.
  planner_destroy(plnr);
}

}  // namespace
}  // namespace VREK_NS
