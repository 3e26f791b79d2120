// Scalar emission: the straight-line C++ of one kernel step.
#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>

#include "families.h"

namespace gen {

namespace {

std::string constant(long double k) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21Lg", k);
  std::string s = buf;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return "K(" + s + ")";
}

std::string temp(int id) { return "T" + std::to_string(id); }

std::string rhs(const Node &n) {
  switch (n.op) {
    case Op::add: return temp(n.a) + " + " + temp(n.b);
    case Op::sub: return temp(n.a) + " - " + temp(n.b);
    case Op::neg: return "-" + temp(n.a);
    case Op::mulk: return constant(n.k) + " * " + temp(n.a);
    case Op::mul: return temp(n.a) + " * " + temp(n.b);
    case Op::zero: case Op::load: break;
  }
  return std::string();
}

}  // namespace

// The arithmetic goes out in creation order, which follows the recipe's
// recursion (each sub-transform is finished before the next one starts).
// Loads and products of loaded values (twiddle multiplications and twiddle
// derivations) are not placed there: each goes out just before its first
// use, so its value lives only as long as the code that needs it.  Every
// store goes out as soon as its value is final, but never before the last
// load: the arrays may alias (in place, interleaved), and a step reads all
// of its elements before it overwrites any of them.
std::string Family::body(const Dag &d, const Member &m) const {
  const Family &f = *this;
  const std::vector<Node> &nodes = d.nodes();
  const std::size_t count = nodes.size();
  std::vector<bool> live = d.live();

  std::vector<bool> on_demand(count, false);
  auto product = [&](int id) { return on_demand[id] && nodes[id].op != Op::load; };
  int loads_left = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Node &n = nodes[i];
    switch (n.op) {
      case Op::load: on_demand[i] = true; loads_left += live[i] ? 1 : 0; break;
      case Op::mul: on_demand[i] = true; break;
      case Op::add: case Op::sub: on_demand[i] = product(n.a) && product(n.b); break;
      case Op::neg: on_demand[i] = product(n.a); break;
      case Op::zero: case Op::mulk: break;
    }
  }

  std::vector<std::vector<int>> stores_of(count);
  for (std::size_t s = 0; s < d.stores().size(); ++s) stores_of[d.stores()[s].node].push_back(int(s));

  std::ostringstream o;
  std::vector<bool> done(count, false);
  std::vector<int> pending(stores_of[0]);  // stores of the constant zero
  int stored = 0;
  auto flush = [&] {
    if (loads_left > 0) return;
    for (int s : pending) {
      const Store &st = d.stores()[s];
      std::string v = st.node == 0 ? "0" : temp(st.node);
      o << "    " << f.address(st.arr, st.idx, m) << " = " << v << ";\n";
      ++stored;
    }
    pending.clear();
  };
  // Users among the live nodes, to find the other half of a complex product.
  std::vector<std::vector<int>> users(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!live[i]) continue;
    if (nodes[i].a >= 0) users[nodes[i].a].push_back(int(i));
    if (nodes[i].b >= 0 && nodes[i].b != nodes[i].a) users[nodes[i].b].push_back(int(i));
  }
  auto combined_products = [&](int id) {
    const Node &n = nodes[id];
    return (n.op == Op::add || n.op == Op::sub) && nodes[n.a].op == Op::mul && nodes[n.b].op == Op::mul;
  };
  auto factors = [&](int id) {
    const Node &n = nodes[id];
    std::set<int> s{nodes[n.a].a, nodes[n.a].b, nodes[n.b].a, nodes[n.b].b};
    return s;
  };
  auto emit = [&](auto &self, int id) -> void {
    if (done[id] || nodes[id].op == Op::zero) return;
    const Node &n = nodes[id];
    if (n.op == Op::load) {
      if (stored > 0) throw std::logic_error(f.member_name(m) + ": a store precedes a load");
      o << "    const E " << temp(id) << " = " << f.address(n.arr, n.idx, m) << ";\n";
      --loads_left;
    } else {
      if (n.a >= 0) self(self, n.a);
      if (n.b >= 0) self(self, n.b);
      o << "    const E " << temp(id) << " = " << rhs(n) << ";\n";
    }
    done[id] = true;
    pending.insert(pending.end(), stores_of[id].begin(), stores_of[id].end());
    flush();
    // A sum of products over the same factors (the other part of the same
    // complex product) goes out at once, so the factors die here rather
    // than at some later use.
    if (!on_demand[id] || !combined_products(id)) return;
    const std::set<int> mine = factors(id);
    for (int factor : mine)
      for (int u : users[factor])
        if (on_demand[u] && !done[u] && nodes[u].op == Op::mul)
          for (int q : users[u])
            if (on_demand[q] && !done[q] && combined_products(q) && factors(q) == mine) self(self, q);
  };
  for (std::size_t i = 0; i < count; ++i)
    if (live[i] && !on_demand[i]) emit(emit, int(i));
  for (const Store &st : d.stores()) emit(emit, st.node);
  flush();
  if (loads_left != 0 || stored != int(d.stores().size()))
    throw std::logic_error(f.member_name(m) + ": the schedule lost a load or a store");
  return o.str();
}

}  // namespace gen
