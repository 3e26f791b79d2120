// The passes over a graph: replaying through the construction rules changes
// nothing, pruning turns the complex recipes into correct real-data
// programs that read only the stored half and keep only stored outputs
// alive, and the lanes of a vector graph compute the complex arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gen/manifest.h"
#include "gen/passes.h"
#include "gen/recipes.h"
#include "gen/reference.h"

namespace gen {
namespace {

bool same_graph(const Dag &x, const Dag &y) {
  if (x.nodes().size() != y.nodes().size() || x.stores().size() != y.stores().size()) return false;
  for (std::size_t i = 0; i < x.nodes().size(); ++i) {
    const Node &a = x.nodes()[i], &b = y.nodes()[i];
    if (a.op != b.op || a.a != b.a || a.b != b.b || a.arr != b.arr || a.idx != b.idx || a.k != b.k)
      return false;
  }
  for (std::size_t i = 0; i < x.stores().size(); ++i) {
    const Store &a = x.stores()[i], &b = y.stores()[i];
    if (a.arr != b.arr || a.idx != b.idx || a.node != b.node) return false;
  }
  return true;
}

// Temporaries are named by node, so a replay that renumbered anything would
// change every kernel's text.
TEST(Simplify, ReplaysEveryMemberNodeForNode) {
  for (const Row &r : manifest().rows)
    for (const Member &m : r.members) {
      Definition d = r.kind.define(member_name(r, m), m);
      EXPECT_TRUE(same_graph(simplify(d.graph), d.graph)) << member_name(r, m);
    }
}

// Stored values of g for the given inputs, by slot.
std::map<std::pair<int, int>, long double> stored(const Dag &g,
                                                  const std::function<long double(int, int)> &in) {
  std::vector<long double> v = evaluate(g, in);
  std::map<std::pair<int, int>, long double> s;
  for (const Store &st : g.stores()) s[{st.arr, st.idx}] = v[st.node];
  return s;
}

std::set<std::pair<int, int>> live_loads(const Dag &g) {
  std::vector<bool> live = g.live();
  std::set<std::pair<int, int>> s;
  for (std::size_t i = 0; i < g.nodes().size(); ++i)
    if (live[i] && g.nodes()[i].op == Op::load) s.insert({g.nodes()[i].arr, g.nodes()[i].idx});
  return s;
}

// The complex transform of (RI, II)[k] into (RO, IO)[k]; twisted: the
// inputs times exp(sign i pi j / n) first (real inputs only) or the real
// parts of the outputs times it after, for the half-sample shifted kinds.
Dag complex_graph(int n, int sign, bool shift_inputs, bool shift_outputs) {
  Dag g;
  set_current(&g);
  Cxs x(n);
  for (int j = 0; j < n; ++j) {
    long double c, s;
    cos_sin(j, 2 * n, &c, &s);
    V re = load(RI, j);
    x[j] = shift_inputs ? Cx{c * re, -(s * re)} : Cx{re, load(II, j)};
  }
  Cxs y = dft(n, x, sign);
  for (int k = 0; k < n; ++k) {
    long double c, s;
    cos_sin(k, 2 * n, &c, &s);
    if (shift_outputs) {
      store(RO, k, c * y[k].re - s * y[k].im);
    } else {
      store(RO, k, y[k].re);
      store(IO, k, y[k].im);
    }
  }
  set_current(nullptr);
  return g;
}

const long double kTolerance = 1e-15L;

class Prune : public ::testing::TestWithParam<int> {};

TEST_P(Prune, RealInputKeepsTheHalfcomplexOutputs) {
  const int n = GetParam();
  for (bool shifted : {false, true}) {
    SCOPED_TRACE(shifted ? "shifted" : "plain");
    Dag full = complex_graph(n, -1, shifted, false);
    Dag g = prune(full, real_input(II), halfcomplex_output(n, RO, IO, shifted));
    for (const auto &slot : live_loads(g)) EXPECT_EQ(slot.first, RI);
    if (shifted)  // the twisted inputs are complex: only the outputs prune
      EXPECT_LE(count_ops(g).additions(), count_ops(full).additions());
    else
      EXPECT_LT(count_ops(g).additions(), count_ops(full).additions());
    std::vector<long double> x(n);
    for (int j = 0; j < n; ++j) x[j] = noise(RI, j, n);
    std::vector<C> X = naive_r2hc(x, shifted);
    auto got = stored(g, [&](int, int idx) { return x[idx]; });
    std::set<std::pair<int, int>> want;
    for (int k = 0; k <= (shifted ? (n - 1) / 2 : n / 2); ++k) want.insert({RO, k});
    for (int k = shifted ? 0 : 1; k <= (shifted ? n / 2 - 1 : (n - 1) / 2); ++k)
      want.insert({IO, k});
    std::set<std::pair<int, int>> slots;
    for (const auto &s : got) slots.insert(s.first);
    EXPECT_EQ(slots, want);
    for (const auto &s : got) {
      long double ref = s.first.first == RO ? X[s.first.second].re : X[s.first.second].im;
      EXPECT_NEAR(double(s.second), double(ref), double(kTolerance * n))
          << s.first.first << " " << s.first.second;
    }
  }
}

TEST_P(Prune, HermitianInputReadsTheStoredHalfOnce) {
  const int n = GetParam();
  for (bool shifted : {false, true}) {
    SCOPED_TRACE(shifted ? "shifted" : "plain");
    Dag g = prune(complex_graph(n, +1, false, shifted), hermitian_input(n, RI, II, shifted),
                  drop_output(IO));
    // the stored half: each slot one node; no imaginary part that must be 0
    std::set<std::pair<int, int>> want;
    for (int k = 0; k <= (shifted ? (n - 1) / 2 : n / 2); ++k) want.insert({RI, k});
    for (int k = shifted ? 0 : 1; k <= (shifted ? n / 2 - 1 : (n - 1) / 2); ++k)
      want.insert({II, k});
    EXPECT_EQ(live_loads(g), want);
    // the spectrum from its stored half
    std::vector<C> X(n);
    for (int k = 0; k < n; ++k) {
      int twin = shifted ? n - 1 - k : (n - k) % n;
      int at = std::min(k, twin);
      X[k] = {noise(RI, at, n), k == twin ? 0 : noise(II, at, n)};
      if (k != at) X[k].im = -X[k].im;
    }
    std::vector<long double> y = naive_hc2r(X, shifted);
    auto got = stored(g, [&](int arr, int idx) { return noise(arr, idx, n); });
    ASSERT_EQ(int(got.size()), n);
    for (int j = 0; j < n; ++j)
      EXPECT_NEAR(double(got[{RO, j}]), double(y[j]), double(kTolerance * n)) << j;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Prune,
                         ::testing::Values(2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15, 16),
                         [](const auto &i) { return std::to_string(i.param); });

TEST(Compact, KeepsOnlyTheLiveNodesAndTheirValues) {
  Dag g;
  set_current(&g);
  V a = load(RI, 0), b = load(RI, 1), c = load(RI, 2);
  V dead = a * c + b;
  store(RO, 0, 0.5L * (a + b));
  store(RO, 1, a - b);
  set_current(nullptr);
  Dag h = compact(g);
  std::vector<bool> live = g.live();
  EXPECT_FALSE(live[dead.id]);
  int count = 0;
  for (bool l : live) count += l ? 1 : 0;
  EXPECT_EQ(int(h.nodes().size()), count + (live[0] ? 0 : 1));  // the zero node stays
  auto in = [](int arr, int idx) { return noise(arr, idx, 3); };
  EXPECT_EQ(stored(h, in), stored(g, in));
  EXPECT_EQ(live_loads(h), live_loads(g));
}

// A graph over complex vectors: a butterfly, times i, a twiddle product and
// a constant product.
struct VectorGraph : ::testing::Test {
  Dag g;
  void SetUp() override {
    set_current(&g);
    V a = load(RI, 0), b = load(RI, 1);
    V s = a + b, t = times_i(a - b);
    store(RO, 0, 0.5L * s + twiddle_mul_conj(W, 0, t));
    store(RO, 1, s - t);
    store(RO, 2, twiddle_mul(W, 1, -b));
    set_current(nullptr);
  }
};

TEST_F(VectorGraph, LanesComputeTheComplexArithmetic) {
  Dag lanes = split_lanes(g);
  auto in = [](int arr, int idx) { return noise(arr, idx, 5); };
  auto got = stored(lanes, in);
  C a{in(RI, 0), in(RI, 1)}, b{in(RI, 2), in(RI, 3)}, w0{in(W, 0), in(W, 1)},
      w1{in(W, 2), in(W, 3)};
  C s{a.re + b.re, a.im + b.im}, t{-(a.im - b.im), a.re - b.re};
  C u = cmul(t, conj(w0)), v = cmul({-b.re, -b.im}, w1);
  C want[3] = {{0.5L * s.re + u.re, 0.5L * s.im + u.im}, {s.re - t.re, s.im - t.im}, v};
  ASSERT_EQ(got.size(), 6u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(double(got[{RO, 2 * k}]), double(want[k].re), 1e-15) << k;
    EXPECT_NEAR(double(got[{RO, 2 * k + 1}]), double(want[k].im), 1e-15) << k;
  }
}

TEST_F(VectorGraph, CountsInVectorOperations) {
  // additions: s, a - b, the two sums of the stores and one per twiddle
  // product; the constant product pairs; a twiddle product is 2 mul + 1 add
  Counts c = count_ops_vector(g);
  EXPECT_EQ(c.additions(), 6);
  EXPECT_EQ(c.multiplications(), 5);
  EXPECT_EQ(c.fma, 1);
  EXPECT_THROW(count_ops(g), std::logic_error);
  EXPECT_THROW(evaluate(g, [](int, int) { return 0.0L; }), std::logic_error);
}

}  // namespace
}  // namespace gen
