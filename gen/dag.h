// The generator's expression graph: value-numbered straight-line code over
// real scalars (or, for the vector kernels, over complex vectors).  Nodes
// are hash-consed, so a value built twice is built once; construction folds
// zeros, unit factors and negations into the neighbouring additions, but
// never reassociates or distributes, so the operation counts are exactly
// those of the recipe that built the graph.
#ifndef VREK_GEN_DAG_H
#define VREK_GEN_DAG_H

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace gen {

// times_i, twmul and twmul_conj exist only in graphs over complex vectors
// (one complex value per vector lane pair): x times i, and x times the
// twiddle (or its conjugate) stored at slot (arr, idx) of the twiddle array.
enum class Op { zero, load, add, sub, neg, mulk, mul, times_i, twmul, twmul_conj };

struct Node {
  Op op;
  int a = -1, b = -1;    // operands
  int arr = 0, idx = 0;  // load, twmul: array and element
  long double k = 0;     // mulk: the constant (a positive magnitude)
};

bool is_vector_op(Op op);

struct Store {
  int arr, idx, node;
};

// One kernel body under construction.
class Dag {
 public:
  Dag();
  int zero() const { return 0; }
  int load(int arr, int idx);
  int add(int a, int b);
  int sub(int a, int b);
  int neg(int a);
  int mulk(long double k, int a);
  int mul(int a, int b);
  int times_i(int a);
  int twmul(int arr, int idx, int x, bool conj);
  void store(int arr, int idx, int node) { stores_.push_back({arr, idx, node}); }

  const std::vector<Node> &nodes() const { return nodes_; }
  const std::vector<Store> &stores() const { return stores_; }
  const Node &node(int id) const { return nodes_[id]; }

  // Nodes reachable from a store.
  std::vector<bool> live() const;
  // Uses of each node by live nodes and stores.
  std::vector<int> uses() const;

 private:
  using Key = std::tuple<int, int, int, int, int, long double>;
  int make(const Node &n);
  int find(const Node &n) const;
  std::vector<Node> nodes_;
  std::map<Key, int> memo_;
  std::vector<Store> stores_;
};

// Operation counts as the descriptors state them.
struct Counts {
  int add = 0, mul = 0, fma = 0;
  int additions() const { return add + fma; }
  int multiplications() const { return mul + fma; }
};

// Additions and multiplications of the live graph; a product used once by
// one addition pairs with it as an fma (at most one product per addition).
Counts count_ops(const Dag &d);
// The same for a graph over complex vectors, in vector operations: only
// constant products pair, a twiddle product is 2 mul + 1 add, times i is
// free.
Counts count_ops_vector(const Dag &d);

// Values of every node for the given load values (load value of (arr, idx)).
template <typename F>
std::vector<long double> evaluate(const Dag &d, F load_value) {
  std::vector<long double> v(d.nodes().size(), 0.0L);
  for (std::size_t i = 0; i < d.nodes().size(); ++i) {
    const Node &n = d.nodes()[i];
    switch (n.op) {
      case Op::zero:
        v[i] = 0;
        break;
      case Op::load:
        v[i] = load_value(n.arr, n.idx);
        break;
      case Op::add:
        v[i] = v[n.a] + v[n.b];
        break;
      case Op::sub:
        v[i] = v[n.a] - v[n.b];
        break;
      case Op::neg:
        v[i] = -v[n.a];
        break;
      case Op::mulk:
        v[i] = n.k * v[n.a];
        break;
      case Op::mul:
        v[i] = v[n.a] * v[n.b];
        break;
      case Op::times_i:
      case Op::twmul:
      case Op::twmul_conj:
        throw std::logic_error("evaluate: a vector graph is evaluated through its lanes");
    }
  }
  return v;
}

// ------------------------------------------------------------ value layer

// The graph recipes build on; operators forward to it.
Dag &current();
void set_current(Dag *d);

// A real value of the graph.
struct V {
  int id = 0;
};
inline V operator+(V a, V b) { return {current().add(a.id, b.id)}; }
inline V operator-(V a, V b) { return {current().sub(a.id, b.id)}; }
inline V operator-(V a) { return {current().neg(a.id)}; }
inline V operator*(V a, V b) { return {current().mul(a.id, b.id)}; }
// Constant times value; a negative constant becomes a negation folded into
// the next addition.
inline V operator*(long double k, V a) { return {current().mulk(k, a.id)}; }
inline V load(int arr, int idx) { return {current().load(arr, idx)}; }
inline V zero() { return {0}; }
inline void store(int arr, int idx, V v) { current().store(arr, idx, v.id); }
// Vector values only: times i, and times the twiddle at (arr, idx) or its
// conjugate.
inline V times_i(V a) { return {current().times_i(a.id)}; }
inline V twiddle_mul(int arr, int idx, V x) { return {current().twmul(arr, idx, x.id, false)}; }
inline V twiddle_mul_conj(int arr, int idx, V x) { return {current().twmul(arr, idx, x.id, true)}; }

// A complex value: a pair of graph values.
struct Cx {
  V re, im;
};
inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx operator-(Cx a) { return {-a.re, -a.im}; }
inline Cx operator*(long double k, Cx a) { return {k * a.re, k * a.im}; }
// Multiplication by i and by -i: free.
inline Cx times_i(Cx a) { return {-a.im, a.re}; }
inline Cx times_minus_i(Cx a) { return {a.im, -a.re}; }
// x * conj(w) and x * w for a loaded twiddle w: 4 multiplications, 2 additions.
inline Cx mul_conj(Cx x, Cx w) { return {x.re * w.re + x.im * w.im, x.im * w.re - x.re * w.im}; }
inline Cx mul(Cx x, Cx w) { return {x.re * w.re - x.im * w.im, x.im * w.re + x.re * w.im}; }

// cos and sin of 2*pi*num/den, reduced to the first octant so that equal
// magnitudes are equal bit for bit.
void cos_sin(long long num, long long den, long double *c, long double *s);

}  // namespace gen

#endif
