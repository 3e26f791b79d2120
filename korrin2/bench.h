// The benchmark harness's own records and utilities: parsed problems and
// their tensors, the array allocator, the assertion, the random generator,
// the floating-point modes and the output routine.  The harness knows
// nothing of the library beyond its real type; it reaches the library only
// through the product hooks (korrin2/hooks.h).
#ifndef VREK_KORRIN2_BENCH_H
#define VREK_KORRIN2_BENCH_H

#include <climits>
#include <cstddef>

#include "kernel/precision.h"

// The harness's namespace in this build (vrek_bench or vrekf_bench), apart
// from the library's: the two precisions never share a definition.
#define VREK_BENCH_NS VREK_X(bench)

namespace VREK_BENCH_NS {

using bench_real = VREK_NS::real;

// ---------------------------------------------------------------- assertions

// Flushes standard output, prints "bench: FILE:LINE: assertion failed: TEXT"
// on standard error and exits with status 1.
[[noreturn]] void bench_assertion_failed(const char *text, int line, const char *file);

// The module of a source path as assertions print it ("korrin2/problem.cpp"
// prints as "korrin2/problem").
const char *bench_module(const char *file);

// On in every build.  The text is the condition as written.
#define VREK_BENCH_ASSERT(ex)                                  \
  ((ex) ? (void)0                                              \
        : VREK_BENCH_NS::bench_assertion_failed(#ex, __LINE__, \
                                                VREK_BENCH_NS::bench_module(__FILE__)))

// The same with the text given, where the condition as written would print
// a helper's name instead of what it checks.
#define VREK_BENCH_ASSERT_TEXT(ex, text)                        \
  ((ex) ? (void)0                                               \
        : VREK_BENCH_NS::bench_assertion_failed(text, __LINE__, \
                                                VREK_BENCH_NS::bench_module(__FILE__)))

// ------------------------------------------------------------------- memory

// 16-byte aligned in every build; 0 bytes is taken as 1.  A negative size or
// exhausted memory is the assertion "p" of korrin2/util.  Never null.
void *bench_malloc(std::ptrdiff_t size);
// size * count bytes, checked for overflow, under the same assertion.
void *bench_malloc_array(std::ptrdiff_t count, std::ptrdiff_t size);
void bench_free(void *p);  // null allowed
void bench_free_nonnull(void *p);

// ------------------------------------------------------------------- random

// The harness's generator: 15-bit values 0 .. BENCH_RAND_MAX from a linear
// congruential state, so that a seed gives the same data on every platform.
constexpr int BENCH_RAND_MAX = 32767;
int bench_rand();
void bench_srand(unsigned seed);
void random_seed_set(int seed);

// ------------------------------------------------------------------ tensors

// The infinite rank: a tensor that describes no elements; it has no dims.
constexpr int BENCH_RNK_MINFTY = INT_MAX;
inline bool bench_finite_rnk(int rnk) { return rnk != BENCH_RNK_MINFTY; }

// One dimension: length and strides, in elements of the array they apply
// to (complex elements of interleaved complex arrays, reals otherwise).
struct bench_tensor_dim {
  int n;
  int is;
  int os;
};

// rnk dimensions, outermost first; rank 0 and the infinite rank have null dims.
struct bench_tensor {
  int rnk;
  bench_tensor_dim *dims;
};

bench_tensor *bench_tensor_create(int rnk);
void bench_tensor_destroy(bench_tensor *t);  // null allowed
int bench_tensor_size(const bench_tensor *t);
int bench_tensor_is_unit_stride(const bench_tensor *t);
int bench_tensor_is_row_major(const bench_tensor *t);
int bench_tensor_is_real_row_major(const bench_tensor *t, int sign, int in_place);
bench_tensor *bench_tensor_append(const bench_tensor *a, const bench_tensor *b);
// Every index the tensor reaches lies in [lo, hi); spans that do not fit an
// int are a harness assertion.
void bench_tensor_in_bounds(const bench_tensor *t, int *lo, int *hi);
void bench_tensor_out_bounds(const bench_tensor *t, int *lo, int *hi);
bench_tensor *bench_tensor_copy(const bench_tensor *t);
bench_tensor *bench_tensor_copy_sub(const bench_tensor *t, int start_dim, int rnk);

// ----------------------------------------------------------------- problems

enum bench_problem_kind : int {
  PROBLEM_COMPLEX = 0,  // complex input and output
  PROBLEM_REAL = 1,     // real to complex (sign -1) or complex to real (+1)
  PROBLEM_R2R = 2,      // real to real, one kind per dimension
};

// Real-to-real kinds, numbered like the library's public kinds.
enum bench_r2r_kind : int {
  R2R_R2HC = 0,
  R2R_HC2R = 1,
  R2R_DHT = 2,
  R2R_REDFT00 = 3,
  R2R_REDFT01 = 4,
  R2R_REDFT10 = 5,
  R2R_REDFT11 = 6,
  R2R_RODFT00 = 7,
  R2R_RODFT01 = 8,
  R2R_RODFT10 = 9,
  R2R_RODFT11 = 10,
};

struct bench_problem {
  bench_problem_kind kind;
  int *r2r_kinds;       // one per dimension of sz, PROBLEM_R2R only
  bench_tensor *sz;     // transform dimensions
  bench_tensor *vecsz;  // vector dimensions; rank 0 without a vector part
  int sign;             // -1 forward, +1 backward
  int in_place;
  int destroy_input;
  int split;       // real and imaginary parts in separate arrays
  bench_real *in;  // logical pointers: element 0, inside the blocks
  bench_real *out;
  bench_real *in_block;  // allocated blocks, shared in place
  bench_real *out_block;
  int in_count;  // block sizes in elements of each side's type
  int out_count;
  char *text;
  // Imaginary parts of split sides.  Set by the allocation for split
  // problems and by the planner hook's conversions; null otherwise, and the
  // parts are then derived from the layout.
  bench_real *in_imag;
  bench_real *out_imag;
  double setup_time;
};

// One size list of a problem string, from *sp on; *sp is left after it.
// With want_kinds the real-to-real kinds are returned in a new array.
bench_tensor *bench_tensor_parse(const char **sp, bool want_kinds, int **kinds);

// The parsed problem; a text that does not parse ends the program with a
// harness assertion.
bench_problem *bench_problem_parse(const char *text);
void bench_problem_destroy(bench_problem *p);

// The element counts of sz and vecsz together.
int bench_problem_total_size(const bench_problem *p);

// Index bounds of sz followed by vecsz, per side.
void bench_problem_bounds(const bench_problem *p, int *ilo, int *ihi, int *olo, int *ohi);
void bench_problem_alloc(bench_problem *p);
void bench_problem_free(bench_problem *p);  // blocks and tensors, not the record
void bench_problem_zero(bench_problem *p);

// --------------------------------------------------------------- arrays

void real_array_fill(bench_real *a, int n, bench_real value);
void complex_array_fill(bench_real *a, int n, const bench_real *value);

// A joint walk over two tensors of the same shape: apply is called once per
// index tuple, last dimension fastest, with the element indices of both
// tensors' input and output strides.
struct dotens2_closure {
  virtual void apply(int indx0, int ondx0, int indx1, int ondx1) = 0;

 protected:
  ~dotens2_closure() = default;
};
void dotens2(const bench_tensor *sz0, const bench_tensor *sz1, dotens2_closure *k);

// ---------------------------------------------------------- floating point

// Sets flush-to-zero, and denormals-are-zero where the processor has it, in
// the calling thread's floating-point control word.  bench runs every
// measurement and check in these modes and never changes them.
void bench_set_flush_to_zero();

// The program defines one static object of this type in its main source,
// so that the modes are set before main runs.
struct flush_to_zero_at_startup {
  flush_to_zero_at_startup() { bench_set_flush_to_zero(); }
};

// ------------------------------------------------------------------ output

// All normal harness output goes through here, to standard output.
void bench_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

int power_of_two(int n);

// Harness-wide settings (owned by the main loop).
extern int verbose_level;

}  // namespace VREK_BENCH_NS

#endif
