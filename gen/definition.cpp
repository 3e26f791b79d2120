// Definitions: building a kernel's graph from the recipes, the self-check
// against the naive transform, and the complex families.
#include "definition.h"

#include <cmath>
#include <stdexcept>

#include "passes.h"
#include "recipes.h"
#include "reference.h"

namespace gen {

namespace {

// Makes d the graph the value layer builds on for as long as it lives.
struct Building {
  explicit Building(Dag *d) { set_current(d); }
  // Runs on an exception too, so current() throws afterwards instead of returning a graph that is
  // gone. It clears the pointer rather than restoring an earlier one, so these objects must not be
  // nested.
  ~Building() { set_current(nullptr); }
  Building(const Building &) = delete;
  Building &operator=(const Building &) = delete;
};

}  // namespace

Definition define(const std::string &name, const Member &m,
                  const std::function<void(Definition &)> &build) {
  Definition d;
  d.name = name;
  d.n = m.n;
  // These are the counts the member states; counted() derives them from the graph, and nothing
  // here compares the two.
  d.counts = Counts{m.add, m.mul, m.fma};
  {
    Building b(&d.graph);
    build(d);
  }
  return d;
}

void self_check(const Definition &d) {
  // evaluate throws on vector operations, so a vector graph is first split into its lanes.
  const Dag g = d.vector ? split_lanes(d.graph) : d.graph;
  std::vector<bool> live = g.live();
  for (std::size_t i = 0; i < g.nodes().size(); ++i) {
    const Node &n = g.nodes()[i];
    // Only live loads are checked, but evaluate asks input for the dead ones as well.
    if (live[i] && n.op == Op::load && !d.readable(n.arr, n.idx))
      throw std::runtime_error("reads a slot outside its step");
  }
  std::vector<long double> v = evaluate(g, d.input);
  std::map<std::pair<int, int>, int> seen;
  long double scale = 0;
  for (auto &w : d.expected) scale = std::max(scale, std::fabs(w.second));
  for (const Store &s : g.stores()) {
    auto key = std::make_pair(s.arr, s.idx);
    if (++seen[key] > 1) throw std::runtime_error("a slot is stored twice");
    auto it = d.expected.find(key);
    if (it == d.expected.end()) throw std::runtime_error("stores a slot outside its step");
    long double err = std::fabs(v[s.node] - it->second);
    // Written as a negated comparison so that a NaN fails too. The bound grows with the largest
    // expected value: for 9 it is 1e-14.
    if (!(err <= 1e-15L * (scale + 1)))
      throw std::runtime_error("result differs from the definition at slot " +
                               std::to_string(s.idx));
  }
  // Each stored slot was found in expected and occurred once, so equal sizes mean that both sets
  // of slots are the same.
  if (seen.size() != d.expected.size()) throw std::runtime_error("an output is not stored");
}

Counts counted(const Definition &d) {
  return d.vector ? count_ops_vector(d.graph) : count_ops(d.graph);
}

// ------------------------------------------------------------- no twiddle

Definition define_direct(const std::string &name, const Member &m) {
  // The graph comes from the recipe and the expected values from the naive transform on the same
  // input function, so an error in the recipe shows up as a difference in self_check.
  return define(name, m, [&](Definition &d) {
    const int n = m.n;
    Cxs x(n);
    for (int j = 0; j < n; ++j) x[j] = {load(RI, j), load(II, j)};
    Cxs y = dft(n, x, -1);
    for (int k = 0; k < n; ++k) {
      store(RO, k, y[k].re);
      store(IO, k, y[k].im);
    }
    d.readable = [n](int arr, int idx) { return (arr == RI || arr == II) && idx >= 0 && idx < n; };
    d.input = [n](int arr, int idx) { return noise(arr, idx, n); };
    std::vector<C> in(n);
    for (int j = 0; j < n; ++j) in[j] = {d.input(RI, j), d.input(II, j)};
    std::vector<C> out = naive_dft(in);
    for (int k = 0; k < n; ++k) {
      d.expected[{RO, k}] = out[k].re;
      d.expected[{IO, k}] = out[k].im;
    }
  });
}

// ---------------------------------------------------------------- twiddle

namespace {

// The powers 1..r-1 of the step's root from W: loaded as they stand, or
// the stored ones loaded and the others derived from them.
Cxs twiddle_powers(const Definition &d, const Member &m) {
  Cxs loaded;
  for (std::size_t i = 0; i < d.twiddles.size(); ++i)
    loaded.push_back({load(W, 2 * int(i)), load(W, 2 * int(i) + 1)});
  if (m.stored.empty()) {
    Cxs w(m.n);
    // w[0] keeps its default, the zero node and not the factor 1, so the callers leave element 0
    // unmultiplied.
    for (int k = 1; k < m.n; ++k) w[k] = loaded[k - 1];
    return w;
  }
  return derive_powers(m.n, m.stored, loaded);
}

// Reads the twiddles of the member; the self-check feeds true powers of one
// root when powers are derived (the derivation uses conjugates as
// inverses), arbitrary pairs otherwise.  Returns power k of that root.
std::function<C(int)> twiddle_inputs(Definition &d, const Member &m) {
  // twiddle_powers takes the number of loads from this list, so twiddle_inputs must run before it.
  d.twiddles = m.stored;
  if (m.stored.empty())
    for (int k = 1; k < m.n; ++k) d.twiddles.push_back(k);
  const int r = m.n;
  const std::vector<int> stored = m.stored;
  const long double t = 0.7L + 0.3L * noise(W, r, 7);
  d.input = [r, stored, t](int arr, int idx) {
    if (arr != W || stored.empty()) return noise(arr, idx, r);
    // Each stored power fills two slots, cosine then sine: with stored = {1, 3}, slots 2 and 3
    // hold cos(3t) and sin(3t).
    long double p = stored[idx / 2];
    return idx % 2 == 0 ? std::cos(t * p) : std::sin(t * p);
  };
  auto input = d.input;
  return [input, stored, t](int k) {
    // Without stored powers the list is 1..r-1, so power k lies one pair lower: power 3 is read
    // from slots 4 and 5.
    if (stored.empty()) return C{input(W, 2 * (k - 1)), input(W, 2 * k - 1)};
    return expi(t * k);
  };
}

}  // namespace

Definition define_twiddle(const std::string &name, const Member &m) {
  return define(name, m, [&](Definition &d) {
    const int r = m.n;
    // The function returned here supplies the expected side with the same twiddles the graph
    // loads; taking them from elsewhere would make a correct graph fail.
    std::function<C(int)> power = twiddle_inputs(d, m);
    Cxs w = twiddle_powers(d, m);
    Cxs y(r);
    for (int k = 0; k < r; ++k) {
      Cx x{load(RI, k), load(II, k)};
      // The inputs are multiplied by the conjugate twiddles before the transform, and the results
      // go back to the slots they were read from.
      y[k] = k == 0 ? x : mul_conj(x, w[k]);
    }
    Cxs z = dft(r, y, -1);
    for (int q = 0; q < r; ++q) {
      store(RI, q, z[q].re);
      store(II, q, z[q].im);
    }
    const int length = 2 * int(d.twiddles.size());
    d.readable = [r, length](int arr, int idx) {
      if (arr == W) return idx >= 0 && idx < length;
      return (arr == RI || arr == II) && idx >= 0 && idx < r;
    };
    std::vector<C> in(r);
    for (int k = 0; k < r; ++k) {
      C x{d.input(RI, k), d.input(II, k)};
      in[k] = k == 0 ? x : cmul(x, conj(power(k)));
    }
    std::vector<C> out = naive_dft(in);
    for (int q = 0; q < r; ++q) {
      d.expected[{RI, q}] = out[q].re;
      d.expected[{II, q}] = out[q].im;
    }
  });
}

// --------------------------------------------------------- square twiddle

Definition define_square(const std::string &name, const Member &m) {
  return define(name, m, [&](Definition &d) {
    const int r = m.n;
    std::function<C(int)> power = twiddle_inputs(d, m);
    Cxs w = twiddle_powers(d, m);
    for (int j = 0; j < r; ++j) {
      Cxs row(r);
      for (int k = 0; k < r; ++k) row[k] = {load(RI, j * r + k), load(II, j * r + k)};
      Cxs y = dft(r, row, -1);
      for (int q = 0; q < r; ++q) {
        // Here the twiddle follows the transform. Its power depends on q alone, so the same w
        // serves all r rows.
        Cx z = q == 0 ? y[q] : mul_conj(y[q], w[q]);
        // Row j is written as column j: with r = 4, row 1 is read from slots 4 to 7 and its output
        // q = 2 goes to slot 9.
        store(RI, q * r + j, z.re);
        store(II, q * r + j, z.im);
      }
    }
    const int length = 2 * int(d.twiddles.size());
    d.readable = [r, length](int arr, int idx) {
      if (arr == W) return idx >= 0 && idx < length;
      // The step covers all r transforms at once, so r * r slots may be read, against r in
      // define_twiddle.
      return (arr == RI || arr == II) && idx >= 0 && idx < r * r;
    };
    for (int j = 0; j < r; ++j) {
      std::vector<C> row(r);
      for (int k = 0; k < r; ++k) row[k] = {d.input(RI, j * r + k), d.input(II, j * r + k)};
      std::vector<C> y = naive_dft(row);
      for (int q = 0; q < r; ++q) {
        C z = q == 0 ? y[q] : cmul(y[q], conj(power(q)));
        d.expected[{RI, q * r + j}] = z.re;
        d.expected[{II, q * r + j}] = z.im;
      }
    }
  });
}

}  // namespace gen
