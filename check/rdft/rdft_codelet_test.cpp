// The generated real-data codelets against naive long-double transforms, on
// hand-made stride tables: the halfcomplex layouts of each kind, strides of
// either sign, in place, loops (v <= 0 and m <= 2 touching nothing), stride
// table entry 0 poisoned, and every real outside the written places left
// bit for bit as it was; and the traits tests of both kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "codelet_tables.h"
#include "dft/codelet.h"
#include "dft_codelets.h"
#include "kernel/twiddle.h"
#include "rdft/codelet.h"
#include "rdft_codelets.h"

namespace VREK_NS {
namespace {

using ld = long double;
// Written with more digits than a double holds, so the reference sums keep the full precision of
// long double.
const ld kPi = 3.141592653589793238462643383279502884L;

// cos and sin of pi num / den, the argument reduced first
ld cos_pi(long long num, long long den) { return std::cos(kPi * ld(num % (2 * den)) / ld(den)); }
// The remainder is taken in integers and is therefore exact, so an angle built from a large j * k
// loses nothing before the multiplication by pi. With num = 35 and den = 16 the angle becomes 3 pi
// / 16, because 35 % 32 = 3.
ld sin_pi(long long num, long long den) { return std::sin(kPi * ld(num % (2 * den)) / ld(den)); }

// A few ulps times log2 n of the real type, relative to the largest value.
ld tolerance(int n) {
  // The + 1 keeps the bound above zero at n = 1, where the logarithm vanishes. For n = 16 the
  // factor is 8 * (4 + 1) = 40 epsilons.
  return 8 * ld(std::numeric_limits<real>::epsilon()) * (std::log2(ld(n)) + 1);
}

// One flat array holds every place a call may touch; the canary check
// compares everything outside the written places bit for bit.
struct Memory {
  // Reals per region. With the base in the middle, an offset may reach about 4096 either way; the
  // widest twiddle layout, radix 64 with m = 6 and stride 3, spans 64 * 6 * 3 = 1152. A larger
  // radix, stride or vector count has to stay inside that half, or regions run into each other.
  static constexpr int kRegion = 1 << 13;
  std::vector<real> buf;
  explicit Memory(int regions, unsigned seed) : buf(std::size_t(regions) * kRegion) {
    // A fixed seed makes a failing case repeatable. The whole buffer gets random values, including
    // the places between the strides, so a stray write is very unlikely to store the value already
    // there.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (real &x : buf) x = real(u(rng));
  }
  // The middle of a region, so that negative strides stay inside.
  real *base(int region) { return buf.data() + std::size_t(region) * kRegion + kRegion / 2; }
  // Turns a pointer into an index that is equally valid in a copy of buf. That is how the tests
  // look up the input as it stood before the call, even when the kernel has overwritten it in
  // place.
  std::ptrdiff_t at(const real *p) const { return p - buf.data(); }
  // Counts the reals that differ from the snapshot at indices not in the set. The snapshot must
  // have been copied from this same buffer, since its size drives the loop.
  int changed_outside(const std::vector<real> &before,
                      const std::set<std::ptrdiff_t> &written) const {
    // Comparing bytes rather than values lets a planted NaN count as unchanged, while a zero that
    // changed sign counts as touched. With == the NaNs would be reported as changes.
    int touched = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
      if (!written.count(std::ptrdiff_t(i)) && std::memcmp(&before[i], &buf[i], sizeof(real)) != 0)
        ++touched;
    return touched;
  }
};

// A stride table whose entry 0 is poisoned: a kernel reading it fails.
std::vector<int> table(int n, int stride) {
  // At least one entry is allocated, because t[0] is assigned below whatever n is.
  std::vector<int> t(std::size_t(n > 0 ? n : 1));
  for (int k = 0; k < n; ++k) t[k] = k * stride;
  // The true offset of point 0 is 0, so a kernel has no need to load it. table(4, 3) gives {12345,
  // 3, 6, 9}; code in the tests that indexes such a table must treat point 0 separately, as at_a
  // and at_b do further down.
  t[0] = 12345;
  return t;
}

void expect_close(ld got, ld want, ld scale, int n, const std::string &what) {
  // The bound is absolute: scale carries the size of the largest output, so a small output is not
  // held to its own relative error. A NaN in got makes the comparison false and fails the check,
  // which the NaNs planted by the hc2r test rely on.
  EXPECT_LE(std::fabs(got - want), tolerance(n) * scale)
      << what << ": " << double(got) << " want " << double(want);
}

// ----------------------------------------------------- the halfcomplex kinds

// Which frequencies of a spectrum of n a kind holds.
struct Half {
  // True for frequencies k + 1/2, false for k. The bounds below are inclusive, and the two ranges
  // together hold n reals. For n = 8 the plain kind has Re 0..4 and Im 1..3, the shifted one Re
  // 0..3 and Im 0..3. For n = 5 they are Re 0..2 with Im 1..2, and Re 0..2 with Im 0..1. The
  // imaginary parts left out are zero for real data.
  bool shifted;
  int re_end(int n) const { return shifted ? (n - 1) / 2 : n / 2; }
  int im_begin() const { return shifted ? 0 : 1; }
  int im_end(int n) const { return shifted ? n / 2 - 1 : (n - 1) / 2; }
};

// X_k = sum x_j exp(-2 pi i j (k + shift) / n)
void spectrum(const std::vector<ld> &x, bool shifted, std::vector<ld> &re, std::vector<ld> &im) {
  // Fills all n frequencies by the quadratic sum, although a kernel stores about half of them;
  // callers pick theirs through Half.
  const int n = int(x.size());
  re.assign(n, 0);
  im.assign(n, 0);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) {
      // The angle is counted in units of pi / n, not 2 pi / n, so the half shift stays an integer:
      // 2 j (k + 1/2) = j (2k + 1).
      long long a = shifted ? (long long)j * (2 * k + 1) : 2LL * j * k;
      re[k] += x[j] * cos_pi(a, n);
      im[k] -= x[j] * sin_pi(a, n);
    }
}

// x_j = sum X_k exp(+2 pi i j (k + shift) / n) for the Hermitian spectrum
// held by re[0..], im[0..] (the frequencies of the kind)
std::vector<ld> signal(const std::vector<ld> &re, const std::vector<ld> &im, int n, bool shifted) {
  // Rebuilds the full spectrum from the held half, then sums it. Since the spectrum is Hermitian
  // the imaginary part of the sum cancels, so just the real part is accumulated.
  std::vector<ld> xr(n), xi(n), y(n);
  Half h{shifted};
  for (int k = 0; k < n; ++k) {
    // Index of the held frequency that equals X_k or its conjugate. The mirror of k is n - k in
    // the plain case and n - 1 - k in the shifted one, since n - (k + 1/2) = (n - 1 - k) + 1/2.
    // For n = 5 shifted, k = 3 takes q = 1 with the imaginary part negated.
    int q = shifted ? (2 * k <= n - 1 ? k : n - 1 - k) : (2 * k <= n ? k : n - k);
    xr[k] = re[q];
    // A self-mirrored frequency such as 0, or the middle of an odd shifted spectrum, has no stored
    // imaginary part and gets zero instead of whatever im holds there.
    bool has_im = q >= h.im_begin() && q <= h.im_end(n);
    xi[k] = has_im ? (q == k ? im[q] : -im[q]) : 0;
  }
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      long long a = shifted ? (long long)j * (2 * k + 1) : 2LL * j * k;
      y[j] += xr[k] * cos_pi(a, n) - xi[k] * sin_pi(a, n);
    }
  return y;
}

// The members with the counts of their descriptors (add, mul, fma).
struct R2hcMember {
  // The name is more than a label: the descriptor tests read the size from the digits after its
  // last underscore and the expected traits from "II" in it.
  const char *name;
  r2hc_direct_codelet kernel;
  const r2hc_direct_desc *desc;
  // Expected operation counts, compared with the descriptor's ops in DirectFields.
  int add, mul, fma;
};
struct Hc2rMember {
  const char *name;
  hc2r_direct_codelet kernel;
  const hc2r_direct_desc *desc;
  int add, mul, fma;
};

// Builds a row from one identifier: its spelling, the function itself and the descriptor of the
// same name with _desc appended. Name, kernel and descriptor therefore cannot get out of step
// within a row.
#define VREK_M(x, a, m, f) \
  { #x, x, &x##_desc, a, m, f }
const R2hcMember kR2hc[] = {
    VREK_M(r2hc_2, 2, 0, 0),          VREK_M(r2hc_3, 3, 1, 1),
    VREK_M(r2hc_4, 6, 0, 0),          VREK_M(r2hc_5, 9, 3, 3),
    VREK_M(r2hc_6, 12, 2, 2),         VREK_M(r2hc_7, 12, 6, 12),
    VREK_M(r2hc_8, 20, 2, 0),         VREK_M(r2hc_9, 21, 9, 17),
    VREK_M(r2hc_10, 28, 6, 6),        VREK_M(r2hc_11, 20, 10, 40),
    VREK_M(r2hc_12, 34, 4, 4),        VREK_M(r2hc_13, 57, 15, 19),
    VREK_M(r2hc_14, 38, 12, 24),      VREK_M(r2hc_15, 50, 11, 14),
    VREK_M(r2hc_16, 54, 8, 4),        VREK_M(r2hc_32, 140, 26, 16),
    VREK_M(mr2hc_32, 140, 26, 16),    VREK_M(mr2hc_64, 342, 72, 52),
    VREK_M(mr2hc_128, 812, 186, 144), VREK_M(r2hcII_2, 0, 0, 0),
    VREK_M(r2hcII_3, 3, 1, 1),        VREK_M(r2hcII_4, 6, 2, 0),
    VREK_M(r2hcII_5, 9, 3, 3),        VREK_M(r2hcII_6, 11, 2, 2),
    VREK_M(r2hcII_7, 12, 6, 12),      VREK_M(r2hcII_8, 18, 6, 4),
    VREK_M(r2hcII_9, 25, 13, 17),     VREK_M(r2hcII_10, 26, 6, 6),
    VREK_M(r2hcII_12, 39, 8, 4),      VREK_M(r2hcII_15, 54, 15, 18),
    VREK_M(r2hcII_16, 54, 18, 12),    VREK_M(r2hcII_32, 138, 46, 36),
    VREK_M(mr2hcII_32, 138, 46, 36),  VREK_M(mr2hcII_64, 342, 114, 92),
};
// Here "III" in the name marks the shifted kind; the same rows drive both the numeric test and the
// descriptor test.
const Hc2rMember kHc2r[] = {
    VREK_M(hc2r_3, 3, 1, 1),           VREK_M(hc2r_4, 6, 2, 0),
    VREK_M(hc2r_5, 8, 3, 4),           VREK_M(hc2r_6, 12, 2, 2),
    VREK_M(hc2r_7, 11, 6, 13),         VREK_M(hc2r_8, 20, 6, 0),
    VREK_M(hc2r_9, 22, 8, 10),         VREK_M(hc2r_10, 26, 6, 8),
    VREK_M(hc2r_11, 19, 10, 41),       VREK_M(hc2r_12, 34, 6, 4),
    VREK_M(hc2r_13, 56, 15, 20),       VREK_M(hc2r_14, 36, 12, 26),
    VREK_M(hc2r_15, 47, 14, 17),       VREK_M(hc2r_16, 54, 14, 4),
    VREK_M(hc2r_32, 140, 34, 16),      VREK_M(mhc2r_32, 140, 34, 16),
    VREK_M(mhc2r_64, 342, 82, 52),     VREK_M(mhc2r_128, 812, 198, 144),
    VREK_M(hc2rIII_2, 0, 2, 0),        VREK_M(hc2rIII_3, 3, 1, 1),
    VREK_M(hc2rIII_4, 6, 4, 0),        VREK_M(hc2rIII_5, 8, 3, 4),
    VREK_M(hc2rIII_6, 10, 4, 2),       VREK_M(hc2rIII_7, 9, 4, 15),
    VREK_M(hc2rIII_8, 18, 8, 4),       VREK_M(hc2rIII_9, 22, 8, 10),
    VREK_M(hc2rIII_10, 26, 10, 6),     VREK_M(hc2rIII_12, 38, 16, 4),
    VREK_M(hc2rIII_15, 49, 11, 15),    VREK_M(hc2rIII_16, 54, 20, 12),
    VREK_M(hc2rIII_32, 138, 48, 36),   VREK_M(mhc2rIII_32, 138, 48, 36),
    VREK_M(mhc2rIII_64, 342, 116, 92),
};

// A layout of v transforms.  Strides in reals; the distances are the
// transform's extent plus a gap.
struct DirectCase {
  // Becomes the tail of the test name, so it must be unique among the cases and use just letters,
  // digits and underscores, as gtest requires.
  const char *label;
  // These belong to a side of the data, not to input or output: `in` is the input stride for r2hc
  // and the output stride for hc2r. When one_array is set the imaginary parts run at -re, and im
  // merely takes part in computing the extent.
  int in, re, im;  // strides of the real side and of the two halfcomplex parts
  // With v at 0 or -1 the checking loops do not run and the set of written places stays empty, so
  // the whole buffer must come back unchanged. In place, gap_in is not used.
  int v, gap_in, gap_out;
  bool one_array;  // the halfcomplex parts in one array as the rdft solver lays them out
  bool in_place;   // one_array with the real side on the same array
};

const DirectCase kDirectCases[] = {
    {"unit", 1, 1, 1, 1, 0, 0, false, false},
    {"strided", 3, 2, -5, 1, 0, 0, false, false},
    {"negative", -2, -1, 3, 1, 0, 0, false, false},
    {"loop_gapped", 1, 2, 2, 3, 7, 5, false, false},
    {"one_array", 1, 2, -2, 1, 0, 0, true, false},
    {"in_place_is_ne_os", 3, 2, -2, 1, 0, 0, true, true},
    {"in_place_loop", 2, 2, -2, 3, 0, 0, true, true},
    {"no_transforms", 1, 1, 1, 0, 0, 0, false, false},
    {"negative_count", 1, 1, 1, -1, 0, 0, false, false},
};

template <typename M>
std::string direct_name(
    const ::testing::TestParamInfo<std::pair<const M *, const DirectCase *>> &i) {
  // Gives names such as r2hc_4_strided, unique because both member names and labels are.
  return std::string(i.param.first->name) + "_" + i.param.second->label;
}

template <typename M, std::size_t K>
std::vector<std::pair<const M *, const DirectCase *>> runs(const M (&members)[K]) {
  // Every member is paired with every layout. The pairs hold pointers into the namespace-scope
  // arrays, which outlive the tests.
  std::vector<std::pair<const M *, const DirectCase *>> r;
  for (const M &m : members)
    for (const DirectCase &c : kDirectCases) r.push_back({&m, &c});
  return r;
}

// Where each transform's parts live: the real side at region 0, the
// halfcomplex parts at regions 1 and 2, or, one array, the real parts
// from the start of region 1 and the imaginary parts from its end.
struct Places {
  // Holds references to the case and the buffer, so a Places must not outlive either of them.
  // R2hcCodelet and Hc2rCodelet share it and differ in which side they read.
  int n;
  const DirectCase &c;
  Half h;
  Memory &mem;
  int extent() const {
    // Counting n + 1 points at the widest stride keeps consecutive transforms apart, including the
    // position n * re from which the plain imaginary parts count down. For n = 4 in loop_gapped
    // the extent is 5 * 2 = 10, so the distances are 17 on the real side and 15 on the halfcomplex
    // side.
    return (n + 1) * std::max({std::abs(c.in), std::abs(c.re), std::abs(c.im)});
  }
  // the distances between transforms on the real side and on the
  // halfcomplex side (equal in place)
  int real_vs() const { return c.in_place ? half_vs() : extent() + c.gap_in; }
  int half_vs() const { return extent() + c.gap_out; }
  // In place the real points start at the same address as the real parts, though their strides may
  // differ.
  real *real_side() { return c.in_place ? re_base() : mem.base(0); }
  real *re_base() { return mem.base(1); }
  // one array: Im X_k at re_base + (n - k) s (plain) or (n - 1 - k) s
  real *im_base() { return c.one_array ? re_base() + (h.shifted ? n - 1 : n) * c.re : mem.base(2); }
  // Going backwards lets both parts share n places. For n = 4 and re = 2 the plain layout has Re
  // X_0..X_2 at offsets 0, 2, 4 and Im X_1 at 8 - 2 = 6; the shifted one has Re at 0, 2 and Im
  // X_0, X_1 at 6, 4.
  int im_stride() const { return c.one_array ? -c.re : c.im; }
};

class R2hcCodelet
    : public ::testing::TestWithParam<std::pair<const R2hcMember *, const DirectCase *>> {};

// Runs the kernel once on random data, recomputes each transform from the snapshot, and collects
// the places it was allowed to write while comparing them. Out of place the input is not among
// those places, so it must survive too.
TEST_P(R2hcCodelet, MatchesTheDefinitionAndTouchesNothingElse) {
  const R2hcMember &m = *GetParam().first;
  const DirectCase &c = *GetParam().second;
  const int n = m.desc->size;
  const Half h{m.desc->traits->kind == R2HC01};
  Memory mem(3, 777 + n);
  Places pl{n, c, h, mem};
  // The real side is the input here, so it supplies the input distance; the hc2r test swaps the
  // two.
  const int vin = pl.real_vs(), vout = pl.half_vs();
  std::vector<int> is = table(n, c.in), ros = table(h.re_end(n) + 1, c.re),
                   ios = table(h.im_end(n) + 1, pl.im_stride());
  // Taken right before the call. In place the kernel overwrites its input, so the reference has to
  // read from this copy and not from mem.
  const std::vector<real> before = mem.buf;
  m.kernel(pl.real_side(), pl.re_base(), pl.im_base(), is.data(), ros.data(), ios.data(), c.v, vin,
           vout);
  std::set<std::ptrdiff_t> written;
  for (int t = 0; t < c.v; ++t) {
    std::vector<ld> x(n), re, im;
    for (int j = 0; j < n; ++j) x[j] = before[mem.at(pl.real_side() + t * vin + j * c.in)];
    spectrum(x, h.shifted, re, im);
    // Starting at 1 keeps the bound usable when the outputs are all small. One scale per transform
    // serves the real and the imaginary parts alike.
    ld scale = 1;
    for (int k = 0; k < n; ++k) scale = std::max({scale, std::fabs(re[k]), std::fabs(im[k])});
    // The bound is inclusive: re_end is the last stored frequency, which is also why the stride
    // tables above have re_end + 1 entries.
    for (int k = 0; k <= h.re_end(n); ++k) {
      const real *p = pl.re_base() + t * vout + k * c.re;
      written.insert(mem.at(p));
      expect_close(*p, re[k], scale, n, "Re X_" + std::to_string(k));
    }
    // In the plain kind this starts at 1, so im_base itself is not counted as written, and a
    // kernel storing a zero for Im X_0 would be caught below.
    for (int k = h.im_begin(); k <= h.im_end(n); ++k) {
      const real *p = pl.im_base() + t * vout + k * pl.im_stride();
      written.insert(mem.at(p));
      expect_close(*p, im[k], scale, n, "Im X_" + std::to_string(k));
    }
  }
  EXPECT_EQ(mem.changed_outside(before, written), 0);
}

INSTANTIATE_TEST_SUITE_P(Real, R2hcCodelet, ::testing::ValuesIn(runs(kR2hc)),
                         direct_name<R2hcMember>);

class Hc2rCodelet
    : public ::testing::TestWithParam<std::pair<const Hc2rMember *, const DirectCase *>> {};

// The mirror of the r2hc test: random halfcomplex data goes in, and signal() supplies the expected
// reals. Random values are a legal input because the stored halves are independent numbers.
TEST_P(Hc2rCodelet, MatchesTheDefinitionAndTouchesNothingElse) {
  const Hc2rMember &m = *GetParam().first;
  const DirectCase &c = *GetParam().second;
  const int n = m.desc->size;
  const Half h{m.desc->traits->kind == HC2R10};
  Memory mem(3, 999 + n);
  Places pl{n, c, h, mem};
  const int vin = pl.half_vs(), vout = pl.real_vs();
  std::vector<int> ris = table(h.re_end(n) + 1, c.re), iis = table(h.im_end(n) + 1, pl.im_stride()),
                   os = table(n, c.in);
  // The imaginary parts the kind does not hold are not read: NaN there
  // would show in every output.  (In one array the Nyquist and the
  // shifted middle have no place of their own.)
  const real nan = std::numeric_limits<real>::quiet_NaN();
  for (int t = 0; t < c.v; ++t) {
    real *im = pl.im_base() + t * vin;
    // Free in one array as well: the place is n * re past the start, beyond the last real or
    // imaginary part and short of the next transform.
    if (!h.shifted) im[0] = nan;
    // In one array those middle places hold real parts. For plain n = 8, Im X_4 would fall at
    // index 8 - 4 = 4, which is Re X_4, and a NaN there would spoil a genuine input.
    if (c.one_array) continue;
    if (!h.shifted && n % 2 == 0) im[n / 2 * pl.im_stride()] = nan;
    if (h.shifted && n % 2 == 1) im[(n - 1) / 2 * pl.im_stride()] = nan;
  }
  // Must come after the NaNs are planted; otherwise the final comparison would report them as
  // stray writes.
  const std::vector<real> before = mem.buf;
  m.kernel(pl.re_base(), pl.im_base(), pl.real_side(), ris.data(), iis.data(), os.data(), c.v, vin,
           vout);
  std::set<std::ptrdiff_t> written;
  for (int t = 0; t < c.v; ++t) {
    // Both start at zero, and just the frequencies the kind holds are filled in, so the planted
    // NaNs do not reach the reference.
    std::vector<ld> re(n), im(n);
    for (int k = 0; k <= h.re_end(n); ++k)
      re[k] = before[mem.at(pl.re_base() + t * vin + k * c.re)];
    for (int k = h.im_begin(); k <= h.im_end(n); ++k)
      im[k] = before[mem.at(pl.im_base() + t * vin + k * pl.im_stride())];
    std::vector<ld> y = signal(re, im, n, h.shifted);
    ld scale = 1;
    for (ld v : y) scale = std::max(scale, std::fabs(v));
    for (int j = 0; j < n; ++j) {
      const real *p = pl.real_side() + t * vout + j * c.in;
      written.insert(mem.at(p));
      expect_close(*p, y[j], scale, n, "x_" + std::to_string(j));
    }
  }
  EXPECT_EQ(mem.changed_outside(before, written), 0);
}

INSTANTIATE_TEST_SUITE_P(Real, Hc2rCodelet, ::testing::ValuesIn(runs(kHc2r)),
                         direct_name<Hc2rMember>);

// ------------------------------------------------------------ e01 and e10

TEST(R2rCodelet, Redft01AndRedft10OfSize8) {
  // ivs and ovs are the distances between consecutive transforms and must exceed the span of one.
  // Eight points at stride 3 cover 22 reals, hence 25 in the in-place loop.
  struct Case {
    int is, os, v, ivs, ovs;
    bool in_place;
  };
  const Case cases[] = {{1, 1, 1, 0, 0, false},
                        {2, -3, 3, 19, 31, false},
                        {3, 3, 2, 25, 25, true},
                        {1, 1, 0, 0, 0, false},
                        {1, 1, -1, 0, 0, false}};
  for (bool e01 : {true, false})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(e01 ? "e01_8" : "e10_8") + " is " + std::to_string(c.is) + " v " +
                   std::to_string(c.v));
      // The same seed in every round, so both kinds and all layouts start from identical contents.
      Memory mem(2, 5);
      real *I = mem.base(0), *O = c.in_place ? I : mem.base(1);
      std::vector<int> is = table(8, c.is), os = table(8, c.os);
      const std::vector<real> before = mem.buf;
      (e01 ? e01_8 : e10_8)(I, O, is.data(), os.data(), c.v, c.ivs, c.ovs);
      std::set<std::ptrdiff_t> written;
      for (int t = 0; t < c.v; ++t)
        for (int k = 0; k < 8; ++k) {
          // The definitions with n = 8, angles in units of pi / 16: e01 gives x_0 + 2 sum x_j
          // cos(pi j (2k + 1) / 16) over j >= 1, e10 gives 2 sum x_j cos(pi (2j + 1) k / 16). The
          // x_0 term of e01 is not doubled.
          ld y = 0;
          for (int j = 0; j < 8; ++j) {
            ld x = before[mem.at(I + t * c.ivs + j * c.is)];
            y += e01 ? (j == 0 ? x : 2 * x * cos_pi((long long)j * (2 * k + 1), 16))
                     : 2 * x * cos_pi((long long)(2 * j + 1) * k, 16);
          }
          const real *p = O + t * c.ovs + k * c.os;
          written.insert(mem.at(p));
          // The scale 16 bounds any output: eight inputs of magnitude at most 1, each weighted by
          // at most 2.
          expect_close(*p, y, 16, 8, "Y_" + std::to_string(k));
        }
      EXPECT_EQ(mem.changed_outside(before, written), 0);
    }
}

// ------------------------------------------------------- hf, hf2 and hb

struct TwiddleMember {
  // The second letter and the "hf2_" prefix of this name choose the expected traits and twiddle
  // program in TwiddleFieldsAndPrograms.
  const char *name;
  rdft_twiddle_codelet kernel;
  const rdft_twiddle_desc *desc;
  int add, mul, fma;
};
// hf and hb count as t1 of their radix, hf2 as t2
const TwiddleMember kTwiddle[] = {
    VREK_M(hf_2, 4, 2, 2),         VREK_M(hf_3, 10, 6, 6),       VREK_M(hf_4, 16, 6, 6),
    VREK_M(hf_5, 26, 14, 14),      VREK_M(hf_6, 32, 14, 14),     VREK_M(hf_7, 36, 24, 36),
    VREK_M(hf_8, 52, 18, 14),      VREK_M(hf_9, 60, 36, 36),     VREK_M(hf_10, 72, 30, 30),
    VREK_M(hf_12, 88, 30, 30),     VREK_M(hf_15, 128, 56, 56),   VREK_M(hf_16, 136, 46, 38),
    VREK_M(hf_32, 340, 114, 94),   VREK_M(hf_64, 808, 270, 230), VREK_M(hf2_4, 16, 8, 8),
    VREK_M(hf2_8, 56, 26, 18),     VREK_M(hf2_16, 156, 68, 40),  VREK_M(hf2_32, 376, 168, 112),
    VREK_M(hf2_64, 880, 386, 274), VREK_M(hb_2, 4, 2, 2),        VREK_M(hb_3, 10, 6, 6),
    VREK_M(hb_4, 16, 6, 6),        VREK_M(hb_5, 26, 14, 14),     VREK_M(hb_6, 32, 14, 14),
    VREK_M(hb_7, 36, 24, 36),      VREK_M(hb_8, 52, 18, 14),     VREK_M(hb_9, 60, 36, 36),
    VREK_M(hb_10, 72, 30, 30),     VREK_M(hb_12, 88, 30, 30),    VREK_M(hb_15, 128, 56, 56),
    VREK_M(hb_16, 136, 46, 38),    VREK_M(hb_32, 340, 114, 94),  VREK_M(hb_64, 808, 270, 230),
};
#undef VREK_M

// A bare long double complex number with the few operations the twiddle reference needs. The zero
// defaults matter: a vector of these starts as an empty sum and is accumulated into directly.
struct C {
  ld re = 0, im = 0;
};
C operator+(C a, C b) { return {a.re + b.re, a.im + b.im}; }
C operator*(C a, C b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
C conj(C a) { return {a.re, -a.im}; }

// The twiddle table the plan of a step n = r m builds from the descriptor's
// program: columns 0 .. (m+1)/2 - 1, the kernel starting at column 1.
std::vector<real> twiddles(const rdft_twiddle_desc *d, int n, int columns) {
  // Reals per column. Column j starts at L * j, and the program is run once for each column until
  // its twop_next step.
  const int L = twiddle_length(d->radix, d->program);
  std::vector<real> w(std::size_t(L) * columns);
  for (int j = 0; j < columns; ++j) {
    real *col = w.data() + std::size_t(L) * j;
    int at = 0;
    for (const twiddle_step *s = d->program; s->op != twop_next; ++s) {
      // Stores cos and sin of powers 1 .. r - 1 in pairs, so power p lies at 2p - 2 and 2p - 1.
      // The test below reads them back with the same indices.
      if (s->op == twop_all_powers) {
        for (int p = 1; p < d->radix; ++p) {
          col[at++] = real(cos_pi(2LL * p * j, n));
          col[at++] = real(sin_pi(2LL * p * j, n));
        }
      } else {
        // Twice the power times the shifted column, again in units of pi / n. For i = 3, j = 2, v
        // = 0 and n = 28 it is 12, the angle 12 pi / 28. The cast is exact as long as this product
        // is whole.
        ld a = 2.0L * s->i * (j + s->v);
        col[at++] = real(s->op == twop_cos ? cos_pi((long long)a, n) : sin_pi((long long)a, n));
      }
    }
  }
  return w;
}

// The layouts of the three callers: the array of one step (A at position
// k1, B at n - k1, point j a block m further, dist the element stride) and
// the buffer of the buffered solvers.
struct TwiddleCase {
  const char *label;
  // Gives (m - 1) / 2 column pairs: none for m = 1 and 2, one for 3 and 4, two for 6, three for 7.
  // Column 0, and column m / 2 when m is even, have no partner and must be left alone.
  int m;  // block length (m = 2q + 1 in the buffer)
  int s;  // element stride of the array
  bool buffer;
};
const TwiddleCase kTwiddleCases[] = {
    {"m1", 1, 1, false},         {"m2", 2, 1, false},           {"m3", 3, 1, false},
    {"m4_strided", 4, 2, false}, {"m7_negative", 7, -1, false}, {"m6", 6, 3, false},
    {"buffer_q3", 7, 1, true},
};

class HalfcomplexTwiddle
    : public ::testing::TestWithParam<std::pair<const TwiddleMember *, const TwiddleCase *>> {};

// Each pair is one radix-r butterfly over complex values whose real and imaginary parts lie in
// mirrored columns. hf multiplies by the conjugate twiddles before the butterfly, hb by the
// twiddles after it, and the storage rule of one is the reverse of the other.
TEST_P(HalfcomplexTwiddle, ColumnPairsMatchTheDefinitionAndReturnTheAdvancedTable) {
  const TwiddleMember &tm = *GetParam().first;
  const TwiddleCase &c = *GetParam().second;
  const rdft_twiddle_desc *d = tm.desc;
  const int r = d->radix, m = c.m, n = r * m, pairs = (m - 1) / 2;
  // The direction comes from the traits and not from the name, so hf and hf2 take the same path.
  const bool backward = d->traits->kind == HC2R;
  const int L = twiddle_length(r, d->program);
  // One column more than the step needs, so the pointer returned after the last pair still lies
  // inside the table. For the buffer the angles are those of a step of size 9 r, and the reference
  // for hf2 below must use that same size.
  std::vector<real> w = twiddles(d, c.buffer ? r * 9 : n, (m + 1) / 2 + 1);
  // hf and hb apply whatever pairs the table holds: perturb them
  if (d->program[0].op == twop_all_powers)
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = real(w[i] * (1 + 0.1 * std::sin(3.0 * i)));
  Memory mem(1, 31 + r);
  real *base = mem.base(0);
  real *A, *B;
  int dist;
  std::vector<int> ios;
  if (c.buffer) {
    // A = buf, B = buf + 2qr - 1, unit point stride, pairs r apart
    A = base;
    // The two halves meet without overlap. For r = 4 and 3 pairs B starts at 23: the A side covers
    // 0..11 going up and the B side 23..12 going down.
    B = base + 2 * pairs * r - 1;
    ios = table(r, 1);
    dist = r;
  } else {
    // Column 1 and its mirror, the last point. For r = 4, m = 7, s = 1 the first pair uses 1, 8,
    // 15, 22 from A and 27, 20, 13, 6 from B. A negative s reflects the whole layout around base.
    A = base + c.s;
    B = base + (n - 1) * c.s;
    ios = table(r, m * c.s);
    dist = c.s;
  }
  // Skips column 0, whose twiddles are all 1 and which this kernel does not process.
  const real *W = w.data() + L;
  const std::vector<real> before = mem.buf;
  const real *end = tm.kernel(A, B, W, ios.data(), m, dist);
  // One table column is consumed per pair, so with m = 1 or 2 the very pointer passed in comes
  // back.
  EXPECT_EQ(end, W + pairs * L);
  std::set<std::ptrdiff_t> written;
  for (int p = 0; p < pairs; ++p) {
    // The A side moves up while the B side moves down, and points within a side follow the same
    // two directions.
    real *a = A + p * dist, *b = B - p * dist;
    // Point 0 bypasses the table because its entry 0 is poisoned.
    auto at_a = [&](int j) { return a + (j ? ios[j] : 0); };
    auto at_b = [&](int j) { return b - (j ? ios[j] : 0); };
    std::vector<C> wj(r);
    // wj[0] stays zero and must not be used as a factor, which is why both directions skip the
    // multiplication for j = 0.
    for (int j = 1; j < r; ++j) {
      if (d->program[0].op == twop_all_powers) {
        wj[j] = {W[p * L + 2 * j - 2], W[p * L + 2 * j - 1]};
      } else {
        // Pair p works on column p + 1. hf2's table holds just some of the powers, so the exact
        // twiddles are computed here for every j.
        const int k1 = p + 1;
        wj[j] = {cos_pi(2LL * j * k1, c.buffer ? r * 9 : n),
                 sin_pi(2LL * j * k1, c.buffer ? r * 9 : n)};
      }
    }
    std::vector<C> out(r);
    if (!backward) {
      std::vector<C> T(r);
      for (int j = 0; j < r; ++j) {
        // Block j is a halfcomplex array of length m: its real part is at j m + k1 and its
        // imaginary part at (j + 1) m - k1, which counted down from B is r - 1 - j blocks.
        C y{before[mem.at(at_a(j))], before[mem.at(at_b(r - 1 - j))]};
        T[j] = j == 0 ? y : y * conj(wj[j]);
      }
      for (int k = 0; k < r; ++k)
        for (int j = 0; j < r; ++j)
          out[k] = out[k] + T[j] * C{cos_pi(2LL * j * k, r), -sin_pi(2LL * j * k, r)};
    } else {
      std::vector<C> X(r);
      for (int k = 0; k < r; ++k) {
        ld av = before[mem.at(at_a(k))], bv = before[mem.at(at_b(k))];
        // Undoes the storage rule of the forward output. Row k holds frequency k1 + k m; in the
        // upper half its conjugate is what is stored, so the real part comes from the B side and
        // the imaginary part is the negated A value.
        X[k] = 2 * k < r ? C{av, bv} : C{bv, -av};
      }
      for (int j = 0; j < r; ++j) {
        for (int k = 0; k < r; ++k)
          out[j] = out[j] + X[k] * C{cos_pi(2LL * j * k, r), sin_pi(2LL * j * k, r)};
        // The twiddle is applied after the butterfly and without conjugation, the reverse of the
        // forward path.
        if (j) out[j] = out[j] * wj[j];
      }
    }
    ld scale = 1;
    for (const C &z : out) scale = std::max({scale, std::fabs(z.re), std::fabs(z.im)});
    for (int k = 0; k < r; ++k) {
      real *pre, *pim;
      ld sign = 1;
      if (backward) {
        // The results are r separate halfcomplex blocks again, the layout the forward direction
        // reads.
        pre = at_a(k);
        pim = at_b(r - 1 - k);
      } else if (2 * k < r) {
        pre = at_a(k);
        pim = at_b(k);
      } else {
        // Frequencies above n / 2 are stored through their mirror. With r = 4, m = 7, k1 = 1, k =
        // 2 the frequency is 15, past 14, so Re goes to 28 - 15 = 13 on the B side and -Im to 15
        // on the A side.
        pre = at_b(k);
        pim = at_a(k);
        sign = -1;
      }
      // Across all k both sides of the pair are covered in full; what remains unlisted is the
      // unpaired columns, the gaps of the strides and everything beyond.
      written.insert(mem.at(pre));
      written.insert(mem.at(pim));
      expect_close(*pre, out[k].re, scale, r, "Re " + std::to_string(k));
      expect_close(*pim, sign * out[k].im, scale, r, "Im " + std::to_string(k));
    }
  }
  EXPECT_EQ(mem.changed_outside(before, written), 0);
}

std::string twiddle_name(
    const ::testing::TestParamInfo<std::pair<const TwiddleMember *, const TwiddleCase *>> &i) {
  return std::string(i.param.first->name) + "_" + i.param.second->label;
}

std::vector<std::pair<const TwiddleMember *, const TwiddleCase *>> twiddle_runs() {
  std::vector<std::pair<const TwiddleMember *, const TwiddleCase *>> r;
  // Again a full product, so each radix also meets the layouts with no pairs at all.
  for (const TwiddleMember &m : kTwiddle)
    for (const TwiddleCase &c : kTwiddleCases) r.push_back({&m, &c});
  return r;
}

INSTANTIATE_TEST_SUITE_P(Real, HalfcomplexTwiddle, ::testing::ValuesIn(twiddle_runs()),
                         twiddle_name);

// ------------------------------------------------- descriptors and tables

// The three tables in search order; every family is registered.
struct Entry {
  std::string name;
  bool registered;
};
std::vector<Entry> table_entries(
    std::initializer_list<std::pair<const char *, std::vector<int>>> families) {
  std::vector<Entry> e;
  // Families are expanded in the order given and sizes in the order listed, and expect_table
  // compares position by position, so reordering either list changes the expectation.
  for (const auto &f : families) {
    const std::string fam = f.first;
    for (int n : f.second) e.push_back({fam + "_" + std::to_string(n), true});
  }
  return e;
}
// Shared by hf and hb, in the order in which the tables list them.
const std::vector<int> kTwiddleRadices = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 32, 64};
const std::vector<int> kShiftedSizes = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 32};

void expect_table(const solver_table_entry *t, const std::vector<Entry> &golden,
                  std::size_t spec_size) {
  // Checks the expected list itself against a separately given count, so a size dropped from a
  // list by mistake is noticed even if the table lacks it too.
  EXPECT_EQ(golden.size(), spec_size);
  const std::string prefix = VREK_XSTR(codelet_);
  std::size_t i = 0;
  for (const Entry &g : golden) {
    if (!g.registered) continue;
    // Has to be fatal. Once the null terminator is reached, going on would read past the end of
    // the table.
    ASSERT_NE(t[i].reg_nam, nullptr) << "table ends before " << g.name;
    EXPECT_EQ(t[i].reg_nam, prefix + g.name);
    EXPECT_NE(t[i].reg, nullptr);
    ++i;
  }
  // The entry after the last expected name must be the terminator, so a surplus codelet fails
  // here.
  EXPECT_EQ(t[i].reg_nam, nullptr);
  EXPECT_EQ(t[i].reg, nullptr);
}

TEST(RdftCodeletTables, NamesInSearchOrder) {
  // The families add up to 16 + 3 + 14 + 5 + 13 + 2 = 53.
  expect_table(rdft_r2hc_codelet_table,
               table_entries({{"r2hc", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32}},
                              {"mr2hc", {32, 64, 128}},
                              {"hf", kTwiddleRadices},
                              {"hf2", {4, 8, 16, 32, 64}},
                              {"r2hcII", kShiftedSizes},
                              {"mr2hcII", {32, 64}}}),
               53);
  // 15 + 3 + 14 + 13 + 2 = 47: the list starts at hc2r_3, and hb has no counterpart of hf2.
  expect_table(rdft_hc2r_codelet_table,
               table_entries({{"hc2r", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32}},
                              {"mhc2r", {32, 64, 128}},
                              {"hb", kTwiddleRadices},
                              {"hc2rIII", kShiftedSizes},
                              {"mhc2rIII", {32, 64}}}),
               47);
  expect_table(rdft_r2r_codelet_table, table_entries({{"e01", {8}}, {"e10", {8}}}), 2);
}

template <typename Desc>
void expect_fields(const Desc *d, const std::string &name, int add, int mul, int fma) {
  // Takes the digits after the last underscore, so mr2hc_128 must describe size 128.
  EXPECT_EQ(d->size, std::stoi(name.substr(name.rfind('_') + 1))) << name;
  EXPECT_EQ(d->name, name);
  EXPECT_EQ(d->ops.add, add) << name;
  EXPECT_EQ(d->ops.mul, mul) << name;
  EXPECT_EQ(d->ops.fma, fma) << name;
  EXPECT_EQ(d->ops.other, 0) << name;
}

TEST(RdftCodeletDescriptors, DirectFields) {
  for (const R2hcMember &m : kR2hc) {
    expect_fields(m.desc, m.name, m.add, m.mul, m.fma);
    // Matches r2hcII_ and mr2hcII_ alike. The traits are compared by address, so an equal copy
    // would not do.
    const bool shifted = std::string(m.name).find("II") != std::string::npos;
    EXPECT_EQ(m.desc->traits, shifted ? &r2hcII_traits : &r2hc_traits) << m.name;
    // The bitwise or is zero just when all five are zero, meaning that the descriptor fixes no
    // stride.
    EXPECT_EQ(m.desc->is | m.desc->ros | m.desc->ios | m.desc->ivs | m.desc->ovs, 0) << m.name;
  }
  for (const Hc2rMember &m : kHc2r) {
    expect_fields(m.desc, m.name, m.add, m.mul, m.fma);
    const bool shifted = std::string(m.name).find("III") != std::string::npos;
    EXPECT_EQ(m.desc->traits, shifted ? &hc2rIII_traits : &hc2r_traits) << m.name;
    EXPECT_EQ(m.desc->ris | m.desc->iis | m.desc->os | m.desc->ivs | m.desc->ovs, 0) << m.name;
  }
  expect_fields(&e01_8_desc, "e01_8", 20, 9, 6);
  expect_fields(&e10_8_desc, "e10_8", 20, 10, 6);
  EXPECT_EQ(e01_8_desc.kind, REDFT01);
  EXPECT_EQ(e10_8_desc.kind, REDFT10);
  for (const r2r_direct_desc *d : {&e01_8_desc, &e10_8_desc}) {
    EXPECT_EQ(d->traits, &r2r_traits);
    EXPECT_EQ(d->is | d->os | d->ivs | d->ovs, 0);
  }
}

TEST(RdftCodeletDescriptors, TwiddleFieldsAndPrograms) {
  // The powers an hf2 table stores for each radix. Radix 16 keeps four, so a column has 8 reals
  // where hf_16 needs 2 * 15 = 30.
  const std::map<int, std::vector<int>> stored = {{4, {1, 3}},
                                                  {8, {1, 3, 7}},
                                                  {16, {1, 3, 9, 15}},
                                                  {32, {1, 3, 9, 27}},
                                                  {64, {1, 3, 9, 27, 63}}};
  for (const TwiddleMember &m : kTwiddle) {
    const rdft_twiddle_desc *d = m.desc;
    const std::string name = m.name;
    EXPECT_EQ(d->radix, std::stoi(name.substr(name.rfind('_') + 1))) << name;
    EXPECT_EQ(d->name, name);
    EXPECT_EQ(d->ops.add, m.add) << name;
    EXPECT_EQ(d->ops.mul, m.mul) << name;
    EXPECT_EQ(d->ops.fma, m.fma) << name;
    EXPECT_EQ(d->ops.other, 0) << name;
    EXPECT_EQ(d->traits, name[1] == 'b' ? &hb_traits : &hf_traits) << name;
    EXPECT_EQ(d->ios | d->vs | d->dist, 0) << name;
    // hf and hb: every power (i holds the radix); hf2: cos and sin of each stored power
    std::vector<twiddle_step> want;
    // The underscore is part of the prefix, so hf_2 is not mistaken for a derived-power kernel.
    const bool derived = name.compare(0, 4, "hf2_") == 0;
    if (derived) {
      for (int p : stored.at(d->radix)) {
        want.push_back({twop_cos, 0, std::int16_t(p)});
        want.push_back({twop_sin, 0, std::int16_t(p)});
      }
    } else {
      want.push_back({twop_all_powers, 0, std::int16_t(d->radix)});
    }
    // The terminator carries v = 1, the number of columns one run of the program covers.
    want.push_back({twop_next, 1, 0});
    for (std::size_t s = 0; s < want.size(); ++s) {
      EXPECT_EQ(d->program[s].op, want[s].op) << name << " step " << s;
      EXPECT_EQ(d->program[s].v, want[s].v) << name << " step " << s;
      EXPECT_EQ(d->program[s].i, want[s].i) << name << " step " << s;
    }
    EXPECT_EQ(twiddle_length(d->radix, d->program),
              derived ? 2 * int(stored.at(d->radix).size()) : 2 * (d->radix - 1))
        << name;
  }
}

TEST(RdftCodeletTraits, KindsAndVectorLengths) {
  EXPECT_EQ(r2hc_traits.kind, R2HC);
  EXPECT_EQ(r2hcII_traits.kind, R2HC01);
  EXPECT_EQ(hc2r_traits.kind, HC2R);
  EXPECT_EQ(hc2rIII_traits.kind, HC2R10);
  EXPECT_EQ(hf_traits.kind, R2HC);
  EXPECT_EQ(hb_traits.kind, HC2R);
  // A length of 1 means each kernel call step handles a single transform or column pair, which is
  // what lets the tests above use any count v.
  for (int vl : {r2hc_traits.vl, r2hcII_traits.vl, hc2r_traits.vl, hc2rIII_traits.vl, hf_traits.vl,
                 hb_traits.vl, r2r_traits.vl})
    EXPECT_EQ(vl, 1);
}

// The m members of size 32 are their plain twins, bit for bit.
TEST(RdftCodeletTwins, SizeThirtyTwoAgreesBitForBit) {
  // two transforms 70 reals apart; the halfcomplex parts interleaved
  std::vector<real> in(160), a(160), b(160);
  // Any reals will do, since the same array is later read as halfcomplex input by the backward
  // pairs.
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = real(std::sin(0.37 * double(i) + 1));
  std::vector<int> t1 = table(32, 1), t2 = table(32, 2);
  // Compares the arrays whole, so a write by one twin outside its outputs shows as well. Both
  // start at zero and are reused for later pairs; leftovers agree as long as the earlier pairs
  // did.
  auto same = [&] { return std::memcmp(a.data(), b.data(), a.size() * sizeof(real)) == 0; };
  const std::pair<r2hc_direct_codelet, r2hc_direct_codelet> forward[] = {{r2hc_32, mr2hc_32},
                                                                         {r2hcII_32, mr2hcII_32}};
  for (const auto &p : forward) {
    // Real parts take the even places and imaginary parts the odd ones. The second transform ends
    // near 70 + 32 = 102, inside the 160 reals.
    p.first(in.data(), a.data(), a.data() + 1, t1.data(), t2.data(), t2.data(), 2, 70, 70);
    p.second(in.data(), b.data(), b.data() + 1, t1.data(), t2.data(), t2.data(), 2, 70, 70);
    EXPECT_TRUE(same());
  }
  const std::pair<hc2r_direct_codelet, hc2r_direct_codelet> backward[] = {
      {hc2r_32, mhc2r_32}, {hc2rIII_32, mhc2rIII_32}};
  for (const auto &p : backward) {
    p.first(in.data(), in.data() + 1, a.data(), t2.data(), t2.data(), t1.data(), 2, 70, 70);
    p.second(in.data(), in.data() + 1, b.data(), t2.data(), t2.data(), t1.data(), 2, 70, 70);
    EXPECT_TRUE(same());
  }
}

// The traits tests of both kinds: a descriptor's fixed strides restrict
// only where they are set.
TEST(TraitsTests, FixedStridesRestrictOnlyWhereSet) {
  // Works on copies, so the shared descriptors keep their values for other tests. With every
  // stride field at zero, odd or negative strides are accepted.
  dft_direct_desc any = n1_8_desc;
  EXPECT_TRUE(traits_n1_ok(&any, nullptr, nullptr, nullptr, nullptr, -7, 3, 5, 1000, -9, nullptr));
  dft_direct_desc os2 = n1_8_desc;
  os2.os = 2;
  EXPECT_TRUE(traits_n1_ok(&os2, nullptr, nullptr, nullptr, nullptr, 1, 2, 1, 0, 0, nullptr));
  EXPECT_FALSE(traits_n1_ok(&os2, nullptr, nullptr, nullptr, nullptr, 1, 4, 1, 0, 0, nullptr));

  // Value-initialised, so all strides are free until one is set. Each block sets one field and
  // then varies that one argument, which also pins the argument order: ios comes third here, iis
  // second for hc2r, and ovs last for r2r.
  r2hc_direct_desc r2hc{};
  r2hc.ios = 3;
  EXPECT_TRUE(traits_r2hc_ok(&r2hc, nullptr, nullptr, nullptr, 1, 1, 3, 1, 0, 0));
  EXPECT_FALSE(traits_r2hc_ok(&r2hc, nullptr, nullptr, nullptr, 1, 1, 4, 1, 0, 0));
  hc2r_direct_desc hc2r{};
  hc2r.iis = 3;
  EXPECT_TRUE(traits_hc2r_ok(&hc2r, nullptr, nullptr, nullptr, 1, 3, 1, 1, 0, 0));
  EXPECT_FALSE(traits_hc2r_ok(&hc2r, nullptr, nullptr, nullptr, 1, 4, 1, 1, 0, 0));
  r2r_direct_desc r2r{};
  r2r.ovs = 5;
  EXPECT_TRUE(traits_r2r_ok(&r2r, nullptr, nullptr, 1, 1, 1, 0, 5));
  EXPECT_FALSE(traits_r2r_ok(&r2r, nullptr, nullptr, 1, 1, 1, 0, 6));

  // the buffered solvers probe with addresses of buffers not yet made
  dft_twiddle_desc tw = t1_4_desc;
  // The addresses are null and one real past it, so the test function must decide without reading
  // through them.
  EXPECT_TRUE(traits_twiddle_ok(&tw, nullptr, reinterpret_cast<const real *>(sizeof(real)), 2, 0, 4,
                                8, nullptr));
  // dist is matched against the last stride argument: 8 passes and 6 fails. The ios check below
  // concerns the first one.
  tw.dist = 8;
  EXPECT_TRUE(traits_twiddle_ok(&tw, nullptr, nullptr, 2, 0, 4, 8, nullptr));
  EXPECT_FALSE(traits_twiddle_ok(&tw, nullptr, nullptr, 2, 0, 4, 6, nullptr));
  rdft_twiddle_desc hf{};
  hf.ios = 2;
  EXPECT_TRUE(traits_twiddle_ok(&hf, nullptr, nullptr, 2, 0, 4, 8, nullptr));
  EXPECT_FALSE(traits_twiddle_ok(&hf, nullptr, nullptr, 3, 0, 4, 8, nullptr));
}

}  // namespace
}  // namespace VREK_NS
