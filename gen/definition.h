// The first stage of the generator: the definition of one kernel.  It holds
// the expression graph of one step (one transform, column, pair or block),
// which logical slots the step may read, and what it must store for the
// self-check's inputs by the naive reference transform.  A definition knows
// nothing of C++: where a slot lives in memory and how an operation is
// spelled belong to the target (target.h).
#ifndef VREK_GEN_DEFINITION_H
#define VREK_GEN_DEFINITION_H

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dag.h"

namespace gen {

// Logical arrays of the graphs' loads and stores.  Which ones a kernel uses
// is fixed by its calling convention (the interface of its target stage):
// complex kernels RI, II, RO, IO (the twiddle and square kernels work in
// place on RI, II), real-data kernels I, O, RI, II, RO, IO, the halfcomplex
// twiddle kernels A, B; W holds the twiddles of a step.
enum Array { RI, II, RO, IO, W, I, O, A, B };

// One member of a family: its size (or radix), the operation counts its
// descriptor states, and the twiddle powers it reads from the table when it
// derives the others (empty: it reads every power it needs).
struct Member {
  int n;
  int add, mul, fma;
  std::vector<int> stored = {};
};

// An expected value for every slot a step stores.
using Slots = std::map<std::pair<int, int>, long double>;

struct Definition {
  std::string name;  // "n1_4": family and size
  int n = 0;         // size or radix
  Counts counts;     // what the descriptor states
  Dag graph;         // one step
  // A graph over complex vectors: each load, store and value is one complex
  // value (lanes re, im); the self-check reads it through split_lanes.
  bool vector = false;
  // Twiddle powers the step reads, in table order; power twiddles[i] is
  // read as W slots 2i (cosine) and 2i + 1 (sine).  Empty: no twiddles.
  std::vector<int> twiddles;
  // Self-check: the value of each slot the step may read (slots of the
  // scalar lanes for a vector graph), and what it must store for them.
  std::function<bool(int arr, int idx)> readable;
  std::function<long double(int arr, int idx)> input;
  Slots expected;
};

// Builds a definition: the function runs with the graph under construction
// as the current one, so recipes can use the value layer.
Definition define(const std::string &name, const Member &m,
                  const std::function<void(Definition &)> &build);

// The step computes its definition: every expected slot stored once with
// the expected value, nothing else stored, nothing unreadable loaded.
// Throws std::runtime_error on the first difference.
void self_check(const Definition &d);

// The counted operations of the graph (scalar or vector convention).
Counts counted(const Definition &d);

// The definitions of the complex families.  Forward transforms (exponent
// sign -1); backward ones run them with the parts exchanged.
//   direct: the DFT of n points (RI, II)[k] into (RO, IO)[k];
//   twiddle: in place on (RI, II)[k], point k times the conjugate of power
//     k of the step's root first, the powers read from W (all of them, or
//     the member's stored powers with the others derived);
//   square: r rows of r points, (RI, II)[j*r + k], transformed, twiddled
//     and stored transposed.
Definition define_direct(const std::string &name, const Member &m);
Definition define_twiddle(const std::string &name, const Member &m);
Definition define_square(const std::string &name, const Member &m);

}  // namespace gen

#endif
