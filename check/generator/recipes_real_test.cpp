// The real-data definitions, member by member: each graph computes its
// family's transform (checked in long double against a naive evaluation of
// its definition written here, on the slots the family may read and write)
// and counts exactly the additions, multiplications and fused pairs of its
// descriptor.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gen/definition_real.h"
#include "gen/manifest.h"
#include "gen/recipes_real.h"

namespace gen {
namespace {

// One row of the table below: the size and the counts its descriptor claims. The counts go both
// into the Member the builder receives and into the comparison in CountsItsDescriptor. The stored
// powers must begin with 1, because twiddle() recovers the angle from W slots 0 and 1.
struct Case {
  const char *family;
  int n;
  int add, mul, fma;
  std::vector<int> stored = {};  // hf2: the twiddle powers its table holds
};

// The 102 members in the order of their three tables, with the counts of
// their descriptors.
const Case kMembers[] = {
    {"r2hc", 2, 2, 0, 0},
    {"r2hc", 3, 3, 1, 1},
    {"r2hc", 4, 6, 0, 0},
    {"r2hc", 5, 9, 3, 3},
    {"r2hc", 6, 12, 2, 2},
    {"r2hc", 7, 12, 6, 12},
    {"r2hc", 8, 20, 2, 0},
    {"r2hc", 9, 21, 9, 17},
    {"r2hc", 10, 28, 6, 6},
    {"r2hc", 11, 20, 10, 40},
    {"r2hc", 12, 34, 4, 4},
    {"r2hc", 13, 57, 15, 19},
    {"r2hc", 14, 38, 12, 24},
    {"r2hc", 15, 50, 11, 14},
    {"r2hc", 16, 54, 8, 4},
    {"r2hc", 32, 140, 26, 16},
    {"mr2hc", 32, 140, 26, 16},
    {"mr2hc", 64, 342, 72, 52},
    {"mr2hc", 128, 812, 186, 144},
    {"hf", 2, 4, 2, 2},
    {"hf", 3, 10, 6, 6},
    {"hf", 4, 16, 6, 6},
    {"hf", 5, 26, 14, 14},
    {"hf", 6, 32, 14, 14},
    {"hf", 7, 36, 24, 36},
    {"hf", 8, 52, 18, 14},
    {"hf", 9, 60, 36, 36},
    {"hf", 10, 72, 30, 30},
    {"hf", 12, 88, 30, 30},
    {"hf", 15, 128, 56, 56},
    {"hf", 16, 136, 46, 38},
    {"hf", 32, 340, 114, 94},
    {"hf", 64, 808, 270, 230},
    {"hf2", 4, 16, 8, 8, {1, 3}},
    {"hf2", 8, 56, 26, 18, {1, 3, 7}},
    {"hf2", 16, 156, 68, 40, {1, 3, 9, 15}},
    {"hf2", 32, 376, 168, 112, {1, 3, 9, 27}},
    {"hf2", 64, 880, 386, 274, {1, 3, 9, 27, 63}},
    {"r2hcII", 2, 0, 0, 0},
    {"r2hcII", 3, 3, 1, 1},
    {"r2hcII", 4, 6, 2, 0},
    {"r2hcII", 5, 9, 3, 3},
    {"r2hcII", 6, 11, 2, 2},
    {"r2hcII", 7, 12, 6, 12},
    {"r2hcII", 8, 18, 6, 4},
    {"r2hcII", 9, 25, 13, 17},
    {"r2hcII", 10, 26, 6, 6},
    {"r2hcII", 12, 39, 8, 4},
    {"r2hcII", 15, 54, 15, 18},
    {"r2hcII", 16, 54, 18, 12},
    {"r2hcII", 32, 138, 46, 36},
    {"mr2hcII", 32, 138, 46, 36},
    {"mr2hcII", 64, 342, 114, 92},
    {"hc2r", 3, 3, 1, 1},
    {"hc2r", 4, 6, 2, 0},
    {"hc2r", 5, 8, 3, 4},
    {"hc2r", 6, 12, 2, 2},
    {"hc2r", 7, 11, 6, 13},
    {"hc2r", 8, 20, 6, 0},
    {"hc2r", 9, 22, 8, 10},
    {"hc2r", 10, 26, 6, 8},
    {"hc2r", 11, 19, 10, 41},
    {"hc2r", 12, 34, 6, 4},
    {"hc2r", 13, 56, 15, 20},
    {"hc2r", 14, 36, 12, 26},
    {"hc2r", 15, 47, 14, 17},
    {"hc2r", 16, 54, 14, 4},
    {"hc2r", 32, 140, 34, 16},
    {"mhc2r", 32, 140, 34, 16},
    {"mhc2r", 64, 342, 82, 52},
    {"mhc2r", 128, 812, 198, 144},
    {"hb", 2, 4, 2, 2},
    {"hb", 3, 10, 6, 6},
    {"hb", 4, 16, 6, 6},
    {"hb", 5, 26, 14, 14},
    {"hb", 6, 32, 14, 14},
    {"hb", 7, 36, 24, 36},
    {"hb", 8, 52, 18, 14},
    {"hb", 9, 60, 36, 36},
    {"hb", 10, 72, 30, 30},
    {"hb", 12, 88, 30, 30},
    {"hb", 15, 128, 56, 56},
    {"hb", 16, 136, 46, 38},
    {"hb", 32, 340, 114, 94},
    {"hb", 64, 808, 270, 230},
    {"hc2rIII", 2, 0, 2, 0},
    {"hc2rIII", 3, 3, 1, 1},
    {"hc2rIII", 4, 6, 4, 0},
    {"hc2rIII", 5, 8, 3, 4},
    {"hc2rIII", 6, 10, 4, 2},
    {"hc2rIII", 7, 9, 4, 15},
    {"hc2rIII", 8, 18, 8, 4},
    {"hc2rIII", 9, 22, 8, 10},
    {"hc2rIII", 10, 26, 10, 6},
    {"hc2rIII", 12, 38, 16, 4},
    {"hc2rIII", 15, 49, 11, 15},
    {"hc2rIII", 16, 54, 20, 12},
    {"hc2rIII", 32, 138, 48, 36},
    {"mhc2rIII", 32, 138, 48, 36},
    {"mhc2rIII", 64, 342, 116, 92},
    {"e01", 8, 20, 9, 6},
    {"e10", 8, 20, 10, 6},
};

using Slot = std::pair<int, int>;
using Values = std::map<Slot, long double>;
// The L suffix matters: a double literal would limit the reference to double accuracy, which is
// the same order as the tolerance of the comparison.
const long double kPi = 3.141592653589793238462643383279502884L;

// The zero defaults let a plain "C X;" start a sum.
struct C {
  long double re = 0, im = 0;
};
C operator+(C a, C b) { return {a.re + b.re, a.im + b.im}; }
C operator*(C a, C b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
C conj(C a) { return {a.re, -a.im}; }
// exp(i pi num / den), the argument reduced first
C expi(long long num, long long den) {
  // The exponential has period 2 * den in num, so the remainder changes nothing but keeps the
  // angle within one turn, where cos and sin lose no digits to a large argument. The sign
  // survives: for n = 64 and j = k = 63, num is -7938, which reduces to -2 modulo 128.
  num %= 2 * den;
  long double t = kPi * (long double)num / (long double)den;
  return {std::cos(t), std::sin(t)};
}

// The m members compute the same transform as the family without the prefix, so "mr2hcII" is
// checked as "r2hcII". This relies on no unprefixed family in the table starting with an m.
std::string family_of(const Case &c) {
  std::string f = c.family;
  return f[0] == 'm' ? f.substr(1) : f;
}
// These two families work at the odd frequencies 2k + 1 where r2hc and hc2r use 2k, which also
// changes the slots that carry a nonzero imaginary part.
bool shifted(const std::string &f) { return f == "r2hcII" || f == "hc2rIII"; }

// The slots a member reads, with random values.
Values inputs(const Case &c, std::mt19937_64 &rng) {
  std::uniform_real_distribution<double> u(-1, 1);
  std::string f = family_of(c);
  int n = c.n;
  Values in;
  auto put = [&](int arr, int idx) { in[{arr, idx}] = u(rng) + u(rng) * 1e-9; };
  if (f == "r2hc" || f == "r2hcII" || f == "e01" || f == "e10") {
    for (int j = 0; j < n; ++j) put(I, j);
  } else if (f == "hc2r" || f == "hc2rIII") {
    // The two loops together fill exactly n slots. Unshifted, n = 4 gives RI 0 to 2 and II 1, and
    // n = 5 gives RI 0 to 2 and II 1 to 2. Shifted, n = 4 gives RI 0 to 1 and II 0 to 1, and n = 5
    // gives RI 0 to 2 and II 0 to 1. An imaginary part that symmetry forces to zero gets no slot,
    // so a member that reads it fails the test.
    bool s = shifted(f);
    for (int k = 0; k <= (s ? (n - 1) / 2 : n / 2); ++k) put(RI, k);
    for (int k = s ? 0 : 1; k <= (s ? n / 2 - 1 : (n - 1) / 2); ++k) put(II, k);
  } else {
    for (int j = 0; j < n; ++j) {
      put(A, j);
      put(B, j);
    }
    if (f == "hf2") {
      // a true root of unity: hf2 derives the powers it does not hold
      long double t = 2 * kPi * (0.1 + 0.8 * (u(rng) + 1) / 2) / n;
      // Power stored[i] takes the cosine in slot 2i and the sine in slot 2i + 1. The angle t is at
      // most 0.9 of 2 pi / n, which for n = 4 is 0.45 pi, so atan2 in twiddle() gets it back
      // without a wrap.
      for (std::size_t i = 0; i < c.stored.size(); ++i) {
        in[{W, 2 * int(i)}] = std::cos(t * c.stored[i]);
        in[{W, 2 * int(i) + 1}] = std::sin(t * c.stored[i]);
      }
    } else {
      // The n - 1 twiddle pairs are independent random numbers, not points on the unit circle, so
      // hf and hb must be right for arbitrary factors and cannot lean on a relation between them.
      for (int i = 0; i < 2 * (n - 1); ++i) put(W, i);
    }
  }
  return in;
}

// The twiddle w_j of an hf, hf2 or hb column as the definition reads it.
C twiddle(const std::string &f, int j, const Values &in) {
  // The table starts at j = 1, whose pair sits in slots 0 and 1. Callers must skip j = 0, which
  // would look up negative slots and make at() throw.
  if (f != "hf2") return {in.at({W, 2 * j - 2}), in.at({W, 2 * j - 1})};
  long double c1 = in.at({W, 0}), s1 = in.at({W, 1});
  long double t = std::atan2(s1, c1);
  return {std::cos(t * j), std::sin(t * j)};
}

// What the member must store, from the definition of its family.
Values reference(const Case &c, const Values &in) {
  std::string f = family_of(c);
  const int n = c.n;
  Values out;
  if (f == "r2hc" || f == "r2hcII") {
    bool s = shifted(f);
    for (int k = 0; k < n; ++k) {
      C X;
      for (int j = 0; j < n; ++j) {
        // Forward sign in both cases: exp(-i pi j (2k + 1) / n) when shifted, exp(-2 pi i j k / n)
        // otherwise.
        C w = s ? expi(-(long long)j * (2 * k + 1), n) : expi(-2LL * j * k, n);
        X = X + C{in.at({I, j}), 0} * w;
      }
      // Real input makes the upper half of the spectrum the conjugate of the lower, so the sum
      // runs for each k but only the lower half is expected as output.
      if (k <= (s ? (n - 1) / 2 : n / 2)) out[{RO, k}] = X.re;
      // Imaginary parts that vanish by symmetry are left out: k = 0 and k = n / 2 unshifted, and
      // for odd n the middle k = (n - 1) / 2 when shifted, where 2k + 1 = n makes the factors
      // real.
      bool stored = s ? k <= n / 2 - 1 : (k >= 1 && k <= (n - 1) / 2);
      if (stored) out[{IO, k}] = X.im;
    }
  } else if (f == "hc2r" || f == "hc2rIII") {
    bool s = shifted(f);
    std::vector<C> X(n);
    for (int k = 0; k < n; ++k) {
      if (s) {
        // Rebuilds the full spectrum from its stored half, with X[n - 1 - k] = conj(X[k]). For n =
        // 5, k = 3 takes the conjugate of entry 1, while k = 2 is its own mirror and gets a zero
        // imaginary part, since II has no such slot and at() would throw.
        int q = 2 * k <= n - 1 ? k : n - 1 - k;
        C v{in.at({RI, q}), 2 * q == n - 1 ? 0 : in.at({II, q})};
        X[k] = q == k ? v : conj(v);
      } else {
        // The unshifted mirror is n - k, so entries 0 and n / 2 are their own mirrors and have no
        // imaginary slot.
        int q = 2 * k <= n ? k : n - k;
        C v{in.at({RI, q}), (q == 0 || 2 * q == n) ? 0 : in.at({II, q})};
        X[k] = q == k ? v : conj(v);
      }
    }
    for (int j = 0; j < n; ++j) {
      C o;
      for (int k = 0; k < n; ++k)
        o = o + X[k] * (s ? expi((long long)j * (2 * k + 1), n) : expi(2LL * j * k, n));
      // Conjugate pairs cancel the imaginary part of the sum, so dropping it loses nothing but
      // rounding. There is no division by n.
      out[{O, j}] = o.re;
    }
  } else if (f == "e01" || f == "e10") {
    for (int k = 0; k < n; ++k) {
      // The two cosine sums swap the roles of j and k. In e01 the odd factor belongs to the
      // output, cos(pi j (2k + 1) / 2n), and input 0 enters once, undoubled; in e10 it belongs to
      // the input and each term is doubled.
      long double y = f == "e01" ? in.at({I, 0}) : 0;
      for (int j = f == "e01" ? 1 : 0; j < n; ++j) {
        long long num = f == "e01" ? (long long)j * (2 * k + 1) : (long long)(2 * j + 1) * k;
        y += 2 * in.at({I, j}) * expi(num, 2 * n).re;
      }
      out[{O, k}] = y;
    }
  } else if (f == "hf" || f == "hf2") {
    std::vector<C> T(n);
    for (int j = 0; j < n; ++j) {
      // Real parts run up A while imaginary parts run down B: for n = 4, point 1 is A[1] + i B[2].
      C y{in.at({A, j}), in.at({B, n - 1 - j})};
      T[j] = j == 0 ? y : y * conj(twiddle(f, j, in));
    }
    for (int k = 0; k < n; ++k) {
      C X;
      for (int j = 0; j < n; ++j) X = X + T[j] * expi(-2LL * j * k, n);
      // The upper half is stored conjugated with the arrays exchanged, so the 2n results fill the
      // 2n slots of A and B once each. For n = 4, output 2 puts its real part in B[2] and its
      // negated imaginary part in A[2].
      if (2 * k < n) {
        out[{A, k}] = X.re;
        out[{B, k}] = X.im;
      } else {
        out[{B, k}] = X.re;
        out[{A, k}] = -X.im;
      }
    }
  } else if (f == "hb") {
    // Reads the layout that the hf branch writes, undoing the exchange and the sign for the upper
    // half.
    std::vector<C> X(n);
    for (int k = 0; k < n; ++k)
      X[k] = 2 * k < n ? C{in.at({A, k}), in.at({B, k})} : C{in.at({B, k}), -in.at({A, k})};
    for (int j = 0; j < n; ++j) {
      C y;
      for (int k = 0; k < n; ++k) y = y + X[k] * expi(2LL * j * k, n);
      // The twiddle comes after the transform and unconjugated, the reverse of hf, where its
      // conjugate is applied before.
      if (j > 0) y = y * twiddle(f, j, in);
      out[{A, j}] = y.re;
      out[{B, n - 1 - j}] = y.im;
    }
  }
  return out;
}

std::string case_name(const ::testing::TestParamInfo<Case> &i) {
  return std::string(i.param.family) + "_" + std::to_string(i.param.n);
}

// The builder is chosen by the stripped family, but the name keeps the m, so mr2hc_32 and r2hc_32
// stay distinct. Both hf and hf2 reach the last line; an hf2 row also carries its stored powers.
Definition definition(const Case &c) {
  const std::string f = family_of(c), name = std::string(c.family) + "_" + std::to_string(c.n);
  const Member m{c.n, c.add, c.mul, c.fma, c.stored};
  if (f == "r2hc") return define_r2hc(name, m);
  if (f == "r2hcII") return define_r2hcII(name, m);
  if (f == "hc2r") return define_hc2r(name, m);
  if (f == "hc2rIII") return define_hc2rIII(name, m);
  if (f == "e01") return define_e01(name, m);
  if (f == "e10") return define_e10(name, m);
  if (f == "hb") return define_hb(name, m);
  return define_hf(name, m);
}

// Members are initialised in declaration order, so def must stay ahead of d, which refers into it.
struct RealMember : ::testing::TestWithParam<Case> {
  Definition def = definition(GetParam());
  const Dag &d = def.graph;
};

TEST_P(RealMember, ComputesItsDefinitionOnItsSlots) {
  const Case &c = GetParam();
  std::mt19937_64 rng(12345 + c.n);
  for (int round = 0; round < 3; ++round) {
    Values in = inputs(c, rng), want = reference(c, in);
    std::vector<bool> live = d.live();
    for (std::size_t i = 0; i < d.nodes().size(); ++i) {
      const Node &nd = d.nodes()[i];
      // Only loads that reach a store have to name a legal slot. A dead load is tolerated, and the
      // callback below hands it zero where at() would throw.
      if (live[i] && nd.op == Op::load) {
        ASSERT_TRUE(in.count({nd.arr, nd.idx}))
            << "reads slot (" << nd.arr << ", " << nd.idx << ")";
      }
    }
    std::vector<long double> v = evaluate(d, [&](int arr, int idx) {
      return in.count({arr, idx}) ? in.at({arr, idx}) : 0.0L;
    });
    // Starting at 1 makes the tolerance absolute for small results and relative to the largest one
    // otherwise: with a maximum of 20, a slot may differ by 2e-14.
    long double scale = 1;
    for (auto &w : want) scale = std::max(scale, std::fabs(w.second));
    std::set<Slot> stored;
    for (const Store &s : d.stores()) {
      Slot slot{s.arr, s.idx};
      // Both assertions leave the test on failure, so want.at() below is reached with a key that
      // exists.
      ASSERT_TRUE(stored.insert(slot).second) << "stores (" << s.arr << ", " << s.idx << ") twice";
      ASSERT_TRUE(want.count(slot)) << "stores (" << s.arr << ", " << s.idx << ")";
      EXPECT_NEAR((double)(v[s.node] / scale), (double)(want.at(slot) / scale), 1e-15)
          << "slot (" << s.arr << ", " << s.idx << ")";
    }
    // With no slot stored twice and none outside the definition, equal sizes prove that the two
    // sets of slots are the same.
    EXPECT_EQ(stored.size(), want.size());
  }
}

// Exactly, or on the waiver list with a network that does less than the
// descriptor says.
TEST_P(RealMember, CountsItsDescriptor) {
  const Case &c = GetParam();
  Counts n = count_ops(d);
  Counts want{c.add, c.mul, c.fma};
  if (count_waivers().count(std::string(c.family) + "_" + std::to_string(c.n))) {
    // A waived member is held to the totals, since its split between plain and fused operations
    // may differ. If the three counts match exactly it fails, so that the entry has to leave the
    // waiver list.
    EXPECT_LE(n.additions(), want.additions());
    EXPECT_LE(n.multiplications(), want.multiplications());
    EXPECT_FALSE(n.add == want.add && n.mul == want.mul && n.fma == want.fma) << "waived but exact";
    return;
  }
  EXPECT_EQ(n.add, want.add);
  EXPECT_EQ(n.mul, want.mul);
  EXPECT_EQ(n.fma, want.fma);
}

INSTANTIATE_TEST_SUITE_P(Real, RealMember, ::testing::ValuesIn(kMembers), case_name);

}  // namespace
}  // namespace gen
