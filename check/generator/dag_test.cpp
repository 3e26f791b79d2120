// The construction rules of the generator's graph: what is shared, what is
// folded, and what must never be rewritten (the counts depend on it).
#include <gtest/gtest.h>

#include "gen/dag.h"
#include "gen/recipes.h"

namespace gen {
namespace {

struct Graph : ::testing::Test {
  Dag d;
  V a, b, c;
  void SetUp() override {
    set_current(&d);
    a = load(0, 0);
    b = load(0, 1);
    c = load(0, 2);
  }
  void TearDown() override { set_current(nullptr); }
  Op op(V v) const { return d.node(v.id).op; }
};

TEST_F(Graph, EqualValuesAreOneNode) {
  EXPECT_EQ((a + b).id, (b + a).id);
  EXPECT_EQ((a * b).id, (b * a).id);
  EXPECT_EQ((0.5L * a).id, (0.5L * a).id);
  // y - x after x - y is the negation of the first
  V ab = a - b;
  V ba = b - a;
  EXPECT_EQ(op(ba), Op::neg);
  EXPECT_EQ(d.node(ba.id).a, ab.id);
}

TEST_F(Graph, NegationsFoldIntoAdditions) {
  EXPECT_EQ((a + -b).id, (a - b).id);
  EXPECT_EQ((-a + b).id, (b - a).id);
  EXPECT_EQ((a - -b).id, (a + b).id);
  V n = -a - b;
  EXPECT_EQ(op(n), Op::neg);
  EXPECT_EQ(d.node(n.id).a, (a + b).id);
  EXPECT_EQ((-(-a)).id, a.id);
  // a negative constant is a positive one and a negation
  V k = -0.25L * a;
  EXPECT_EQ(op(k), Op::neg);
  EXPECT_EQ(d.node(d.node(k.id).a).k, 0.25L);
  EXPECT_EQ((1.0L * a).id, a.id);
  EXPECT_EQ((a + zero()).id, a.id);
}

TEST_F(Graph, NothingIsReassociatedOrRewritten) {
  EXPECT_NE(((a + b) + c).id, (a + (b + c)).id);
  V twice = a + a;
  EXPECT_EQ(op(twice), Op::add);
  EXPECT_NE(twice.id, (2.0L * a).id);
  EXPECT_NE((0.5L * (a + b)).id, (0.5L * a + 0.5L * b).id);
}

TEST_F(Graph, CountsPairAtMostOneSingleUseProductPerAddition) {
  V p = 0.5L * a, q = 0.25L * b;
  store(1, 0, p + q);  // one fma: the second product is a plain multiplication
  V shared = 0.75L * c;
  store(1, 1, shared + a);  // the product is used twice: no fma
  store(1, 2, shared - b);
  store(1, 3, -(a * b) + c);  // the negation folds: c - a*b, one fma
  Counts n = count_ops(d);
  EXPECT_EQ(n.additions(), 4);
  EXPECT_EQ(n.multiplications(), 4);
  EXPECT_EQ(n.fma, 2);
}

TEST(Trig, SymmetricAnglesAreEqualBitForBit) {
  long double c1, s1, c2, s2;
  cos_sin(3, 16, &c1, &s1);  // 3 pi / 8
  cos_sin(1, 16, &c2, &s2);  // pi / 8
  EXPECT_EQ(c1, s2);
  EXPECT_EQ(s1, c2);
  cos_sin(9, 16, &c1, &s1);  // 9 pi / 8
  EXPECT_EQ(c1, -c2);
  EXPECT_EQ(s1, -s2);
  cos_sin(-1, 8, &c1, &s1);
  EXPECT_EQ(c1, -s1);
  EXPECT_GT(c1, 0);
}

}  // namespace
}  // namespace gen
