// The vector vocabulary lane by lane: the scalar emulation in every build,
// the build's own vector primitives in the vector builds, where both must
// agree bit for bit; the sign masks, the build constants and the alignment
// predicates on marked pointers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "kernel/tensor.h"
#include "simd/emu.h"
#if VREK_SIMD
#include "simd/simd.h"
#endif

namespace VREK_NS {
namespace {

constexpr int L = simd_emu::lanes_of<real>;  // reals per vector
constexpr int C = L / 2;                     // complex values per vector

// Each vocabulary's vector type and loads; everything else is reached by
// the primitives' own names.
struct emu_vocabulary {
  using V = simd_emu::vector<real, L>;
  static V load(const real *p) { return simd_emu::simd_load<L>(p); }
  static simd_emu::constant<real, L> constant(real k) { return simd_emu::constant_all<real, L>(k); }
};
#if VREK_SIMD
struct vector_vocabulary {
  using V = simd_vector;
  static V load(const real *p) { return simd_load(p); }
  static simd_constant constant(real k) { return simd_constant_all(k); }
};
using Vocabularies = ::testing::Types<emu_vocabulary, vector_vocabulary>;
#else
using Vocabularies = ::testing::Types<emu_vocabulary>;
#endif

struct lanes {
  alignas(16) real v[L];
};

template <typename Voc>
lanes stored(const typename Voc::V &x) {
  lanes out;
  simd_store(out.v, x);
  return out;
}

bool same_bits(real a, real b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <typename Voc>
class Vocabulary : public ::testing::Test {};
TYPED_TEST_SUITE(Vocabulary, Vocabularies);

TYPED_TEST(Vocabulary, TimesIIsExactToTheSignedZero) {
  using Voc = TypeParam;
  struct Case {
    real re, im, want_re, want_im;
  };
  const Case cases[] = {
      {1, 0, -0.0f, 1},         {0, 1, -1, 0}, {-0.0f, -0.0f, 0, -0.0f}, {2.5f, -3, 3, 2.5f},
      {-0.0f, 0, -0.0f, -0.0f},
  };
  for (const Case &c : cases) {
    lanes in;
    // The second complex value of a two-value vector is the case with its
    // parts exchanged, so each value of the vector is computed on its own.
    for (int k = 0; k < C; ++k) {
      in.v[2 * k] = k ? c.im : c.re;
      in.v[2 * k + 1] = k ? c.re : c.im;
    }
    const lanes out = stored<Voc>(simd_times_i(Voc::load(in.v)));
    EXPECT_TRUE(same_bits(out.v[0], c.want_re) && same_bits(out.v[1], c.want_im))
        << "i * (" << c.re << ", " << c.im << ") = (" << out.v[0] << ", " << out.v[1] << ")";
    if (C == 2) {
      // i * (im, re) = (-re, im)
      EXPECT_TRUE(same_bits(out.v[2], -c.re) && same_bits(out.v[3], c.im))
          << out.v[2] << " " << out.v[3];
    }
  }
}

TYPED_TEST(Vocabulary, LaneWiseArithmetic) {
  using Voc = TypeParam;
  lanes a, b;
  for (int i = 0; i < L; ++i) {
    a.v[i] = static_cast<real>(0.75 * (i + 1));
    b.v[i] = static_cast<real>(-1.25 * (i + 3));
  }
  const auto k = Voc::constant(static_cast<real>(0.8660254037844386));
  const lanes sum = stored<Voc>(simd_add(Voc::load(a.v), Voc::load(b.v)));
  const lanes diff = stored<Voc>(simd_sub(Voc::load(a.v), Voc::load(b.v)));
  const lanes prod = stored<Voc>(simd_mul_const(k, Voc::load(a.v)));
  for (int i = 0; i < L; ++i) {
    EXPECT_EQ(sum.v[i], a.v[i] + b.v[i]) << i;
    EXPECT_EQ(diff.v[i], a.v[i] - b.v[i]) << i;
    EXPECT_EQ(prod.v[i], static_cast<real>(0.8660254037844386) * a.v[i]) << i;
    EXPECT_EQ(k.lane[i], static_cast<real>(0.8660254037844386)) << i;
  }
}

// Twiddle vectors: (cos, sin) of one column, or (cos a, cos b, sin a, sin b)
// of two.
lanes twiddle_vector(const double *angle) {
  lanes w;
  for (int k = 0; k < C; ++k) {
    w.v[k] = static_cast<real>(std::cos(angle[k]));
    w.v[C + k] = static_cast<real>(std::sin(angle[k]));
  }
  return w;
}

TYPED_TEST(Vocabulary, TwiddleProductsPerColumn) {
  using Voc = TypeParam;
  const double tol = 8 * std::numeric_limits<real>::epsilon();
  std::mt19937 rng(12);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int trial = 0; trial < 50; ++trial) {
    const double angle[2] = {3.2 * u(rng), 3.2 * u(rng)};
    const lanes w = twiddle_vector(angle);
    lanes x;
    for (real &e : x.v) e = static_cast<real>(u(rng));
    const lanes by = stored<Voc>(simd_twiddle_mul(w.v, Voc::load(x.v)));
    const lanes byc = stored<Voc>(simd_twiddle_mul_conj(w.v, Voc::load(x.v)));
    const lanes back =
        stored<Voc>(simd_twiddle_mul_conj(w.v, simd_twiddle_mul(w.v, Voc::load(x.v))));
    for (int k = 0; k < C; ++k) {
      const double c = w.v[k], s = w.v[C + k], re = x.v[2 * k], im = x.v[2 * k + 1];
      EXPECT_NEAR(by.v[2 * k], c * re - s * im, tol) << "column " << k;
      EXPECT_NEAR(by.v[2 * k + 1], c * im + s * re, tol) << "column " << k;
      EXPECT_NEAR(byc.v[2 * k], c * re + s * im, tol) << "column " << k;
      EXPECT_NEAR(byc.v[2 * k + 1], c * im - s * re, tol) << "column " << k;
      EXPECT_NEAR(back.v[2 * k], re, 2 * tol) << "column " << k;
      EXPECT_NEAR(back.v[2 * k + 1], im, 2 * tol) << "column " << k;
    }
  }
}

TYPED_TEST(Vocabulary, TwiddleByOneIsExact) {
  using Voc = TypeParam;
  const double zero[2] = {0, 0};
  const lanes one = twiddle_vector(zero);
  lanes x;
  for (int i = 0; i < L; ++i) x.v[i] = static_cast<real>(1.0 / (i + 3)) * (i % 2 ? -1 : 1);
  const lanes by = stored<Voc>(simd_twiddle_mul(one.v, Voc::load(x.v)));
  const lanes byc = stored<Voc>(simd_twiddle_mul_conj(one.v, Voc::load(x.v)));
  for (int i = 0; i < L; ++i) {
    EXPECT_EQ(by.v[i], x.v[i]) << i;
    EXPECT_EQ(byc.v[i], x.v[i]) << i;
  }
}

// The two pair accesses of the two-value vector: complex value 0 at p,
// complex value 1 at p + d, nothing else touched.
TEST(VocabularyPairs, LoadAndStoreHalves) {
  std::vector<real> a(16), b(16, real(-7));
  for (int i = 0; i < 16; ++i) a[i] = static_cast<real>(i + 1);
  const int d = 6;
  const simd_emu::vector<real, 4> e = simd_emu::simd_load_pair(a.data() + 2, d);
  EXPECT_EQ(e.lane[0], 3);
  EXPECT_EQ(e.lane[1], 4);
  EXPECT_EQ(e.lane[2], 9);
  EXPECT_EQ(e.lane[3], 10);
  simd_emu::simd_store_pair(b.data() + 4, d, e);
  for (int i = 0; i < 16; ++i) {
    const real want = i == 4 ? 3 : i == 5 ? 4 : i == 10 ? 9 : i == 11 ? 10 : real(-7);
    EXPECT_EQ(b[i], want) << i;
  }
#if VREK_SIMD && VREK_ISA == VREK_ISA_SSE
  // At 8 mod 16: the halves need 8-byte alignment only.
  alignas(16) real src[16], dst[16];
  for (int i = 0; i < 16; ++i) src[i] = static_cast<real>(i + 1), dst[i] = -7;
  simd_store_pair(dst + 4, d, simd_load_pair(src + 2, d));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], b[i]) << i;
  // A negative distance reads and writes below the first value.
  simd_store_pair(dst + 10, -8, simd_load_pair(src + 8, -6));
  EXPECT_EQ(dst[10], 9);
  EXPECT_EQ(dst[11], 10);
  EXPECT_EQ(dst[2], 3);
  EXPECT_EQ(dst[3], 4);
#endif
}

#if VREK_SIMD

using emu = emu_vocabulary;
using vec = vector_vocabulary;

// Random lanes with both signed zeros among them.
lanes random_lanes(std::mt19937 &rng) {
  std::uniform_real_distribution<double> u(-4, 4);
  lanes x;
  for (real &e : x.v) {
    const unsigned pick = rng() % 8;
    e = pick == 0 ? real(0) : pick == 1 ? -real(0) : static_cast<real>(u(rng));
  }
  return x;
}

void expect_same_lanes(const lanes &a, const lanes &b, const char *what) {
  for (int i = 0; i < L; ++i)
    EXPECT_TRUE(same_bits(a.v[i], b.v[i]))
        << what << " lane " << i << ": " << a.v[i] << " " << b.v[i];
}

TEST(VectorVocabulary, AgreesWithTheEmulationBitForBit) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-3.2, 3.2);
  const real kv = static_cast<real>(0.5590169943749475);
  const auto ke = emu::constant(kv);
  const simd_constant kh = simd_constant_all(kv);
  for (int trial = 0; trial < 200; ++trial) {
    const lanes a = random_lanes(rng), b = random_lanes(rng);
    const double angle[2] = {u(rng), u(rng)};
    const lanes w = twiddle_vector(angle);
    const emu::V ea = emu::load(a.v), eb = emu::load(b.v);
    const vec::V ha = vec::load(a.v), hb = vec::load(b.v);
    expect_same_lanes(stored<emu>(simd_add(ea, eb)), stored<vec>(simd_add(ha, hb)), "add");
    expect_same_lanes(stored<emu>(simd_sub(ea, eb)), stored<vec>(simd_sub(ha, hb)), "sub");
    expect_same_lanes(stored<emu>(simd_mul_const(ke, ea)), stored<vec>(simd_mul_const(kh, ha)),
                      "mul_const");
    expect_same_lanes(stored<emu>(simd_times_i(ea)), stored<vec>(simd_times_i(ha)), "times_i");
    expect_same_lanes(stored<emu>(simd_twiddle_mul(w.v, ea)),
                      stored<vec>(simd_twiddle_mul(w.v, ha)), "twiddle_mul");
    expect_same_lanes(stored<emu>(simd_twiddle_mul_conj(w.v, ea)),
                      stored<vec>(simd_twiddle_mul_conj(w.v, ha)), "twiddle_mul_conj");
    // The kernels' inline products are the out-of-line ones.
    expect_same_lanes(stored<vec>(simd_twiddle_mul_inline(w.v, ha)),
                      stored<vec>(simd_twiddle_mul(w.v, ha)), "twiddle_mul_inline");
    expect_same_lanes(stored<vec>(simd_twiddle_mul_conj_inline(w.v, ha)),
                      stored<vec>(simd_twiddle_mul_conj(w.v, ha)), "twiddle_mul_conj_inline");
  }
}

// A kernel written in the vocabulary, the size-3 forward transform of one
// step: T = x1 + x2; X0 = x0 + T; U = x0 - 0.5 T; V = i (0.866 (x2 - x1));
// X1 = U + V; X2 = U - V.
VREK_SIMD_CONSTANT(KP500000000, 0.5);
VREK_SIMD_CONSTANT(KP866025403, 0.866025403784438646763723170752936183);

template <typename V, typename K>
void dft3(const V x[3], const K &half, const K &sin60, V X[3]) {
  const V T = simd_add(x[1], x[2]);
  X[0] = simd_add(x[0], T);
  const V U = simd_sub(x[0], simd_mul_const(half, T));
  const V W = simd_times_i(simd_mul_const(sin60, simd_sub(x[2], x[1])));
  X[1] = simd_add(U, W);
  X[2] = simd_sub(U, W);
}

TEST(VectorVocabulary, AStepOfAKernelOnBothVocabularies) {
  std::mt19937 rng(3);
  lanes in[3];
  for (lanes &x : in) x = random_lanes(rng);
  vec::V hx[3], hX[3];
  emu::V ex[3], eX[3];
  for (int k = 0; k < 3; ++k) hx[k] = vec::load(in[k].v), ex[k] = emu::load(in[k].v);
  dft3(hx, KP500000000, KP866025403, hX);
  dft3(ex, emu::constant(KP500000000.lane[0]), emu::constant(KP866025403.lane[0]), eX);
  for (int m = 0; m < 3; ++m) {
    const lanes out = stored<vec>(hX[m]);
    expect_same_lanes(stored<emu>(eX[m]), out, "dft3");
    // Each complex value of the vector is the DFT of its own inputs.
    for (int c = 0; c < C; ++c) {
      double re = 0, im = 0;
      for (int k = 0; k < 3; ++k) {
        const double t = -2 * 3.14159265358979323846 * k * m / 3, xr = in[k].v[2 * c],
                     xi = in[k].v[2 * c + 1];
        re += xr * std::cos(t) - xi * std::sin(t);
        im += xr * std::sin(t) + xi * std::cos(t);
      }
      EXPECT_NEAR(out.v[2 * c], re, 1e-5) << "X" << m << " value " << c;
      EXPECT_NEAR(out.v[2 * c + 1], im, 1e-5) << "X" << m << " value " << c;
    }
  }
}

TEST(VectorVocabulary, ConstantsAndSignMask) {
  EXPECT_EQ(simd_vector_length, VREK_ISA == VREK_ISA_SSE ? 2 : 1);
  EXPECT_EQ(simd_alignment, static_cast<int>(2 * sizeof(real)));
  EXPECT_EQ(sizeof(simd_vector), 16u);
  EXPECT_EQ(alignof(simd_constant), 16u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&KP866025403) % 16, 0u);
  EXPECT_EQ(KP866025403.lane[L - 1], static_cast<real>(0.866025403784438646763723170752936183L));
#if VREK_ISA == VREK_ISA_SSE
  const real *mask = sse_mpmp;
#else
  const real *mask = sse2_mp;
#endif
  EXPECT_EQ(mask, simd_sign_mask);
#if VREK_SINGLE
  EXPECT_EQ(KP866025403.lane[0], 0.8660253882408142f);
#endif
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mask) % 16, 0u);
  for (int i = 0; i < L; ++i) {
    // -0.0 in the real lanes: only the sign bit; +0.0 in the imaginary lanes.
    EXPECT_TRUE(same_bits(mask[i], i % 2 ? real(0) : -real(0))) << i;
  }
}

// ALIGNED of a pointer marked for stride s says whether every p + k s
// keeps a complex value on its simd_alignment boundary; ALIGNED_VECTOR
// whether every p + k s is on a 16-byte boundary.
TEST(VectorPredicates, OnMarkedPointers) {
  alignas(16) static real block[16];
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(block);
  for (int off = 0; off < 8; ++off) {
    for (int s = -9; s <= 9; ++s) {
      const real *p = misalign_mark(block + off, s);
      bool every = true, every_vector = true;
      for (int k = 0; k < 8; ++k) {
        const std::uintptr_t a =
            base + static_cast<std::uintptr_t>((off + k * s) * static_cast<int>(sizeof(real)));
        every = every && a % simd_alignment == 0;
        every_vector = every_vector && a % 16 == 0;
      }
      EXPECT_EQ(ALIGNED(p), every) << "offset " << off << " stride " << s;
      EXPECT_EQ(ALIGNED_VECTOR(p), every_vector) << "offset " << off << " stride " << s;
    }
  }
  for (int s = -9; s <= 9; ++s) {
    const bool bytes_ok = (s * static_cast<int>(sizeof(real))) % simd_alignment == 0;
    const bool vector_ok = (s * static_cast<int>(sizeof(real))) % 16 == 0;
    EXPECT_EQ(ALIGNED_STRIDE(s), bytes_ok) << s;
    EXPECT_EQ(ALIGNED_VECTOR_STRIDE(s), vector_ok) << s;
  }
}

TEST(VectorPredicates, TheMarksOneByOne) {
  alignas(16) static real block[8];
  auto with = [](const real *p, std::uintptr_t bits) {
    return reinterpret_cast<const real *>(reinterpret_cast<std::uintptr_t>(p) | bits);
  };
  const real *p16 = block, *p8 = block + 8 / sizeof(real);
  EXPECT_TRUE(ALIGNED(p16));
  EXPECT_TRUE(ALIGNED_VECTOR(p16));
  EXPECT_EQ(ALIGNED(p8), VREK_SINGLE != 0);
  EXPECT_FALSE(ALIGNED_VECTOR(p8));
  // The complex mark fails ALIGNED only, the vector mark ALIGNED_VECTOR only.
  EXPECT_FALSE(ALIGNED(with(p16, 1)));
  EXPECT_TRUE(ALIGNED_VECTOR(with(p16, 1)));
  EXPECT_TRUE(ALIGNED(with(p16, 2)));
  EXPECT_FALSE(ALIGNED_VECTOR(with(p16, 2)));
  // What unaligned planning marks fails both.
  EXPECT_FALSE(ALIGNED(misalign_mark(block, 1)));
  EXPECT_FALSE(ALIGNED_VECTOR(misalign_mark(block, 1)));
  EXPECT_EQ(ALIGNED_VECTOR_STRIDE(2), VREK_SINGLE == 0);
  EXPECT_FALSE(ALIGNED_STRIDE(3));
}

#endif  // VREK_SIMD

}  // namespace
}  // namespace VREK_NS
