// The second stage of the generator: passes over a definition's graph.
//   simplify    replays a graph through the construction rules (folding of
//               zeros, unit factors and negations; sharing of equal values);
//   prune       what is known of the inputs and which outputs are stored:
//               loads of slots known to be zero become the constant zero,
//               mirrored slots reuse the node of their twin, and only the
//               stored outputs keep nodes alive (real inputs, Hermitian
//               inputs, halfcomplex outputs);
//   compact     drops dead nodes and numbers the rest densely;
//   split_lanes the scalar graph of the lanes of a graph over complex
//               vectors, for the self-check and for counting by lane;
//   schedule    the order a target writes a step in.
// Every pass keeps the graph's counts honest: nothing is reassociated.
#ifndef VREK_GEN_PASSES_H
#define VREK_GEN_PASSES_H

#include <functional>
#include <vector>

#include "dag.h"

namespace gen {

// What is known of one loaded slot.
struct Input {
  enum What { load, zero, alias } what = load;
  int arr = 0, idx = 0;  // alias: the slot that holds the value
  bool negated = false;  // alias: the value is the negation of that slot's
};
using InputRule = std::function<Input(int arr, int idx)>;
// Whether a store is kept.
using OutputRule = std::function<bool(int arr, int idx)>;

// Node by node in creation order through the construction rules.  A graph
// built by the value layer comes out node for node as it was.
Dag simplify(const Dag &g);
// g with its loads replaced as the rule says and the stores the rule
// refuses dropped, folded and compacted.
Dag prune(const Dag &g, const InputRule &inputs, const OutputRule &stored);
// The live nodes of g only, in creation order.
Dag compact(const Dag &g);

// Rules for the real-data kernels.  Slots of arrays the rule does not
// concern are loaded (stored) as they are.
//   real_input: every load of im is zero;
//   hermitian_input: a spectrum of n values with X_(n-k) = conj X_k (or,
//     shifted, X_(n-1-k) = conj X_k) read from its stored half: slots of
//     the other half are their twin (the imaginary part negated), the
//     imaginary parts that must be zero (frequency 0 and n/2; the middle
//     of the shifted kind) are zero;
//   halfcomplex_output: only the stored half of a spectrum of n values
//     (real parts 0..n/2 and imaginary parts 1..(n-1)/2, or, shifted, real
//     parts 0..(n-1)/2 and imaginary parts 0..n/2-1);
//   drop_output: no store of arr.
InputRule real_input(int im);
InputRule hermitian_input(int n, int re, int im, bool shifted);
OutputRule halfcomplex_output(int n, int re, int im, bool shifted);
OutputRule drop_output(int arr);

// The two lanes (re, im) of every value of a graph over complex vectors as
// scalar nodes: vector slot (arr, k) becomes the scalar slots (arr, 2k) and
// (arr, 2k + 1); a twiddle product reads the cosine and sine of its
// twiddle at slots 2 idx and 2 idx + 1.
Dag split_lanes(const Dag &vector_graph);

// One line of a scheduled step: a load or an operation defining node id, or
// the store with index id.
struct Step {
  enum Kind { load, compute, store } kind;
  int id;
};
// How early the vector kernels release values: as soon as every remaining
// user of a value can go out, they all do, so the value dies there rather
// than at the recipe's next use of it; `last_pass` only where those users
// are the last pass of the step (times i and the additions it feeds), `all`
// everywhere but the twiddle products of computed values.  Measured by
// the spills of the compiled kernels: `all` suits the twiddle kernels,
// `last_pass` the no-twiddle ones.
enum class Eager { none, last_pass, all };
// The arithmetic in creation order, which follows the recipe's recursion;
// loads and products of loaded values (twiddle products and derivations)
// just before their first use; each store as soon as its value is final but
// never before the last load, since the arrays may alias; values released
// early as `eager` says.  Throws std::logic_error if that cannot hold.
std::vector<Step> schedule(const Dag &d, Eager eager = Eager::none);
// The release a definition's kernel is written with.
Eager eagerness(bool vector, bool twiddles);

}  // namespace gen

#endif
