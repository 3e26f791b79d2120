// Construction rules of the expression graph, liveness and counting.
#include "dag.h"

#include <cmath>
#include <stdexcept>

namespace gen {

namespace {
// Not owned. The value layer's operators reach their graph through this one pointer, so only one
// graph can be built at a time.
Dag *g_current = nullptr;
}

Dag &current() {
  if (!g_current) throw std::logic_error("no graph under construction");
  return *g_current;
}
void set_current(Dag *d) { g_current = d; }

bool is_vector_op(Op op) { return op == Op::times_i || op == Op::twmul || op == Op::twmul_conj; }

// The zero node has to be the first one made: zero(), mulk and mul return the literal id 0 for it,
// and a default V refers to it.
Dag::Dag() { make(Node{Op::zero}); }

int Dag::find(const Node &n) const {
  auto it = memo_.find(Key(int(n.op), n.a, n.b, n.arr, n.idx, n.k));
  return it == memo_.end() ? -1 : it->second;
}

// Operands exist before the node that uses them, so an operand's id is always smaller than its
// user's; live and evaluate depend on this order. The push_back may move nodes_, so a reference
// into it must not be used after a call to make.
int Dag::make(const Node &n) {
  Key key(int(n.op), n.a, n.b, n.arr, n.idx, n.k);
  auto it = memo_.find(key);
  if (it != memo_.end()) return it->second;
  nodes_.push_back(n);
  int id = int(nodes_.size()) - 1;
  memo_.emplace(key, id);
  return id;
}

int Dag::load(int arr, int idx) {
  Node n{Op::load};
  n.arr = arr;
  n.idx = idx;
  return make(n);
}

int Dag::neg(int a) {
  const Node &x = nodes_[a];
  if (x.op == Op::zero) return a;
  if (x.op == Op::neg) return x.a;
  Node n{Op::neg};
  n.a = a;
  return make(n);
}

int Dag::add(int a, int b) {
  if (nodes_[a].op == Op::zero) return b;
  if (nodes_[b].op == Op::zero) return a;
  // Signs move outwards or turn into subtractions: (-x) + (-y) becomes -(x + y), and x + (-y)
  // becomes x - y. A negation thus survives only where no neighbouring addition can take it up.
  bool na = nodes_[a].op == Op::neg, nb = nodes_[b].op == Op::neg;
  if (na && nb) return neg(add(nodes_[a].a, nodes_[b].a));
  if (nb) return sub(a, nodes_[b].a);
  if (na) return sub(b, nodes_[a].a);
  Node n{Op::add};
  // Operands are ordered by id, so that a + b and b + a get the same key and one node.
  n.a = a < b ? a : b;
  n.b = a < b ? b : a;
  return make(n);
}

int Dag::sub(int a, int b) {
  if (nodes_[b].op == Op::zero) return a;
  if (nodes_[a].op == Op::zero) return neg(b);
  if (nodes_[b].op == Op::neg) return add(a, nodes_[b].a);
  if (nodes_[a].op == Op::neg) return neg(add(nodes_[a].a, b));
  // x - y and y - x share one subtraction
  Node r{Op::sub};
  r.a = b;
  r.b = a;
  // find only looks and adds nothing. If y - x was built earlier, x - y becomes its negation,
  // which a later add or sub absorbs without an extra operation.
  int other = find(r);
  if (other >= 0) return neg(other);
  Node n{Op::sub};
  n.a = a;
  n.b = b;
  return make(n);
}

int Dag::mulk(long double k, int a) {
  // Only the magnitude reaches the node, so 0.5 * x and -0.5 * x share one multiplication.
  if (k < 0) return neg(mulk(-k, a));
  if (k == 0 || nodes_[a].op == Op::zero) return 0;
  if (k == 1) return a;
  if (nodes_[a].op == Op::neg) return neg(mulk(k, nodes_[a].a));
  Node n{Op::mulk};
  n.a = a;
  n.k = k;
  return make(n);
}

int Dag::mul(int a, int b) {
  if (nodes_[a].op == Op::zero || nodes_[b].op == Op::zero) return 0;
  if (nodes_[a].op == Op::neg) return neg(mul(nodes_[a].a, b));
  if (nodes_[b].op == Op::neg) return neg(mul(a, nodes_[b].a));
  Node n{Op::mul};
  n.a = a < b ? a : b;
  n.b = a < b ? b : a;
  return make(n);
}

int Dag::times_i(int a) {
  if (nodes_[a].op == Op::zero) return a;
  if (nodes_[a].op == Op::neg) return neg(times_i(nodes_[a].a));
  Node n{Op::times_i};
  n.a = a;
  return make(n);
}

int Dag::twmul(int arr, int idx, int x, bool conj) {
  if (nodes_[x].op == Op::zero) return x;
  if (nodes_[x].op == Op::neg) return neg(twmul(arr, idx, nodes_[x].a, conj));
  Node n{conj ? Op::twmul_conj : Op::twmul};
  n.a = x;
  n.arr = arr;
  n.idx = idx;
  return make(n);
}

std::vector<bool> Dag::live() const {
  std::vector<bool> l(nodes_.size(), false);
  for (const Store &s : stores_) l[s.node] = true;
  // One downward pass is enough: when node i is reached, every possible user has a higher id and
  // has already marked it.
  for (int i = int(nodes_.size()) - 1; i >= 0; --i) {
    if (!l[i]) continue;
    if (nodes_[i].a >= 0) l[nodes_[i].a] = true;
    if (nodes_[i].b >= 0) l[nodes_[i].b] = true;
  }
  return l;
}

std::vector<int> Dag::uses() const {
  std::vector<bool> l = live();
  std::vector<int> u(nodes_.size(), 0);
  // A store counts as a use, so a product that is both stored and added has two uses and cannot be
  // merged into an fma.
  for (const Store &s : stores_) ++u[s.node];
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (!l[i]) continue;
    if (nodes_[i].a >= 0) ++u[nodes_[i].a];
    if (nodes_[i].b >= 0) ++u[nodes_[i].b];
  }
  return u;
}

Counts count_ops(const Dag &d) {
  std::vector<bool> l = d.live();
  std::vector<int> u = d.uses();
  std::vector<bool> paired(d.nodes().size(), false);
  int adds = 0, muls = 0, fmas = 0;
  auto is_product = [&](int id) {
    Op op = d.node(id).op;
    return (op == Op::mulk || op == Op::mul) && u[id] == 1 && !paired[id];
  };
  for (std::size_t i = 0; i < d.nodes().size(); ++i) {
    if (!l[i]) continue;
    const Node &n = d.nodes()[i];
    if (is_vector_op(n.op))
      throw std::logic_error("count_ops: a vector operation in a scalar graph");
    if (n.op == Op::mulk || n.op == Op::mul) ++muls;
    if (n.op == Op::add || n.op == Op::sub) {
      ++adds;
      // At most one operand pairs, the first being preferred. For x * w + y * z there are 1
      // addition and 2 multiplications with 1 pair, which gives add 0, mul 1, fma 1.
      if (is_product(n.a)) {
        paired[n.a] = true;
        ++fmas;
      } else if (is_product(n.b)) {
        paired[n.b] = true;
        ++fmas;
      }
    }
  }
  return Counts{adds - fmas, muls - fmas, fmas};
}

Counts count_ops_vector(const Dag &d) {
  std::vector<bool> l = d.live();
  std::vector<int> u = d.uses();
  std::vector<bool> paired(d.nodes().size(), false);
  int adds = 0, muls = 0, fmas = 0;
  auto is_product = [&](int id) { return d.node(id).op == Op::mulk && u[id] == 1 && !paired[id]; };
  for (std::size_t i = 0; i < d.nodes().size(); ++i) {
    if (!l[i]) continue;
    const Node &n = d.nodes()[i];
    switch (n.op) {
      case Op::mulk:
        ++muls;
        break;
      case Op::twmul:
      case Op::twmul_conj:
        // These products are not candidates for pairing, so a twiddle product feeding an addition
        // counts 2 mul and 2 add, with no fma.
        muls += 2;
        ++adds;
        break;
      case Op::add:
      case Op::sub:
        ++adds;
        if (is_product(n.a)) {
          paired[n.a] = true;
          ++fmas;
        } else if (is_product(n.b)) {
          paired[n.b] = true;
          ++fmas;
        }
        break;
      case Op::mul:
        throw std::logic_error("count_ops_vector: a product of two vectors");
      case Op::zero:
      case Op::load:
      case Op::neg:
      case Op::times_i:
        break;
    }
  }
  return Counts{adds - fmas, muls - fmas, fmas};
}

void cos_sin(long long num, long long den, long double *c, long double *s) {
  // angle = 2*pi * p / (8*den) with p in [0, 8*den)
  long long q = den, p = (8 * num) % (8 * q);
  // The remainder keeps the sign of num: for num = -1, den = 4 it is -8, which becomes 24, three
  // quarters of a turn.
  if (p < 0) p += 8 * q;
  long double cs = 1, ss = 1;
  bool swap = false;
  if (p > 4 * q) {
    p = 8 * q - p;
    ss = -1;
  }
  if (p > 2 * q) {
    p = 4 * q - p;
    cs = -1;
  }
  // Past an eighth of a turn the angle is mirrored and the two results trade places. For num = 5,
  // den = 16, p = 40 first folds to 24 with cs = -1, then to 8 with swap, giving c = -sin(pi/8)
  // and s = cos(pi/8).
  if (p > q) {
    p = 2 * q - p;
    swap = true;
  }
  const long double pi = 3.141592653589793238462643383279502884L;
  long double a = 2 * pi * (long double)p / (long double)(8 * q);
  long double cv = std::cos(a), sv = std::sin(a);
  if (p == 0) {
    cv = 1;
    sv = 0;
  }
  // At exactly an eighth of a turn both values are set from one square root; separate library
  // results could differ in the last bit and would then make two constants in the graph.
  if (p == q) {
    cv = sv = std::sqrt(0.5L);
  }
  // cs and ss belong to the final cosine and sine, so the exchange has to come before they are
  // applied.
  if (swap) std::swap(cv, sv);
  *c = cs * cv;
  *s = ss * sv;
}

}  // namespace gen
