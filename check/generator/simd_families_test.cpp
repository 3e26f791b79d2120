// The vector families as the generator builds and writes them: the real
// network lane-wise with one multiplication by i per pair of outputs, the b
// twins' outputs the f twins' mirrored node for node, and the targets'
// spelling of the n2 outputs, the m step functions and the out-of-line
// twiddle products.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gen/definition_simd.h"
#include "gen/manifest.h"
#include "gen/passes.h"
#include "gen/target.h"

namespace gen {
namespace {

struct VectorOps {
  int additions = 0, products = 0, times_i = 0;
};

// The live vector operations of a step, each counted once.
VectorOps vector_ops(const Dag &g) {
  VectorOps o;
  std::vector<bool> live = g.live();
  for (std::size_t i = 0; i < g.nodes().size(); ++i) {
    if (!live[i]) continue;
    switch (g.node(int(i)).op) {
      case Op::add:
      case Op::sub:
        ++o.additions;
        break;
      case Op::mulk:
        ++o.products;
        break;
      case Op::times_i:
        ++o.times_i;
        break;
      default:
        break;
    }
  }
  return o;
}

const Row &row(const std::string &family) {
  for (const Row &r : manifest().rows)
    if (family == r.family) return r;
  throw std::logic_error("no row " + family);
}

const Member &member(const Row &r, int n) {
  for (const Member &m : r.members)
    if (m.n == n) return m;
  throw std::logic_error("no member");
}

// The m members run the r2hc network of their size and the last pass:
// n - 2 additions and n/2 - 1 multiplications by i more than the network.
TEST(SimdFamilies, LargeMembersRunTheRealNetworkAndOneTimesIPerPair) {
  struct Case {
    int n;
    VectorOps want;
  } cases[] = {{16, {72, 12, 7}}, {32, {186, 42, 15}}, {64, {456, 124, 31}}};
  for (const char *family : {"m1fv", "m1bv", "m2fv", "m2bv"})
    for (const Case &c : cases) {
      const Row &r = row(family);
      VectorOps got = vector_ops(checked_definition(r, member(r, c.n)).graph);
      EXPECT_EQ(got.additions, c.want.additions) << family << " " << c.n;
      EXPECT_EQ(got.products, c.want.products) << family << " " << c.n;
      EXPECT_EQ(got.times_i, c.want.times_i) << family << " " << c.n;
    }
}

// f and b build the same graph on their own pointer; b's output k is f's
// output (n - k) mod n, the same node.
TEST(SimdFamilies, BackwardTwinsStoreTheForwardNodesMirrored) {
  for (int n : {2, 3, 7, 8, 9, 13, 15, 16}) {
    Member m{n, 0, 0, 0};
    Definition f = define_simd_direct_f("f", m), b = define_simd_direct_b("b", m);
    ASSERT_EQ(f.graph.nodes().size(), b.graph.nodes().size()) << n;
    for (std::size_t i = 0; i < f.graph.nodes().size(); ++i) {
      const Node &x = f.graph.nodes()[i], &y = b.graph.nodes()[i];
      EXPECT_TRUE(x.op == y.op && x.a == y.a && x.b == y.b && x.k == y.k) << n << " node " << i;
      if (x.op == Op::load) {
        EXPECT_TRUE(x.arr == RI && y.arr == II && x.idx == y.idx);
      }
    }
    std::map<int, int> f_out, b_out;
    for (const Store &s : f.graph.stores()) f_out[s.idx] = s.node;
    for (const Store &s : b.graph.stores()) b_out[s.idx] = s.node;
    for (int k = 0; k < n; ++k)
      EXPECT_EQ(b_out.at(k), f_out.at((n - k) % n)) << n << " output " << k;
  }
}

std::string source(const std::string &family, int n, const Target &t) {
  const Row &r = row(family);
  Definition d = checked_definition(r, member(r, n));
  return t.member(r.kind.binding, d, schedule(d.graph, eagerness(true, !d.twiddles.empty())));
}

TEST(SimdFamilies, TargetsSpellTheirLayouts) {
  // n2: whole-vector inputs, output k at out + 2k; the output table unread
  std::string n2 = source("n2fv", 4, sse_target());
  EXPECT_NE(n2.find("simd_load(ri + is[2])"), std::string::npos) << n2;
  EXPECT_NE(n2.find("simd_store_pair(ro + 6, ovs, T"), std::string::npos) << n2;
  EXPECT_NE(n2.find("  (void)os;\n"), std::string::npos) << n2;
  EXPECT_NE(n2.find("n2fv_4_desc = {4, \"n2fv_4\", {8, 0, 0, 0}, &n2fv_traits, 0, 2, 0, 0};"),
            std::string::npos);
  // b members load and store through ii and io only
  std::string b = source("n1bv", 3, sse2_target());
  EXPECT_NE(b.find("simd_load(ii + is[2])"), std::string::npos) << b;
  EXPECT_NE(b.find("simd_store(io + os[1], T"), std::string::npos) << b;
  EXPECT_EQ(b.find("simd_load(ri"), std::string::npos) << b;
  // m: a step function of its own and the loop that calls it
  std::string m1 = source("m1bv", 16, sse_target());
  EXPECT_NE(
      m1.find(
          "static void m1bv_16_body(const real *ii, real *io, const int *is, const int *os, int ivs, int ovs) {"),
      std::string::npos)
      << m1.substr(0, 200);
  EXPECT_NE(
      m1.find(
          "  for (int i = 0; i < v; i += 2, ri += 2 * ivs, ii += 2 * ivs, ro += 2 * ovs, io += 2 * ovs)\n"
          "    m1bv_16_body(ii, io, is, os, ivs, ovs);\n"),
      std::string::npos);
  std::string m2 = source("m2fv", 32, sse2_target());
  EXPECT_NE(m2.find("static void m2fv_32_body(const real *ri, real *ro, const int *is) {"),
            std::string::npos);
  // t1fv_32 calls the out-of-line product for its first twiddles only; the
  // twiddle vectors of single hold two columns
  std::string t = source("t1fv", 32, sse_target());
  int calls = 0;
  for (std::size_t at = t.find("simd_twiddle_mul_conj(W"); at != std::string::npos;
       at = t.find("simd_twiddle_mul_conj(W", at + 1))
    ++calls;
  EXPECT_EQ(calls, kOutOfLineTwiddles);
  EXPECT_NE(t.find("simd_twiddle_mul_conj_inline(W + 120, T"), std::string::npos);
  EXPECT_EQ(source("t1bv", 16, sse_target()).find("simd_twiddle_mul(W"), std::string::npos);
}

// The last pass of an output pair goes out as soon as its operands are
// final, ahead of the arithmetic the recipe created after it.
TEST(SimdFamilies, TheLastPassGoesOutEarly) {
  int later = 0, join = 0;
  Definition d = define("k_4", {4, 0, 0, 0}, [&](Definition &) {
    V a = load(RI, 0), b = load(RI, 1), c = load(RI, 2), e = load(RI, 3);
    V s1 = a + b, d1 = a - b, s2 = c + e, d2 = c - e;
    V j = times_i(d1), x = s1 + j;
    later = s2.id;
    join = x.id;
    store(RO, 0, x);
    store(RO, 1, s1 - j);
    store(RO, 2, s2);
    store(RO, 3, d2);
  });
  auto position = [&](Eager e, int id) {
    std::vector<Step> steps = schedule(d.graph, e);
    for (std::size_t i = 0; i < steps.size(); ++i)
      if (steps[i].kind == Step::compute && steps[i].id == id) return int(i);
    return -1;
  };
  EXPECT_GT(position(Eager::none, join), position(Eager::none, later));
  EXPECT_LT(position(Eager::last_pass, join), position(Eager::last_pass, later));
  EXPECT_EQ(eagerness(false, true), Eager::none);
  EXPECT_EQ(eagerness(true, false), Eager::last_pass);
  EXPECT_EQ(eagerness(true, true), Eager::all);
}

}  // namespace
}  // namespace gen
