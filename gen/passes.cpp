// Passes over the expression graph; see passes.h.
#include "passes.h"

#include <set>
#include <stdexcept>
#include <string>

namespace gen {

namespace {

// Rebuilds node id of g into out, its operands already mapped.
int replay(Dag &out, const Node &n, const std::vector<int> &map) {
  // Nodes are remade through the builder calls of out instead of being copied, so whatever those
  // calls simplify is simplified again on the mapped operands.
  switch (n.op) {
    case Op::zero:
      return 0;
    case Op::load:
      return out.load(n.arr, n.idx);
    case Op::add:
      return out.add(map[n.a], map[n.b]);
    case Op::sub:
      return out.sub(map[n.a], map[n.b]);
    case Op::neg:
      return out.neg(map[n.a]);
    case Op::mulk:
      return out.mulk(n.k, map[n.a]);
    case Op::mul:
      return out.mul(map[n.a], map[n.b]);
    case Op::times_i:
      return out.times_i(map[n.a]);
    case Op::twmul:
      return out.twmul(n.arr, n.idx, map[n.a], false);
    case Op::twmul_conj:
      return out.twmul(n.arr, n.idx, map[n.a], true);
  }
  throw std::logic_error("replay: unknown operation");
}

// Relies on operands having lower numbers than their users, so that map is filled before it is
// read. A null rule means no restriction. A node left out by keep maps to 0, the zero node, so
// keep has to include the operands of every kept node and every stored node.
Dag rebuild(const Dag &g, const InputRule *inputs, const OutputRule *stored,
            const std::vector<bool> *keep) {
  Dag out;
  std::vector<int> map(g.nodes().size(), 0);
  // Node 0 is the constant zero in both graphs and needs no copy.
  for (std::size_t i = 1; i < g.nodes().size(); ++i) {
    if (keep && !(*keep)[i]) continue;
    const Node &n = g.nodes()[i];
    if (n.op == Op::load && inputs) {
      Input in = (*inputs)(n.arr, n.idx);
      switch (in.what) {
        case Input::load:
          map[i] = out.load(n.arr, n.idx);
          break;
        case Input::zero:
          map[i] = 0;
          break;
        case Input::alias: {
          int v = out.load(in.arr, in.idx);
          map[i] = in.negated ? out.neg(v) : v;
          break;
        }
      }
      continue;
    }
    map[i] = replay(out, n, map);
  }
  for (const Store &s : g.stores())
    if (!stored || (*stored)(s.arr, s.idx)) out.store(s.arr, s.idx, map[s.node]);
  return out;
}

}  // namespace

Dag simplify(const Dag &g) { return rebuild(g, nullptr, nullptr, nullptr); }

Dag compact(const Dag &g) {
  std::vector<bool> live = g.live();
  return rebuild(g, nullptr, nullptr, &live);
}

// Compaction has to come second: which nodes are dead shows only once the unwanted stores are gone
// and the replaced inputs have been folded in.
Dag prune(const Dag &g, const InputRule &inputs, const OutputRule &stored) {
  return compact(rebuild(g, &inputs, &stored, nullptr));
}

InputRule real_input(int im) {
  return [im](int arr, int idx) {
    Input in;
    if (arr == im) in.what = Input::zero;
    (void)idx;
    return in;
  };
}

// Unshifted with n = 8, index 5 has twin 3: re[5] is read from re[3], im[5] is minus im[3], and
// im[0] and im[4] are zero. That leaves re 0 to 4 and im 1 to 3 to load. Shifted, the twin of 5 is
// 2, and re and im 0 to 3 remain. With shifted n = 5, index 2 is its own twin, so im[2] is zero.
InputRule hermitian_input(int n, int re, int im, bool shifted) {
  return [n, re, im, shifted](int arr, int idx) {
    Input in;
    if (arr != re && arr != im) return in;
    const int twin = shifted ? n - 1 - idx : (n - idx) % n;
    if (twin == idx && arr == im) {  // its own conjugate: real
      in.what = Input::zero;
    } else if (arr == re ? twin < idx : idx >= (shifted ? n / 2 : (n + 1) / 2)) {
      in.what = Input::alias;
      in.arr = arr;
      in.idx = twin;
      in.negated = arr == im;
    }
    return in;
  };
}

// Keeps exactly n reals, at the indices hermitian_input still loads. For n = 8 that is re 0 to 4
// and im 1 to 3, or 0 to 3 of both when shifted; for n = 5, re 0 to 2 and im 1 to 2, or im 0 to 1
// when shifted.
OutputRule halfcomplex_output(int n, int re, int im, bool shifted) {
  return [n, re, im, shifted](int arr, int idx) {
    if (arr == re) return idx <= (shifted ? (n - 1) / 2 : n / 2);
    if (arr == im) return shifted ? idx <= n / 2 - 1 : idx >= 1 && idx <= (n - 1) / 2;
    return true;
  };
}

OutputRule drop_output(int arr) {
  return [arr](int a, int) { return a != arr; };
}

// Complex element idx becomes the reals 2 * idx and 2 * idx + 1, in loads, twiddles and stores
// alike.
Dag split_lanes(const Dag &v) {
  Dag out;
  const std::size_t count = v.nodes().size();
  std::vector<int> re(count, 0), im(count, 0);
  for (std::size_t i = 1; i < count; ++i) {
    const Node &n = v.nodes()[i];
    switch (n.op) {
      case Op::zero:
        break;
      case Op::load:
        re[i] = out.load(n.arr, 2 * n.idx);
        im[i] = out.load(n.arr, 2 * n.idx + 1);
        break;
      case Op::add:
        re[i] = out.add(re[n.a], re[n.b]);
        im[i] = out.add(im[n.a], im[n.b]);
        break;
      case Op::sub:
        re[i] = out.sub(re[n.a], re[n.b]);
        im[i] = out.sub(im[n.a], im[n.b]);
        break;
      case Op::neg:
        re[i] = out.neg(re[n.a]);
        im[i] = out.neg(im[n.a]);
        break;
      case Op::mulk:
        re[i] = out.mulk(n.k, re[n.a]);
        im[i] = out.mulk(n.k, im[n.a]);
        break;
      case Op::times_i:
        // i(a + ib) is -b + ia, so only the real part needs a new node.
        re[i] = out.neg(im[n.a]);
        im[i] = re[n.a];
        break;
      case Op::twmul:
      case Op::twmul_conj: {
        int c = out.load(n.arr, 2 * n.idx), s = out.load(n.arr, 2 * n.idx + 1);
        int cr = out.mul(c, re[n.a]), si = out.mul(s, im[n.a]);
        int ci = out.mul(c, im[n.a]), sr = out.mul(s, re[n.a]);
        bool conj = n.op == Op::twmul_conj;
        // With w = c + is, w(a + ib) has the parts ca - sb and cb + sa; conjugating w flips the
        // sign of both s terms.
        re[i] = conj ? out.add(cr, si) : out.sub(cr, si);
        im[i] = conj ? out.sub(ci, sr) : out.add(ci, sr);
        break;
      }
      case Op::mul:
        throw std::logic_error("split_lanes: a product of two vectors");
    }
  }
  for (const Store &s : v.stores()) {
    out.store(s.arr, 2 * s.idx, re[s.node]);
    out.store(s.arr, 2 * s.idx + 1, im[s.node]);
  }
  return out;
}

// Emits operands before users and holds all stores back until the last live load is out. Ids in
// load and compute steps are nodes; in store steps they index d.stores().
std::vector<Step> schedule(const Dag &d, Eager eager) {
  const std::vector<Node> &nodes = d.nodes();
  const std::size_t count = nodes.size();
  std::vector<bool> live = d.live();

  // Loads and products of loaded values go out on demand.
  std::vector<bool> on_demand(count, false);
  auto product = [&](int id) { return on_demand[id] && nodes[id].op != Op::load; };
  int loads_left = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Node &n = nodes[i];
    switch (n.op) {
      case Op::load:
        on_demand[i] = true;
        // A dead load is never emitted; counting it would keep loads_left above zero and block
        // every store.
        loads_left += live[i] ? 1 : 0;
        break;
      case Op::mul:
      case Op::twmul:
      case Op::twmul_conj:
        on_demand[i] = true;
        break;
      case Op::add:
      case Op::sub:
        on_demand[i] = product(n.a) && product(n.b);
        break;
      case Op::neg:
        on_demand[i] = product(n.a);
        break;
      case Op::zero:
      case Op::mulk:
      case Op::times_i:
        break;
    }
  }

  std::vector<std::vector<int>> stores_of(count);
  for (std::size_t s = 0; s < d.stores().size(); ++s)
    stores_of[d.stores()[s].node].push_back(int(s));

  std::vector<Step> steps;
  std::vector<bool> done(count, false);
  // The zero node is never emitted, so its stores have to be queued from the start.
  std::vector<int> pending(stores_of[0]);  // stores of the constant zero
  int stored = 0;
  auto flush = [&] {
    if (loads_left > 0) return;
    for (int s : pending) {
      steps.push_back({Step::store, s});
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
    return (n.op == Op::add || n.op == Op::sub) && nodes[n.a].op == Op::mul &&
           nodes[n.b].op == Op::mul;
  };
  // Being a set, this ignores the order of the factors: ca - sb and cb + sa both give {c, s, a,
  // b}.
  auto factors = [&](int id) {
    const Node &n = nodes[id];
    std::set<int> s{nodes[n.a].a, nodes[n.a].b, nodes[n.b].a, nodes[n.b].b};
    return s;
  };
  // Marks nodes whose emission is already under way further up the recursion. release leaves them
  // to that caller, as emitting them again would duplicate the step.
  std::vector<bool> active(count, false);  // being emitted, operands first
  auto emit = [&](auto &self, int id) -> void {
    if (done[id] || nodes[id].op == Op::zero) return;
    const Node &n = nodes[id];
    if (n.op == Op::load) {
      if (stored > 0) throw std::logic_error("a store precedes a load");
      steps.push_back({Step::load, id});
      --loads_left;
    } else {
      active[id] = true;
      if (n.a >= 0) self(self, n.a);
      if (n.b >= 0) self(self, n.b);
      steps.push_back({Step::compute, id});
      active[id] = false;
    }
    done[id] = true;
    pending.insert(pending.end(), stores_of[id].begin(), stores_of[id].end());
    flush();
    if (eager != Eager::none) {
      // A value whose remaining users can all go out now dies here.
      auto ready = [&](int w) {
        // The zero node is never marked done, so it is accepted as an operand explicitly.
        const Node &x = nodes[w];
        return (x.a < 0 || done[x.a] || nodes[x.a].op == Op::zero) &&
               (x.b < 0 || done[x.b] || nodes[x.b].op == Op::zero);
      };
      // the last pass of a vector step: times i and what it feeds
      auto last_pass = [&](int w) {
        const Node &x = nodes[w];
        return x.op == Op::times_i ||
               ((x.op == Op::add || x.op == Op::sub) &&
                (nodes[x.a].op == Op::times_i || nodes[x.b].op == Op::times_i));
      };
      // twiddle products of computed values (square steps) wait for their use
      auto twiddles_result = [&](int w) {
        const Node &x = nodes[w];
        return (x.op == Op::twmul || x.op == Op::twmul_conj) && nodes[x.a].op != Op::load;
      };
      // All or nothing: one user that cannot go out yet keeps v alive anyway, so none of the
      // others is hurried.
      auto release = [&](int v) {
        if (v < 0 || nodes[v].op == Op::zero) return;
        std::vector<int> rest;
        for (int w : users[v])
          if (!done[w]) {
            if (!ready(w) || twiddles_result(w) || (eager == Eager::last_pass && !last_pass(w)))
              return;
            if (!active[w]) rest.push_back(w);
          }
        for (int w : rest) self(self, w);
      };
      release(id);
      // Finishing id also removes one waiting user from each of its operands, which may now be
      // able to die.
      release(n.a);
      release(n.b);
    }
    // A sum of products over the same factors (the other part of the same
    // complex product) goes out at once, so the factors die here rather
    // than at some later use.
    if (!on_demand[id] || !combined_products(id)) return;
    const std::set<int> mine = factors(id);
    for (int factor : mine)
      for (int u : users[factor])
        if (on_demand[u] && !done[u] && nodes[u].op == Op::mul)
          for (int q : users[u])
            if (on_demand[q] && !done[q] && combined_products(q) && factors(q) == mine)
              self(self, q);
  };
  for (std::size_t i = 0; i < count; ++i)
    if (live[i] && !on_demand[i]) emit(emit, int(i));
  // Picks up on-demand values that are stored directly and that no computed node has asked for.
  for (const Store &st : d.stores()) emit(emit, st.node);
  // Needed when nothing was emitted at all, for example when every output is the constant zero.
  flush();
  if (loads_left != 0 || stored != int(d.stores().size()))
    throw std::logic_error("the schedule lost a load or a store");
  return steps;
}

Eager eagerness(bool vector, bool twiddles) {
  if (!vector) return Eager::none;
  return twiddles ? Eager::all : Eager::last_pass;
}

}  // namespace gen
