/*
 * Tests the sine and cosine of fractions of a turn, the twiddle tables built from small step
 * programs, the cache that shares those tables, and the stride tables. The trigonometric tests ask
 * for exact equality where angles are related by symmetry and for a small error against long
 * double elsewhere. Table contents are compared with a closed formula for each program. The cache
 * is one list common to all twiddle tests, so each test that acquires tables also releases them
 * and checks that the list is empty; a leftover table could otherwise serve a later request.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "kernel/kernel.h"
#include "kernel/stride.h"
#include "kernel/trig.h"
#include "kernel/twiddle.h"

using namespace VREK_NS;

namespace {

const long double kTwoPi = 6.283185307179586476925286766559L;

// fmod is exact and brings m within one period before the multiplication, so a huge m loses no
// digits to rounding. It keeps the sign of m, which leaves both functions unchanged.
long double cos_ref(long double m, long double n) { return std::cos(kTwoPi * std::fmod(m, n) / n); }
long double sin_ref(long double m, long double n) { return std::sin(kTwoPi * std::fmod(m, n) / n); }

}  // namespace

// ------------------------------------------------------------- trigonometry

TEST(Trig, ExactValuesAtTheAxes) {
  for (int n = 1; n <= 256; ++n) {
    EXPECT_EQ(cos2pi(0, n), 1.0) << n;
    EXPECT_EQ(sin2pi(0, n), 0.0) << n;
    if (n % 4 == 0) {
      // A library cosine of the rounded pi/2 gives a tiny nonzero value, so an exact zero needs
      // the angle to be reduced first. The comparison accepts a zero of either sign.
      EXPECT_EQ(cos2pi(n / 4, n), 0.0) << n;
    }
    if (n % 2 == 0) {
      EXPECT_EQ(sin2pi(n / 2, n), 0.0) << n;
      EXPECT_EQ(cos2pi(n / 2, n), -1.0) << n;
    }
  }
}

TEST(Trig, SymmetricAnglesAgreeBitForBit) {
  for (int n = 1; n <= 256; ++n) {
    // Two periods each way, so m + n and n - m also fall outside the basic range and go through
    // the reduction.
    for (int m = -2 * n; m <= 2 * n; ++m) {
      const double c = cos2pi(m, n), s = sin2pi(m, n);
      ASSERT_EQ(cos2pi(-m, n), c) << m << "/" << n;
      ASSERT_EQ(sin2pi(-m, n), -s) << m << "/" << n;
      ASSERT_EQ(cos2pi(m + n, n), c) << m << "/" << n;
      ASSERT_EQ(sin2pi(m + n, n), s) << m << "/" << n;
      ASSERT_EQ(cos2pi(n - m, n), c) << m << "/" << n;
      ASSERT_EQ(sin2pi(n - m, n), -s) << m << "/" << n;
      // Complements, except at odd multiples of pi/4, where both sides take
      // the direct path and cos(pi/4) and sin(pi/4) are separate calls.
      const bool octant_edge = n % 8 == 0 && ((m - n / 8) % (n / 4)) == 0;
      // For n = 16 the excluded m are 2, 6, 10, 14 and their shifts by whole periods. The test n %
      // 8 == 0 has to come first in octant_edge, since n / 4 is zero for n below 4 and would be a
      // zero divisor.
      if (n % 4 == 0 && !octant_edge) {
        ASSERT_EQ(sin2pi(n / 4 - m, n), c) << m << "/" << n;
      }
    }
  }
}

TEST(Trig, FirstOctantBoundaryTakesTheDirectPath) {
  // m / n = 1/8 exactly: no reflection, one library call at the computed pi/4.
  EXPECT_EQ(cos2pi(1, 8), std::cos(1.0 * 6.283185307179586 / 8.0));
  EXPECT_EQ(sin2pi(1, 8), std::sin(1.0 * 6.283185307179586 / 8.0));
}

TEST(Trig, AccurateAgainstLongDouble) {
  // An absolute bound of about 4.4e-16. A relative one would be too strict near the zeros of the
  // functions.
  const double tol = 2.0 * std::numeric_limits<double>::epsilon();
  for (int n : {3, 5, 7, 12, 17, 60, 97, 256, 1000, 1009, 65536, 65537, 1 << 20}) {
    // Limits the large sizes to about 4096 samples per period: n = 65536 steps by 16 and n = 1 <<
    // 20 by 256.
    const int step = n > 4096 ? n / 4096 : 1;
    for (int m = -n; m <= 2 * n; m += step) {
      ASSERT_NEAR(cos2pi(m, n), static_cast<double>(cos_ref(m, n)), tol) << m << "/" << n;
      ASSERT_NEAR(sin2pi(m, n), static_cast<double>(sin_ref(m, n)), tol) << m << "/" << n;
    }
  }
}

TEST(Trig, HugeMultiplesReduceQuickly) {
  // Arguments far beyond the period still come out right, without walking
  // down period by period.
  const double tol = 2.0 * std::numeric_limits<double>::epsilon();
  for (int n : {1, 2, 3, 7, 1000}) {
    // INT_MIN + 1 is the lowest value used because INT_MIN itself has no negation in int.
    for (int m : {INT_MAX, INT_MIN + 1, INT_MAX - 5, -(INT_MAX / 3)}) {
      EXPECT_NEAR(cos2pi(m, n), static_cast<double>(cos_ref(m, n)), tol) << m << "/" << n;
      EXPECT_NEAR(sin2pi(m, n), static_cast<double>(sin_ref(m, n)), tol) << m << "/" << n;
    }
  }
  // A whole number of periods: the sign of the zero is that of the
  // reflection that reaches it, as for m = n.
  EXPECT_EQ(std::signbit(sin2pi(3 * 7, 7)), std::signbit(sin2pi(7, 7)));
  // signbit is needed here, as 0.0 and -0.0 compare equal.
  EXPECT_EQ(std::signbit(sin2pi(-3 * 7, 7)), std::signbit(sin2pi(-7, 7)));
}

TEST(Trig, ZeroSizeIsAnAssertion) {
  // The call runs in a child process, which must exit with code 1 and print the message to stderr.
  // The pattern leaves the line number open.
  EXPECT_EXIT(cos2pi(1, 0), ::testing::ExitedWithCode(1),
              "vrek: kernel/trig:[0-9]+: assertion failed: n > 0");
}

// ------------------------------------------------------------ twiddle tables

namespace {

struct ProgramCase {
  const char *name;
  const twiddle_step *program;
  // m is the number of columns requested. The table can hold fewer, because a program may advance
  // its column index by more than one: m = 3 with a step of 2 gives columns for j = 0 and 2.
  int n, r, m;
  int columns;  // columns the table holds
  int length;   // reals per column
  // The expected real idx of column c.
  std::function<long double(int c, int idx)> ref;
};

// A step holds an operation, v and i. The cosine and sine steps use the angle i * (j + v) in units
// of 2 pi / n, where j is the column index, and the closing twop_next gives the amount added to j
// for the next column.
const twiddle_step kGeneric[] = {{twop_block_conj, 0, 0}, {twop_next, 1, 0}};
const twiddle_step kRdft2[] = {{twop_all_powers, 0, 2}, {twop_next, 1, 0}};
const twiddle_step kReodft010[] = {{twop_cos, 0, 1}, {twop_sin, 0, 1}, {twop_next, 1, 0}};
// j runs 0, 2, 4 and so on, and v = 1 turns that into the odd multiples 1, 3, 5 that the formula 2
// * c + 1 expects.
const twiddle_step kReodft11[] = {{twop_cos, 1, 1}, {twop_sin, 1, 1}, {twop_next, 2, 0}};
const twiddle_step kT1[] = {{twop_all_powers, 0, 4}, {twop_next, 1, 0}};
// With r = 3 a column has 1 + 1 + 4 + 1 = 7 reals, the 4 being the cosine and sine pairs of the
// powers 1 and 2.
const twiddle_step kMixed[] = {{twop_cos, 0, 3},
                               {twop_zero, 0, 0},
                               {twop_all_powers, 1, 0},
                               {twop_sin, 2, -1},
                               {twop_next, 1, 0}};

long double cs(long double k, long double n, int idx) {
  // Pairs (cos, sin) of 2 pi k / n.
  return idx % 2 == 0 ? std::cos(kTwoPi * k / n) : std::sin(kTwoPi * k / n);
}

std::vector<ProgramCase> program_cases() {
  return {
      // (cos, -sin)(2 pi k / n) for k = 0 .. n - 1, in one run over the columns.
      {"generic_15_3", kGeneric, 15, 3, 5, 5, 6,
       [](int c, int idx) {
         // A column covers r = 3 consecutive k, two reals each. Column 1, real 2 is the cosine for
         // k = 1 * 3 + 1 = 4.
         long double k = c * 3 + idx / 2;
         return idx % 2 == 0 ? cs(k, 15, 0) : -cs(k, 15, 1);
       }},
      {"rdft2_20", kRdft2, 20, 2, 5, 5, 2, [](int c, int idx) { return cs(c, 20, idx); }},
      {"reodft010_10", kReodft010, 40, 1, 6, 6, 2, [](int c, int idx) { return cs(c, 40, idx); }},
      {"reodft11_8", kReodft11, 64, 1, 8, 4, 2,
       [](int c, int idx) { return cs(2 * c + 1, 64, idx); }},
      // m not a multiple of the column step: the last column is still written.
      {"reodft11_odd_m", kReodft11, 64, 1, 3, 2, 2,
       [](int c, int idx) { return cs(2 * c + 1, 64, idx); }},
      {"t1_4x6", kT1, 24, 4, 6, 6, 6,
       [](int c, int idx) { return cs(static_cast<long double>(idx / 2 + 1) * c, 24, idx); }},
      // cos(3 j), 0, powers k (j + 1) for k = 1, 2, sin(-(j + 2)).
      {"mixed", kMixed, 30, 3, 4, 4, 7,
       [](int c, int idx) -> long double {
         if (idx == 0) return std::cos(kTwoPi * 3 * c / 30);
         if (idx == 1) return 0;
         // The powers start at real 2, an even offset, so idx itself still tells cosine from sine.
         // Real 5 of column 0 is the sine for 2 * 1 = 2.
         if (idx < 6) return cs(static_cast<long double>((idx - 2) / 2 + 1) * (c + 1), 30, idx);
         return std::sin(kTwoPi * -(c + 2) / 30);
       }},
  };
}

class TwiddleProgram : public ::testing::TestWithParam<ProgramCase> {};

}  // namespace

TEST_P(TwiddleProgram, TableMatchesTheFormula) {
  const ProgramCase &pc = GetParam();
  // Checked before anything is read, because the length is also the distance between columns when
  // W is indexed below.
  ASSERT_EQ(twiddle_length(pc.r, pc.program), pc.length);
  twiddle_table *t = nullptr;
  twiddle_acquire(&t, pc.program, pc.n, pc.r, pc.m);
  ASSERT_NE(t, nullptr);
  // The tolerance follows the precision of real, not double, since that is what the table stores.
  const double tol = 2.0 * std::numeric_limits<real>::epsilon();
  for (int c = 0; c < pc.columns; ++c)
    for (int idx = 0; idx < pc.length; ++idx)
      EXPECT_NEAR(t->W[c * pc.length + idx], static_cast<double>(pc.ref(c, idx)), tol)
          << "column " << c << " real " << idx;
  twiddle_release(&t);
  EXPECT_EQ(twiddle_cache_head(), nullptr);
}

// The case name becomes part of the test name, so names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Programs, TwiddleProgram, ::testing::ValuesIn(program_cases()),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(Twiddle, LengthRules) {
  const twiddle_step empty[] = {{twop_next, 1, 0}};
  const twiddle_step conj[] = {{twop_block_conj, 0, 0}, {twop_cos, 0, 1}, {twop_next, 1, 0}};
  EXPECT_EQ(twiddle_length(8, empty), 0);
  // The conjugate block gives 2 * 8 = 16 reals and the cosine one more. The powers in the next
  // check leave out the zeroth, hence 2 * (8 - 1) = 14.
  EXPECT_EQ(twiddle_length(8, conj), 17);
  EXPECT_EQ(twiddle_length(8, kT1), 14);
  // r <= 1 contributes no reals to the power steps.
  EXPECT_EQ(twiddle_length(1, kT1), 0);
  // Without a floor at zero, r = 0 would give 2 * (0 - 1) = -2 here.
  EXPECT_EQ(twiddle_length(0, kT1), 0);
  EXPECT_EQ(twiddle_length(0, conj), 1);
}

TEST(TwiddleCache, MoreColumnsServeFewerAndTheNewestWins) {
  twiddle_table *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  twiddle_acquire(&a, kT1, 32, 4, 8);
  twiddle_acquire(&b, kT1, 32, 4, 4);  // fewer columns: shared
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refcount, 2);
  twiddle_acquire(&c, kT1, 64, 4, 16);  // more columns: a new table at the head
  EXPECT_NE(c, a);
  EXPECT_EQ(twiddle_cache_head(), c);
  EXPECT_EQ(c->next, a);
  // c has n = 64, so it does not serve n = 32 even though it is newer.
  twiddle_table *e = nullptr;
  twiddle_acquire(&e, kT1, 32, 4, 8);
  EXPECT_EQ(e, a);
  // A later 32-point table with 16 columns then serves 8 first.
  twiddle_acquire(&d, kT1, 32, 4, 16);
  twiddle_table *f = nullptr;
  // The list now reads d, c, a and is searched from the head, so d is found before a although both
  // could serve 8 columns.
  twiddle_acquire(&f, kT1, 32, 4, 8);
  EXPECT_EQ(f, d);
  EXPECT_EQ(d->refcount, 2);
  EXPECT_EQ(a->refcount, 3);

  // a, b and e are the three holders of one table, so only the third release removes it from the
  // end of the list.
  for (twiddle_table **h : {&a, &b, &e}) twiddle_release(h);
  EXPECT_EQ(twiddle_cache_head(), d);  // a is gone, the rest stays
  EXPECT_EQ(d->next, c);
  EXPECT_EQ(c->next, nullptr);
  // c goes first and is unlinked from behind the head. d and f then give up the two references to
  // the remaining table.
  for (twiddle_table **h : {&c, &d, &f}) twiddle_release(h);
  EXPECT_EQ(twiddle_cache_head(), nullptr);
}

TEST(TwiddleCache, SharingNeedsEqualKeyAndSteps) {
  // The extra step behind twop_next differs from anything in kT1 but must not matter, because a
  // program ends at twop_next.
  const twiddle_step copy[] = {{twop_all_powers, 0, 4}, {twop_next, 1, 0}, {twop_cos, 9, 9}};
  const twiddle_step other_next_i[] = {{twop_all_powers, 0, 4}, {twop_next, 1, 7}};
  const twiddle_step other_i[] = {{twop_all_powers, 0, 5}, {twop_next, 1, 0}};
  const twiddle_step other_v[] = {{twop_all_powers, 1, 4}, {twop_next, 1, 0}};
  const twiddle_step other_op[] = {{twop_block_conj, 0, 4}, {twop_next, 1, 0}};
  struct Request {
    const char *what;
    const twiddle_step *program;
    int n, r, m;
    bool shared;
  };
  const Request requests[] = {
      {"same pointer", kT1, 24, 4, 6, true},
      {"equal steps, other array; steps after next ignored", copy, 24, 4, 6, true},
      {"next differs in i", other_next_i, 24, 4, 6, false},
      {"step differs in i", other_i, 24, 4, 6, false},
      {"step differs in v", other_v, 24, 4, 6, false},
      {"step differs in op", other_op, 24, 4, 6, false},
      {"other n", kT1, 48, 4, 6, false},
      {"other r", kT1, 24, 3, 6, false},
      {"more columns", kT1, 24, 4, 7, false},
  };
  for (const Request &q : requests) {
    // Each request starts from an empty cache with only the base table in it, so a table made for
    // an earlier request cannot answer this one.
    twiddle_table *base = nullptr, *t = nullptr;
    twiddle_acquire(&base, kT1, 24, 4, 6);
    twiddle_acquire(&t, q.program, q.n, q.r, q.m);
    EXPECT_EQ(t == base, q.shared) << q.what;
    EXPECT_EQ(twiddle_table_match(base, q.program, q.n, q.r, q.m), q.shared) << q.what;
    twiddle_release(&t);
    twiddle_release(&base);
    // This check is fatal because a table left behind would distort the requests that follow.
    ASSERT_EQ(twiddle_cache_head(), nullptr) << q.what;
  }
}

TEST(TwiddleCache, AwakeTakesOneReferencePerHolder) {
  twiddle_table *h = nullptr, *g = nullptr;
  twiddle_awake(0, &h, kT1, 24, 4, 6);  // release of a null holder: nothing
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(twiddle_cache_head(), nullptr);
  twiddle_awake(1, &h, kT1, 24, 4, 6);
  // h already holds a table, so waking it again must not add a reference. A second one would never
  // be given back, as a single sleep clears h.
  twiddle_awake(1, &h, kT1, 24, 4, 6);
  EXPECT_EQ(h->refcount, 1);
  twiddle_awake(1, &g, kT1, 24, 4, 6);
  EXPECT_EQ(h->refcount, 2);
  // Drops the reference of h and sets it to null, while the table lives on for g.
  twiddle_awake(0, &h, kT1, 24, 4, 6);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(g->refcount, 1);
  EXPECT_EQ(twiddle_cache_head(), g);
  twiddle_awake(0, &g, kT1, 24, 4, 6);
  EXPECT_EQ(g, nullptr);
  EXPECT_EQ(twiddle_cache_head(), nullptr);
}

// ------------------------------------------------------------- stride tables

TEST(StrideTable, EntriesAreMultiplesOfTheStride) {
  stride_table t = stride_table_create(4, 3);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 3);
  EXPECT_EQ(t[2], 6);
  EXPECT_EQ(t[3], 9);
  stride_table_destroy(t);
  stride_table e = stride_table_create(0, 3);
  // A table without entries is still a non-null pointer that has to be destroyed.
  ASSERT_NE(e, nullptr);
  stride_table_destroy(e);
  stride_table_destroy(nullptr);
}

TEST(StrideTable, EntriesThatOverflowIntAreAnAssertion) {
  // With a 32-bit int the stride is 2^30, so entry 1 still fits and entry 2, which is 2^31,
  // exceeds INT_MAX by one.
  EXPECT_EXIT(stride_table_create(3, INT_MAX / 2 + 1), ::testing::ExitedWithCode(1),
              "vrek: kernel/stride:[0-9]+: assertion failed");
}
