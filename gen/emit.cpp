// Scalar emission: the straight-line C++ of one kernel step.
#include <cstdio>
#include <sstream>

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

}  // namespace

// Every load first (arrays may alias: in place, interleaved), then the
// arithmetic in creation order, then the stores.
std::string Family::body(const Dag &d, const Member &m) const {
  const Family &f = *this;
  std::vector<bool> live = d.live();
  std::ostringstream o;
  for (std::size_t i = 0; i < d.nodes().size(); ++i) {
    const Node &n = d.nodes()[i];
    if (live[i] && n.op == Op::load)
      o << "    const E " << temp(int(i)) << " = " << f.address(n.arr, n.idx, m) << ";\n";
  }
  for (std::size_t i = 0; i < d.nodes().size(); ++i) {
    const Node &n = d.nodes()[i];
    if (!live[i]) continue;
    std::string rhs;
    switch (n.op) {
      case Op::zero: case Op::load: continue;
      case Op::add: rhs = temp(n.a) + " + " + temp(n.b); break;
      case Op::sub: rhs = temp(n.a) + " - " + temp(n.b); break;
      case Op::neg: rhs = "-" + temp(n.a); break;
      case Op::mulk: rhs = constant(n.k) + " * " + temp(n.a); break;
      case Op::mul: rhs = temp(n.a) + " * " + temp(n.b); break;
    }
    o << "    const E " << temp(int(i)) << " = " << rhs << ";\n";
  }
  for (const Store &s : d.stores()) {
    std::string v = d.node(s.node).op == Op::zero ? "0" : temp(s.node);
    o << "    " << f.address(s.arr, s.idx, m) << " = " << v << ";\n";
  }
  return o.str();
}

}  // namespace gen
