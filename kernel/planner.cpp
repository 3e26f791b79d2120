// The planner: registry, signatures, memo table and search.  The memo never
// holds plans or problems, only the registry index of the winning solver:
// a hit re-runs that solver on the real problem, so a stale or colliding
// entry can cost plan quality but never correctness.
#include "kernel/planner.h"

#include <cstring>
#include <utility>

#include "kernel/timer.h"

namespace VREK_NS {
namespace {

inline bool subset(unsigned a, unsigned b) { return (a & b) == a; }

inline bool same_sig(const memo_entry &e, const problem_signature &sig) {
  return e.s[0] == sig.s[0] && e.s[1] == sig.s[1] && e.s[2] == sig.s[2] && e.s[3] == sig.s[3];
}

// Double hashing: start at s[0] mod size, step s[1] mod (size - 1) plus one.
// The size is prime, so the sequence visits every slot.
struct probe {
  uint32_t h, d, size;
  probe(const uint32_t *s, uint32_t size_) : h(s[0] % size_), d(s[1] % (size_ - 1)), size(size_) {}
  void next() {
    h = h + d + 1;
    if (h >= size) h -= size;
  }
};

// The first slot without VALID along the signature's probe sequence.
memo_entry *free_slot(memo_entry *tbl, uint32_t size, const uint32_t *s) {
  probe pr(s, size);
  for (uint32_t n = 0;; ++n, pr.next()) {
    VREK_ASSERT(n < size);  // at least one slot is always free
    if (!(tbl[pr.h].flags & VALID)) return &tbl[pr.h];
  }
}

void rebuild(planner *plnr, unsigned nsiz) {
  memo_entry *ntbl = kernel_new_array<memo_entry>(nsiz);
  std::memset(ntbl, 0, nsiz * sizeof(memo_entry));
  // Re-inserted in old slot order.
  for (unsigned i = 0; i < plnr->memo_size; ++i) {
    const memo_entry &e = plnr->memo[i];
    if (e.flags & VALID) *free_slot(ntbl, nsiz, e.s) = e;
  }
  kernel_free(plnr->memo);
  plnr->memo = ntbl;
  plnr->memo_size = nsiz;
}

unsigned rehash_size(unsigned count) {
  unsigned k = count + count / 8 + 1;
  return static_cast<unsigned>(next_prime(static_cast<int>(k + k / 8 + 1)));
}

// Saves the problem flags, the thread count and the planner flags, and
// restores them when it goes: a solver may change all three for the
// children it plans.
class planner_state_guard {
 public:
  explicit planner_state_guard(planner *p)
      : plnr_(p),
        problem_flags_(p->problem_flags),
        nthr_(p->nthr),
        planner_flags_(p->planner_flags) {}
  ~planner_state_guard() {
    plnr_->problem_flags = problem_flags_;
    plnr_->nthr = nthr_;
    plnr_->planner_flags = planner_flags_;
  }
  planner_state_guard(const planner_state_guard &) = delete;
  planner_state_guard &operator=(const planner_state_guard &) = delete;

 private:
  planner *plnr_;
  uint32_t problem_flags_;
  int nthr_;
  uint16_t planner_flags_;
};

// The solver's plan for the problem under the planner flags given; the
// planner's state is as before afterwards.
plan_ptr invoke_solver(planner *plnr, const problem *p, const solver *s, unsigned flags) {
  planner_state_guard state(plnr);
  plnr->planner_flags = static_cast<uint16_t>(flags);
  plan_ptr pln = s->make_plan(p, plnr);
  plan_made_by(pln.get(), s);
  return pln;
}

// Every solver in registration order, in a pruned first pass when
// PRUNED_FIRST_PASS asks for one and in an unpruned pass when that found
// nothing.  The first candidate is costed only when a second one arrives;
// ties keep the earlier.
plan_ptr search(planner *plnr, const problem *p, int *winner) {
  *winner = -1;
  const unsigned flags = plnr->planner_flags;
  if (flags & LOOKUP_ONLY) return nullptr;

  plan_ptr best;
  bool best_costed = false;
  for (int pass = 0; pass < 2; ++pass) {
    unsigned pass_flags;
    if (pass == 0) {
      if (!(flags & PRUNED_FIRST_PASS)) continue;
      pass_flags = flags | PRUNE_POOR;
    } else {
      // A search nested inside a pruned pass stays pruned.
      if (best || (flags & PRUNE_POOR)) break;
      pass_flags = flags;
    }
    for (unsigned i = 0; i < plnr->nsolvers; ++i) {
      plan_ptr pln = invoke_solver(plnr, p, plnr->registry[i].slv, pass_flags);
      if (!pln) continue;
      if (!best) {
        best = std::move(pln);
        *winner = static_cast<int>(i);
        continue;
      }
      if (!best_costed) {
        planner_evaluate_plan(plnr, best.get(), p);
        if (plnr->hook) plnr->hook(best.get(), p, 0);
        best_costed = true;
      }
      planner_evaluate_plan(plnr, pln.get(), p);
      if (plnr->hook) plnr->hook(pln.get(), p, 0);
      // The loser goes with its handle; a tie keeps the earlier.
      if (!(pln->cost >= best->cost)) {
        best = std::move(pln);
        *winner = static_cast<int>(i);
      }
    }
  }
  return best;
}

// Restores the nesting count on every way out of make_plan.
struct depth_guard {
  planner *plnr;
  explicit depth_guard(planner *p) : plnr(p) { ++plnr->depth; }
  ~depth_guard() { --plnr->depth; }
};

}  // namespace

// ------------------------------------------------------------------ helpers

uint32_t string_hash(const char *s) {
  uint32_t h = 0xDEADBEEFu;
  do {
    h = 17u * h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*s)));
  } while (*s++);
  return h;
}

int next_prime(int n) {
  if (n <= 2) return 2;
  for (;; ++n) {
    bool prime = true;
    for (int d = 2; d <= n / d; ++d)
      if (n % d == 0) {
        prime = false;
        break;
      }
    if (prime) return n;
  }
}

problem_signature planner_signature(const planner *plnr, const problem *p) {
  md5 m;
  md5_begin(&m);
  md5_int(&m, static_cast<int>(sizeof(real)));
  md5_unsigned(&m, plnr->problem_flags);
  md5_int(&m, plnr->nthr);
  p->hash(&m);
  md5_end(&m);
  problem_signature sig;
  for (int i = 0; i < 4; ++i) sig.s[i] = m.s[i];
  return sig;
}

// --------------------------------------------------------------------- memo

memo_entry *planner_lookup(planner *plnr, const problem_signature &sig, unsigned flags) {
  const unsigned f = flags & MEMO_FLAG_MASK;
  probe pr(sig.s, plnr->memo_size);
  for (unsigned n = 0;; ++n, pr.next()) {
    VREK_ASSERT(n < plnr->memo_size);
    memo_entry &e = plnr->memo[pr.h];
    if (!(e.flags & VALID)) return nullptr;
    if (same_sig(e, sig)) {
      const unsigned ef = e.flags & MEMO_FLAG_MASK;
      if (subset(ef, flags) || subset(f, ef)) return &e;
    }
  }
}

void planner_grow(planner *plnr) {
  unsigned k = plnr->memo_count + plnr->memo_count / 8 + 1;
  if (plnr->memo_size > k) return;
  rebuild(plnr, rehash_size(plnr->memo_count));
}

void planner_rehash(planner *plnr) { rebuild(plnr, rehash_size(plnr->memo_count)); }

void planner_insert(planner *plnr, const problem_signature &sig, unsigned flags, int slvndx) {
  memo_entry *e = planner_lookup(plnr, sig, flags);
  if (e) {
    if (subset(flags & MEMO_FLAG_MASK, e->flags & MEMO_FLAG_MASK)) {
      // Found under no more restrictions than the entry: replaces it.
      unsigned nflags = flags;
      if (e->slvndx == slvndx) nflags |= e->flags & KEEP;
      e->flags = static_cast<uint16_t>(nflags | VALID);
      e->slvndx = static_cast<int16_t>(slvndx);
    } else if (e->slvndx == slvndx) {
      // The entry answers more lookups already; it only takes the mark.
      e->flags = static_cast<uint16_t>(e->flags | (flags & KEEP));
    }
    return;
  }
  ++plnr->memo_count;
  planner_grow(plnr);
  memo_entry *slot = free_slot(plnr->memo, plnr->memo_size, sig.s);
  for (int i = 0; i < 4; ++i) slot->s[i] = sig.s[i];
  slot->flags = static_cast<uint16_t>(flags | VALID);
  slot->slvndx = static_cast<int16_t>(slvndx);
}

void planner_keep_pass(planner *plnr) {
  const unsigned size = plnr->memo_size;
  for (unsigned a = 0; a < size; ++a) {
    memo_entry &A = plnr->memo[a];
    if (!(A.flags & VALID)) continue;
    probe pr(A.s, size);
    pr.h = a;
    pr.next();
    for (unsigned n = 0; plnr->memo[pr.h].flags & VALID; ++n, pr.next()) {
      VREK_ASSERT(n < size);
      memo_entry &B = plnr->memo[pr.h];
      if (std::memcmp(A.s, B.s, sizeof A.s) == 0 &&
          subset(A.flags & MEMO_FLAG_MASK, B.flags & MEMO_FLAG_MASK)) {
        if (A.slvndx == B.slvndx) A.flags = static_cast<uint16_t>(A.flags | (B.flags & KEEP));
        B.flags = static_cast<uint16_t>(B.flags & ~KEEP);
      }
    }
  }
}

void planner_forget(planner *plnr, int how) {
  if (how != 1) planner_keep_pass(plnr);
  for (unsigned i = 0; i < plnr->memo_size; ++i) {
    memo_entry &e = plnr->memo[i];
    if ((e.flags & VALID) && (how == 1 || (how == 0 && !(e.flags & KEEP)))) {
      e.flags = static_cast<uint16_t>(e.flags & ~VALID);
      --plnr->memo_count;
    }
  }
  planner_rehash(plnr);
}

// ------------------------------------------------------------------ costing

void planner_evaluate_plan(planner *plnr, plan *pln, const problem *p) {
  const unsigned flags = plnr->planner_flags;
  if ((flags & TRUST_COST) && pln->cost != 0.0) return;
  if (flags & ESTIMATE) {
    pln->cost = op_counts_estimate(&pln->ops);
  } else {
    double t = plan_measure_time(pln, p);
    pln->cost = t < 0.0 ? op_counts_estimate(&pln->ops) : t;
  }
}

// ---------------------------------------------------------------- interface

planner::planner() { planner_grow(this); }

planner::~planner() {
  kernel_free(memo);
  for (unsigned i = 0; i < nsolvers; ++i) solver_destroy(registry[i].slv);
  kernel_free(registry);
}

void planner::register_solver(solver *s) { planner_register_solver(this, s); }
plan_ptr planner::make_plan(const problem *p) { return planner_make_plan(this, p); }
void planner::forget(int how) { planner_forget(this, how); }
void planner::export_wisdom(printer *prt) { planner_export_wisdom(this, prt); }
int planner::import_wisdom(scanner *sc) { return planner_import_wisdom(this, sc); }

planner *planner_create() { return new planner(); }

void planner_destroy(planner *plnr) { delete plnr; }

void planner_register_solver(planner *plnr, solver *s) {
  if (!s) return;
  // Registry indexes are stored in 16 bits, and every solver is known by
  // the name of the table row that registers it.
  VREK_ASSERT(plnr->nsolvers < 32767);
  VREK_ASSERT(plnr->cur_reg_nam);
  solver_use(s);
  if (plnr->nsolvers == plnr->capacity) {
    unsigned ncap = plnr->capacity + plnr->capacity / 4 + 1;
    solver_registration *nreg = kernel_new_array<solver_registration>(ncap);
    for (unsigned i = 0; i < plnr->nsolvers; ++i) nreg[i] = plnr->registry[i];
    kernel_free(plnr->registry);
    plnr->registry = nreg;
    plnr->capacity = ncap;
  }
  plnr->registry[plnr->nsolvers++] = {s, plnr->cur_reg_nam, string_hash(plnr->cur_reg_nam),
                                      plnr->cur_reg_id};
  ++plnr->cur_reg_id;
}

plan_ptr planner_make_plan(planner *plnr, const problem *p) {
  // Far deeper than any solver nests: only a cycle of remembered outcomes
  // gets here.  Failing without a record makes the level above search.
  if (plnr->depth >= planner_max_depth) return nullptr;
  depth_guard guard(plnr);

  if (!(plnr->planner_flags & PRUNED_FIRST_PASS))
    plnr->planner_flags = static_cast<uint16_t>(plnr->planner_flags & ~PRUNE_POOR);
  const unsigned flags = plnr->planner_flags;
  const problem_signature sig = planner_signature(plnr, p);

  plan_ptr pln;
  int slvndx = -1;
  if (const memo_entry *e = planner_lookup(plnr, sig, flags)) {
    const unsigned eflags = e->flags & MEMO_FLAG_MASK;
    if (subset(eflags, flags)) {
      if (e->slvndx < 0) return nullptr;
      // Re-run the remembered solver under the flags it won with.
      slvndx = e->slvndx;
      VREK_ASSERT(static_cast<unsigned>(slvndx) < plnr->nsolvers);
      pln =
          invoke_solver(plnr, p, plnr->registry[slvndx].slv, eflags | LOOKUP_ONLY | (flags & KEEP));
    }
  }
  if (!pln) pln = search(plnr, p, &slvndx);

  if (pln)
    planner_insert(plnr, sig, plnr->planner_flags & ~(PRUNE_POOR | LOOKUP_ONLY) & 0xffffu, slvndx);
  else
    planner_insert(plnr, sig, plnr->planner_flags, -1);

  if (pln && plnr->hook) plnr->hook(pln.get(), p, 1);
  return pln;
}

plan_ptr planner_make_plan_consuming(planner *plnr, problem_ptr p) {
  return plnr->make_plan(p.get());
}

}  // namespace VREK_NS
