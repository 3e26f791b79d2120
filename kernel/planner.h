// The planner: the registry of solvers, the search for the cheapest plan and
// the memo of outcomes keyed by MD5 signatures of problems.  The memo is an
// open-addressed table of prime size probed by double hashing; entries found
// under different planner flags share a signature and are told apart by
// subset matching of their flag words.
#ifndef VREK_KERNEL_PLANNER_H
#define VREK_KERNEL_PLANNER_H

#include <cstdint>

#include "kernel/kernel.h"
#include "kernel/md5.h"

namespace VREK_NS {

// ------------------------------------------------------------------- flags

// Problem flags (32-bit word, part of every signature).
constexpr uint32_t DESTROY_INPUT = 0x1;    // plans may overwrite their input
constexpr uint32_t NO_SIMD = 0x2;          // vector codelets refuse
constexpr uint32_t CONSERVE_MEMORY = 0x4;  // buffered solvers keep to their limit
constexpr uint32_t NO_DHT_R2HC = 0x8;      // set by dht-r2hc for its child

// Planner flags (16-bit word, not part of the signature).
constexpr unsigned TRUST_COST = 0x0001;
constexpr unsigned NO_DFT_VIA_R2HC = 0x0002;
constexpr unsigned PRUNE_UNTHREADED = 0x0004;
constexpr unsigned NO_BUFFERING = 0x0008;
constexpr unsigned PRUNED_FIRST_PASS = 0x0010;
constexpr unsigned INDIRECT_IN_PLACE_ONLY = 0x0020;
constexpr unsigned NO_LARGE_GENERIC = 0x0040;
constexpr unsigned FIRST_SPLIT_ONLY = 0x0080;
constexpr unsigned FIRST_VECTOR_DIM_ONLY = 0x0100;
constexpr unsigned CT_NO_VECTOR_LOOP = 0x0200;
constexpr unsigned PRUNE_POOR = 0x0400;
constexpr unsigned LOOKUP_ONLY = 0x0800;
constexpr unsigned ESTIMATE = 0x1000;
constexpr unsigned KEEP = 0x4000;
constexpr unsigned VALID = 0x8000;  // memo slot in use (memo entries only)

// The planner flags a memo entry is matched on.
constexpr unsigned MEMO_FLAG_MASK = 0x1fff;

// ------------------------------------------------------------------ records

// The four words of the MD5 digest of a problem, read little-endian.
struct problem_signature {
  uint32_t s[4];
};

// Called with optimal 0 for every candidate the search costs and with
// optimal 1 for the plan make_plan returns.
using planner_hook = void (*)(plan *pln, const problem *p, int optimal);

struct solver_registration {
  solver *slv;
  const char *reg_nam;  // not copied: registration names are constants
  uint32_t nam_hash;    // string_hash(reg_nam)
  int reg_id;
};

struct memo_entry {
  uint32_t s[4];   // signature
  uint16_t flags;  // planner flags (low 13 bits), KEEP, VALID
  int16_t slvndx;  // registry index of the winner, -1 when none applies
};

// The planner.  Its operations: register_solver, make_plan, forget,
// export_wisdom, import_wisdom; each is the planner_ function of its name.
struct planner : kernel_object {
  planner();
  planner(const planner &) = delete;
  planner &operator=(const planner &) = delete;
  virtual ~planner();

  virtual void register_solver(solver *s);
  virtual plan_ptr make_plan(const problem *p);
  virtual void forget(int how);
  virtual void export_wisdom(printer *prt);
  virtual int import_wisdom(scanner *sc);

  planner_hook hook = nullptr;
  solver_registration *registry = nullptr;
  unsigned nsolvers = 0;
  unsigned capacity = 0;
  const char *cur_reg_nam = nullptr;  // set by solver_table_exec
  int cur_reg_id = 0;
  memo_entry *memo = nullptr;
  unsigned memo_size = 0;   // always a prime
  unsigned memo_count = 0;  // VALID slots
  int nthr = 1;
  uint32_t problem_flags = 0;
  uint16_t planner_flags = 0;
  // Nesting of make_plan calls; bounds the re-runs of remembered solvers
  // that corrupt wisdom could chain into a cycle.
  int depth = 0;
};

// ---------------------------------------------------------------- interface

planner *planner_create();
// Frees the memo and drops the registry's reference to every solver; the
// hook is not called.
void planner_destroy(planner *plnr);

void planner_register_solver(planner *plnr, solver *s);
// The cheapest plan for the problem, or null when no solver applies.
plan_ptr planner_make_plan(planner *plnr, const problem *p);
// make_plan of a problem handed over, which goes whatever the outcome: the
// way solvers plan the problems they create.
plan_ptr planner_make_plan_consuming(planner *plnr, problem_ptr p);
// how = 1 drops every entry; how = 0 runs the keep pass and drops the
// entries not marked KEEP.
void planner_forget(planner *plnr, int how);
void planner_export_wisdom(planner *plnr, printer *prt);
// 1 when every record was read and merged; 0 leaves the memo as it was.
int planner_import_wisdom(planner *plnr, scanner *sc);

// Deeper make_plan calls than this return no plan and record nothing.
constexpr int planner_max_depth = 1000;

// --------------------------------------------------------------- internals
// (the memo's rules, open for wisdom and the tests)

problem_signature planner_signature(const planner *plnr, const problem *p);

// The memo slot matching (sig, flags), or null: equal signature and one flag
// word a subset of the other in the bits of MEMO_FLAG_MASK.
memo_entry *planner_lookup(planner *plnr, const problem_signature &sig, unsigned flags);
void planner_insert(planner *plnr, const problem_signature &sig, unsigned flags, int slvndx);
// Grows the table when the count has reached its load limit.
void planner_grow(planner *plnr);
// Rebuilds the table at the size the count asks for.
void planner_rehash(planner *plnr);
// Of two entries of one signature, the one found under fewer restrictions
// takes over the KEEP mark.
void planner_keep_pass(planner *plnr);

// The cost the search compares: kept under TRUST_COST when non-zero, the
// estimate under ESTIMATE, otherwise the measured time (the estimate when
// timing fails).  Stored in the plan's cost.
void planner_evaluate_plan(planner *plnr, plan *pln, const problem *p);

// ------------------------------------------------------------------ helpers

// 17 h + b over the bytes (signed) and the NUL, from 0xDEADBEEF.
uint32_t string_hash(const char *s);
// The smallest prime >= n (2 for every n <= 2).
int next_prime(int n);

}  // namespace VREK_NS

#endif
