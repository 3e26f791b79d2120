// The vector applicability tests as a contract: the problems the Parts'
// cases name, and a sweep of pointers, marks, strides and counts against
// an independent rule written in bytes (every address a kernel can touch
// keeps its alignment).
#include <gtest/gtest.h>

#include "kernel/precision.h"

#if VREK_SIMD

#include <cstdint>
#include <random>
#include <string>

#include "dft/simd/codelet.h"
#include "kernel/planner.h"
#include "kernel/tensor.h"

namespace VREK_NS {
namespace {

constexpr bool single = VREK_SINGLE != 0;
constexpr int R = static_cast<int>(sizeof(real));

alignas(16) real arena[64];

// A pointer `off` reals into the 16-byte aligned arena, marked for stride
// `mark` as the planner marks it.
const real *at(int off, int mark = 0) { return misalign_mark(arena + 16 + off, mark); }

const real *address(std::uintptr_t a) { return reinterpret_cast<const real *>(a); }

dft_direct_desc direct_desc(const dft_direct_traits *t, int fixed_os) {
  return dft_direct_desc{8, "n", {}, t, 0, fixed_os, 0, 0};
}
dft_twiddle_desc twiddle_desc(const dft_twiddle_traits *t) {
  return dft_twiddle_desc{4, "t", nullptr, {}, t, 0, 0, 0};
}

class SimdTraits : public ::testing::Test {
 protected:
  void SetUp() override { plnr = planner_create(); }
  void TearDown() override { planner_destroy(plnr); }

  // The four no-twiddle tests on one problem: n1fv, n1bv, n2fv, n2bv (the
  // n2 descriptors fix os = 2).
  std::string direct(const real *ri, const real *ii, const real *ro, const real *io, int is, int os,
                     int v, int ivs, int ovs) const {
    const dft_direct_traits *t[4] = {&n1fv_traits, &n1bv_traits, &n2fv_traits, &n2bv_traits};
    std::string s;
    for (int k = 0; k < 4; ++k) {
      const dft_direct_desc d = direct_desc(t[k], k < 2 ? 0 : 2);
      s += t[k]->test(&d, ri, ii, ro, io, is, os, v, ivs, ovs, plnr) ? '1' : '0';
    }
    return s;
  }
  // The four twiddle tests: t1fv, t1bv, q1fv, q1bv.
  std::string twiddle(const real *rio, const real *iio, int ios, int vs, int m, int dist) const {
    const dft_twiddle_traits *t[4] = {&t1fv_traits, &t1bv_traits, &q1fv_traits, &q1bv_traits};
    std::string s;
    for (int k = 0; k < 4; ++k) {
      const dft_twiddle_desc d = twiddle_desc(t[k]);
      s += t[k]->test(&d, rio, iio, ios, vs, m, dist, plnr) ? '1' : '0';
    }
    return s;
  }

  planner *plnr = nullptr;
};

TEST_F(SimdTraits, RecordsCarryTheVectorLength) {
  const int vl = single ? 2 : 1;
  for (const dft_direct_traits *t : {&n1fv_traits, &n1bv_traits, &n2fv_traits, &n2bv_traits})
    EXPECT_EQ(t->vl, vl);
  for (const dft_twiddle_traits *t : {&t1fv_traits, &t1bv_traits, &q1fv_traits, &q1bv_traits})
    EXPECT_EQ(t->vl, vl);
  EXPECT_EQ(n1fv_traits.test, &traits_n1fv_ok);
  EXPECT_EQ(n1bv_traits.test, &traits_n1bv_ok);
  EXPECT_EQ(n2fv_traits.test, &traits_n2fv_ok);
  EXPECT_EQ(n2bv_traits.test, &traits_n2bv_ok);
  EXPECT_EQ(t1fv_traits.test, &traits_t1fv_ok);
  EXPECT_EQ(t1bv_traits.test, &traits_t1bv_ok);
  EXPECT_EQ(q1fv_traits.test, &traits_q1fv_ok);
  EXPECT_EQ(q1bv_traits.test, &traits_q1bv_ok);
}

// Interleaved arrays as the planning entries split them: forward (re, im)
// = (p, p + 1), backward (p + 1, p).  Results are "n1fv n1bv n2fv n2bv".
TEST_F(SimdTraits, NoTwiddleCases) {
  // Size 8 in place, unit complex stride, no loop.
  EXPECT_EQ(direct(at(0), at(1), at(0), at(1), 2, 2, 1, 0, 0), single ? "0000" : "1010");
  EXPECT_EQ(direct(at(1), at(0), at(1), at(0), 2, 2, 1, 0, 0), single ? "0000" : "0101");
  // A loop of two transforms, one complex value apart (the n2 layout).
  EXPECT_EQ(direct(at(0), at(1), at(0), at(1), 4, 2, 2, 2, 2 * 8), single ? "1010" : "1010");
  EXPECT_EQ(direct(at(1), at(0), at(1), at(0), 4, 2, 2, 2, 2 * 8), single ? "0101" : "0101");
  // The array at 8 mod 16: complex values still on 8-byte boundaries in
  // single precision, where n1 takes them; never whole vectors.
  const int h = 8 / R;
  EXPECT_EQ(direct(at(h), at(h + 1), at(h), at(h + 1), 2, 2, 2, 16, 16), single ? "1000" : "0000");
  EXPECT_EQ(direct(at(h + 1), at(h), at(h + 1), at(h), 2, 2, 2, 16, 16), single ? "0100" : "0000");
  // A loop of odd length: no vector of two transforms.
  EXPECT_EQ(direct(at(0), at(1), at(0), at(1), 4, 2, 3, 2, 16), single ? "0000" : "1010");
  // The input of transform j + 1 two complex values on: whole vectors in
  // double precision only; an odd input loop stride breaks every vector.
  EXPECT_EQ(direct(at(0), at(1), at(0), at(1), 4, 2, 2, 4, 16), single ? "1000" : "1010");
  EXPECT_EQ(direct(at(0), at(1), at(0), at(1), 4, 2, 2, 3, 16), "0000");
  // n2 wants consecutive outputs (os = 2).
  EXPECT_EQ(direct(at(0), at(1), at(0), at(1), 4, 4, 2, 2, 16), "1000");
  // Input strides of one complex value are whole vectors in double
  // precision only.
  EXPECT_EQ(direct(at(0), at(1), at(32), at(33), 2, 2, 2, 2, 16), single ? "1000" : "1010");
  // Split arrays, and partners a real before or carrying other marks.
  EXPECT_EQ(direct(at(0), at(16), at(0), at(16), 4, 2, 2, 2, 16), "0000");
  EXPECT_EQ(direct(at(2), at(1), at(0), at(1), 4, 2, 2, 2, 16), "0000");
  EXPECT_EQ(direct(at(0), at(1, 1), at(0), at(1), 4, 2, 2, 2, 16), "0000");
  // What unaligned planning marks (stride 1), on the best of arrays.
  EXPECT_EQ(direct(at(0, 1), at(1, 1), at(0, 1), at(1, 1), 4, 2, 2, 2, 16), "0000");
}

// Results are "t1fv t1bv q1fv q1bv".
TEST_F(SimdTraits, TwiddleCases) {
  // A Cooley-Tukey step of 4 columns, adjacent complex values, forward and
  // backward.
  EXPECT_EQ(twiddle(at(0), at(1), 8, 0, 4, 2), "1010");
  EXPECT_EQ(twiddle(at(1), at(0), 8, 0, 4, 2), "0101");
  // Odd column counts: no vector of two columns.
  EXPECT_EQ(twiddle(at(0), at(1), 8, 0, 3, 2), single ? "0000" : "1010");
  // Columns two complex values apart: whole vectors in double only.
  EXPECT_EQ(twiddle(at(0), at(1), 16, 0, 4, 4), single ? "0010" : "1010");
  // Odd distances and point strides break every vector.
  EXPECT_EQ(twiddle(at(0), at(1), 8, 0, 4, 3), "0000");
  EXPECT_EQ(twiddle(at(0), at(1), 7, 0, 4, 2), "0000");
  // The array at 8 mod 16.
  const int h = 8 / R;
  EXPECT_EQ(twiddle(at(h), at(h + 1), 8, 2, 4, 2), single ? "0010" : "0000");
  // The square step's row stride.
  EXPECT_EQ(twiddle(at(0), at(1), 16, 3, 4, 2), "1000");
  // Split arrays and unaligned planning.
  EXPECT_EQ(twiddle(at(0), at(16), 8, 0, 4, 2), "0000");
  EXPECT_EQ(twiddle(at(0, 1), at(1, 1), 8, 0, 4, 2), "0000");
  // The buffered step probes a buffer that does not exist yet: address 0,
  // the imaginary part one real on, point stride 2, distance 2r, batches
  // of 4 and the rest (m mod 4, also 0).
  const real *b = address(0), *b1 = address(sizeof(real));
  for (int r : {2, 4, 16, 64}) {
    for (int m : {4, 0, 1, 2, 3}) {
      const bool accepts = !single || (m % 2 == 0 && 2 * r == 2);
      EXPECT_EQ(twiddle(b, b1, 2, 0, m, 2 * r).substr(0, 2), accepts ? "10" : "00")
          << "r " << r << " m " << m;
    }
  }
}

TEST_F(SimdTraits, NoSimdRefusesEverything) {
  ASSERT_EQ(direct(at(0), at(1), at(0), at(1), 4, 2, 2, 2, 16), "1010");
  ASSERT_EQ(twiddle(at(0), at(1), 8, 0, 4, 2), "1010");
  plnr->problem_flags = NO_SIMD;
  EXPECT_EQ(direct(at(0), at(1), at(0), at(1), 4, 2, 2, 2, 16), "0000");
  EXPECT_EQ(direct(at(1), at(0), at(1), at(0), 4, 2, 2, 2, 16), "0000");
  EXPECT_EQ(twiddle(at(0), at(1), 8, 0, 4, 2), "0000");
  EXPECT_EQ(twiddle(at(1), at(0), 8, 0, 4, 2), "0000");
  // The other problem flags leave them alone.
  plnr->problem_flags = DESTROY_INPUT | CONSERVE_MEMORY | NO_DHT_R2HC;
  EXPECT_EQ(direct(at(0), at(1), at(0), at(1), 4, 2, 2, 2, 16), "1010");
  EXPECT_EQ(twiddle(at(0), at(1), 8, 0, 4, 2), "1010");
}

TEST_F(SimdTraits, FixedStridesOfTheDescriptor) {
  dft_direct_desc d = direct_desc(&n1fv_traits, 0);
  d.is = 4;
  EXPECT_TRUE(traits_n1fv_ok(&d, at(0), at(1), at(0), at(1), 4, 2, 2, 2, 16, plnr));
  EXPECT_FALSE(traits_n1fv_ok(&d, at(0), at(1), at(0), at(1), 2, 2, 2, 2, 16, plnr));
  d.is = 0;
  d.ovs = 16;
  EXPECT_FALSE(traits_n1fv_ok(&d, at(0), at(1), at(0), at(1), 4, 2, 2, 2, 32, plnr));
  dft_twiddle_desc t = twiddle_desc(&q1fv_traits);
  t.vs = 6;
  EXPECT_TRUE(traits_q1fv_ok(&t, at(0), at(1), 8, 6, 4, 2, plnr));
  EXPECT_FALSE(traits_q1fv_ok(&t, at(0), at(1), 8, 2, 4, 2, plnr));
  t = twiddle_desc(&t1fv_traits);
  t.dist = 2;
  EXPECT_TRUE(traits_t1fv_ok(&t, at(0), at(1), 8, 0, 4, 2, plnr));
  EXPECT_FALSE(traits_t1fv_ok(&t, at(0), at(1), 16, 0, 4, 4, plnr));
}

// ------------------------------------------------------------- the sweep

// Every address base + sum of c_k * s_k (integers c_k, strides s_k in
// reals) is a multiple of `bytes`.
bool lattice(std::intptr_t base, std::initializer_list<int> strides, int bytes) {
  if (base % bytes != 0) return false;
  for (int s : strides)
    if ((static_cast<std::intptr_t>(s) * R) % bytes != 0) return false;
  return true;
}

// One side of a problem: the array the kernel reads or writes through,
// `off` reals from an aligned base and marked for stride `mark`, and its
// partner `delta` reals away with marks for `partner_mark`.
struct side {
  int off, mark, delta, partner_mark;
  const real *p() const { return at(off, mark); }
  const real *partner() const { return at(off + delta, partner_mark); }
  std::intptr_t base() const { return off * R; }
  bool interleaved() const { return delta == 1 && marks(partner_mark) == marks(mark); }
  static std::uintptr_t marks(int stride) {
    return reinterpret_cast<std::uintptr_t>(misalign_mark(arena, stride)) & MISALIGN_BITS;
  }
};

side random_side(std::mt19937 &rng) {
  const int offs[] = {0, 1, 2, 4, 6, 8};
  const int marks[] = {0, 0, 0, 1, 2, 4};
  const int deltas[] = {1, 1, 1, -1, 16};
  side s;
  s.off = offs[rng() % 6];
  s.mark = marks[rng() % 6];
  s.delta = deltas[rng() % 5];
  s.partner_mark = rng() % 5 ? s.mark : marks[rng() % 6];
  return s;
}

int random_stride(std::mt19937 &rng) {
  const int strides[] = {0, 1, 2, 3, 4, 6, 8, -2, -4, 12};
  return strides[rng() % 10];
}

std::string direct_case(const side &in, const side &out, int is, int os, int v, int ivs, int ovs,
                        bool nosimd) {
  return "in (" + std::to_string(in.off) + " mark " + std::to_string(in.mark) + " partner " +
         std::to_string(in.delta) + " mark " + std::to_string(in.partner_mark) + ") out (" +
         std::to_string(out.off) + " mark " + std::to_string(out.mark) + " partner " +
         std::to_string(out.delta) + " mark " + std::to_string(out.partner_mark) + ") is " +
         std::to_string(is) + " os " + std::to_string(os) + " v " + std::to_string(v) + " ivs " +
         std::to_string(ivs) + " ovs " + std::to_string(ovs) + (nosimd ? " NO_SIMD" : "");
}

TEST_F(SimdTraits, NoTwiddleTestsAcceptExactlyAlignedInterleavedData) {
  const int B = simd_alignment, V = 16;
  std::mt19937 rng(2024);
  int failures = 0;
  for (int trial = 0; trial < 20000 && failures < 5; ++trial) {
    const side in = random_side(rng), out = random_side(rng);
    const int is = random_stride(rng), os = rng() % 2 ? 2 : random_stride(rng);
    const int ivs = random_stride(rng), ovs = random_stride(rng),
              v = 1 + static_cast<int>(rng() % 4);
    const bool nosimd = rng() % 8 == 0;
    plnr->problem_flags = nosimd ? NO_SIMD : 0;
    const bool common = !nosimd && in.interleaved() && out.interleaved() && (!single || v % 2 == 0);
    // n1: complex values (single: halves of two transforms) on B-byte
    // boundaries, in and out, for every transform.
    const bool n1 = common && lattice(in.base(), {in.mark, is, ivs}, B) &&
                    lattice(out.base(), {out.mark, os, ovs}, B);
    // n2: whole input vectors; in single precision transform j + 1 is the
    // second value of each vector; consecutive outputs.
    const bool n2_in = single ? ivs == 2 && lattice(in.base(), {in.mark, is}, V)
                              : lattice(in.base(), {in.mark, is, ivs}, V);
    const bool n2 = common && n2_in && lattice(out.base(), {out.mark, os, ovs}, B) && os == 2;
    // The f tests load through the first pointer of each side (partner
    // one real after), the b tests through the second (partner one real
    // before): the same rule.  A family that loads through the partner
    // sees another layout, which the other ordering covers.
    const std::string f = direct(in.p(), in.partner(), out.p(), out.partner(), is, os, v, ivs, ovs);
    const std::string b = direct(in.partner(), in.p(), out.partner(), out.p(), is, os, v, ivs, ovs);
    const std::string label = direct_case(in, out, is, os, v, ivs, ovs, nosimd);
    EXPECT_EQ(f[0] == '1', n1) << "n1fv " << label;
    EXPECT_EQ(f[2] == '1', n2) << "n2fv " << label;
    EXPECT_EQ(b[1] == '1', n1) << "n1bv " << label;
    EXPECT_EQ(b[3] == '1', n2) << "n2bv " << label;
    if (::testing::Test::HasFailure()) ++failures;
  }
}

TEST_F(SimdTraits, TwiddleTestsAcceptExactlyAlignedInterleavedData) {
  const int B = simd_alignment, V = 16;
  std::mt19937 rng(77);
  int failures = 0;
  for (int trial = 0; trial < 20000 && failures < 5; ++trial) {
    const side io = random_side(rng);
    const int ios = random_stride(rng), vs = random_stride(rng), dist = random_stride(rng);
    const int m = static_cast<int>(rng() % 5);
    const bool nosimd = rng() % 8 == 0;
    plnr->problem_flags = nosimd ? NO_SIMD : 0;
    const bool common = !nosimd && io.interleaved() && (!single || m % 2 == 0);
    // t1: every point a whole vector; in single precision column j + 1 is
    // the second value of each vector.
    const bool t1 = common && (single ? dist == 2 && lattice(io.base(), {io.mark, ios}, V)
                                      : lattice(io.base(), {io.mark, ios, dist}, V));
    // q1: complex values (single: halves of two blocks) on B-byte boundaries.
    const bool q1 = common && lattice(io.base(), {io.mark, ios, vs, dist}, B);
    const std::string f = twiddle(io.p(), io.partner(), ios, vs, m, dist);
    const std::string b = twiddle(io.partner(), io.p(), ios, vs, m, dist);
    const std::string label = "rio " + std::to_string(io.off) + " mark " + std::to_string(io.mark) +
                              " partner " + std::to_string(io.delta) + " mark " +
                              std::to_string(io.partner_mark) + " ios " + std::to_string(ios) +
                              " vs " + std::to_string(vs) + " m " + std::to_string(m) + " dist " +
                              std::to_string(dist) + (nosimd ? " NO_SIMD" : "");
    EXPECT_EQ(f[0] == '1', t1) << "t1fv " << label;
    EXPECT_EQ(f[2] == '1', q1) << "q1fv " << label;
    EXPECT_EQ(b[1] == '1', t1) << "t1bv " << label;
    EXPECT_EQ(b[3] == '1', q1) << "q1bv " << label;
    if (::testing::Test::HasFailure()) ++failures;
  }
}

}  // namespace
}  // namespace VREK_NS

#endif
