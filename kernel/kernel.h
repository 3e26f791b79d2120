// The records every part of the library is built on: problems, plans and
// solvers as abstract classes whose virtual functions are their operations,
// the owning handles through which they travel, the library allocator and
// assertion, operation counts, and small integer helpers.  Tensors, the
// planner, printers and scanners, MD5, the tables and the codelet contract
// have headers of their own beside this one.
#ifndef VREK_KERNEL_KERNEL_H
#define VREK_KERNEL_KERNEL_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "kernel/precision.h"

namespace VREK_NS {

struct md5;
struct printer;
struct scanner;
struct planner;
struct solver;
struct tensor;

// ---------------------------------------------------------------- assertions

// Flushes standard output, prints "vrek: FILE:LINE: assertion failed: TEXT"
// on standard error and exits with status 1.
[[noreturn]] void assertion_failed(const char *text, int line, const char *file);

// The module path of a source file as the assertion prints it: the build
// passes paths relative to the source tree, and the extension is dropped
// ("kernel/planner.cpp" prints as "kernel/planner").
const char *assertion_module(const char *file);

// Broken invariants end the process in every build type.
#define VREK_ASSERT(ex) \
  ((ex) ? (void)0 : VREK_NS::assertion_failed(#ex, __LINE__, VREK_NS::assertion_module(__FILE__)))

// -------------------------------------------------------------------- memory

// The library allocator: 0 bytes is taken as 1, blocks are 16-byte aligned
// in the vector builds, and failure is the assertion "p" of kernel/alloc.
void *kernel_malloc(std::size_t n);
void kernel_free(void *p);

template <typename T>
T *kernel_new_array(std::size_t n) {
  return static_cast<T *>(kernel_malloc(n * sizeof(T)));
}

// Owns a block of the library allocator.
struct kernel_free_deleter {
  void operator()(void *p) const { kernel_free(p); }
};
template <typename T>
using kernel_array = std::unique_ptr<T[], kernel_free_deleter>;

// Records allocated with new take their memory from the library allocator.
struct kernel_object {
  static void *operator new(std::size_t n) { return kernel_malloc(n); }
  static void operator delete(void *p) { kernel_free(p); }
};

// ------------------------------------------------------------------ integers

inline int imax(int a, int b) { return a > b ? a : b; }
inline int imin(int a, int b) { return a < b ? a : b; }
inline int iabs(int a) { return a < 0 ? -a : a; }
// Whether a length, stride or offset computed in 64 bits fits an int.
inline bool fits_int(std::int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// p moved k reals on, taken through integers: while only planning, p may be
// a placeholder that addresses no array (null, or a fixed distance from
// null) and is never dereferenced.  Misalignment marks stay.
inline real *ptr_add_reals(real *p, std::ptrdiff_t k) {
  return reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(p) +
                                  static_cast<std::uintptr_t>(k) * sizeof(real));
}

// Difference b - a of two array pointers in reals, taken through integers:
// the pointers may address different blocks and may carry misalignment
// marks.  Rounds toward zero.
inline std::ptrdiff_t ptr_diff_reals(const real *b, const real *a) {
  return (static_cast<std::ptrdiff_t>(reinterpret_cast<std::intptr_t>(b)) -
          static_cast<std::ptrdiff_t>(reinterpret_cast<std::intptr_t>(a))) /
         static_cast<std::ptrdiff_t>(sizeof(real));
}

// --------------------------------------------------------- operation counts

struct op_counts {
  double add = 0.0;
  double mul = 0.0;
  double fma = 0.0;
  double other = 0.0;
};

void op_counts_zero(op_counts *dst);
void op_counts_other(double n, op_counts *dst);
void op_counts_add(const op_counts *a, const op_counts *b, op_counts *dst);
void op_counts_add_to(const op_counts *a, op_counts *dst);
void op_counts_madd(int m, const op_counts *a, const op_counts *b, op_counts *dst);
void op_counts_madd_to(int m, const op_counts *a, op_counts *dst);
// The cost of a plan from its counts: add + mul + 2 fma + other.
double op_counts_estimate(const op_counts *o);

// ------------------------------------------------------------------ problems

enum class problem_kind { dft, rdft, rdft2, other };

// A transform description.  Its operations: hash (feed the MD5 signature),
// zero (clear the input), print, and destruction (the destructor, reached
// through problem_destroy, which accepts null).
struct problem : kernel_object {
  explicit problem(problem_kind k) : kind(k) {}
  problem(const problem &) = delete;
  problem &operator=(const problem &) = delete;
  virtual ~problem() = default;

  virtual void hash(md5 *m) const = 0;
  virtual void zero() const = 0;
  virtual void print(printer *p) const = 0;

  const problem_kind kind;
};

void problem_destroy(problem *p);

// --------------------------------------------------------------------- plans

// An executable step.  Its operations: solve (the kind's solve, which
// clears the pointer marks and calls apply), awake (counted here, the work
// in do_awake), print, and destruction (the destructor frees children and
// private memory; plan_destroy puts an awake plan to sleep first).
struct plan : kernel_object {
  plan() = default;
  plan(const plan &) = delete;
  plan &operator=(const plan &) = delete;
  // Releases the reference on the solver that made the plan.
  virtual ~plan();

  virtual void solve(const problem *p) = 0;
  // Counted wake (flag != 0) and sleep (flag == 0): only the first wake and
  // the last sleep reach do_awake.
  void awake(int flag);
  virtual void print(printer *p) const = 0;

  int awake_count = 0;
  op_counts ops;
  double cost = 0.0;
  // The solver that made the plan.  Plans point into their solver (its name,
  // its codelet's descriptor), and the planner that owns the solver may be
  // destroyed while public plans live on, so the plan holds a reference.
  solver *maker = nullptr;

 protected:
  // Acquire (flag != 0) or release (flag == 0) the plan's shared tables and
  // wake or sleep its children.
  virtual void do_awake(int flag) { (void)flag; }

 private:
  friend void plan_destroy(plan *p);
};

// p->awake(flag).
void plan_awake(plan *p, int flag);
// Accepts null; an awake plan is put to sleep once before it is destroyed.
void plan_destroy(plan *p);

// Owning handles: a record is destroyed with its own destroy function when
// its handle goes, so a failure path is an early return.
struct plan_deleter {
  void operator()(plan *p) const { plan_destroy(p); }
};
struct problem_deleter {
  void operator()(problem *p) const { problem_destroy(p); }
};
template <typename P = plan>
using plan_handle = std::unique_ptr<P, plan_deleter>;
using plan_ptr = plan_handle<plan>;
using problem_ptr = std::unique_ptr<problem, problem_deleter>;

// The handle's plan as a plan of kind P (the kinds' children are plans of
// their own kind); the handle is emptied.
template <typename P>
plan_handle<P> plan_cast(plan_ptr p) {
  // The one place a plan changes handles: the deleter stays plan_destroy.
  return plan_handle<P>(static_cast<P *>(p.release()));
}

// A new plan record of type P, owned from the start.
template <typename P, typename... A>
plan_handle<P> plan_create(A &&...args) {
  return plan_handle<P>(new P(static_cast<A &&>(args)...));
}

// ------------------------------------------------------------------- solvers

struct solver : kernel_object {
  solver() = default;
  solver(const solver &) = delete;
  solver &operator=(const solver &) = delete;
  virtual ~solver() = default;

  // A new plan for the problem, or null when the solver does not apply.
  virtual plan_ptr make_plan(const problem *p, planner *plnr) const = 0;

  int refcnt = 0;
};

// Solvers are created with count 0; every registration takes a reference
// and the last solver_destroy frees the record.
void solver_use(solver *s);
void solver_destroy(solver *s);
// Records s as the maker of a plan it just returned and takes a reference,
// unless the plan already has a maker (a solver handing on a child's plan).
// Accepts a null plan.
void plan_made_by(plan *p, const solver *s);
// Registers the solver with the planner under its current registration
// name and id.
void solver_register(planner *plnr, solver *s);

struct solver_table_entry {
  void (*reg)(planner *plnr);
  const char *reg_nam;
};
using solver_table = solver_table_entry[];

// A table row: the registration function and its name as wisdom stores it.
#define VREK_SOLVER_TABLE_ENTRY(f) \
  { f, VREK_STRINGIFY(f) }
#define VREK_SOLVER_TABLE_END \
  { nullptr, nullptr }

// Runs every registration function of the table, up to the row with a null
// name, with the planner's current name set to the row's and its id to 0;
// the current name is null afterwards.
void solver_table_exec(const solver_table_entry *tbl, planner *plnr);

}  // namespace VREK_NS

#endif
