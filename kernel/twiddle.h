// Twiddle programs and the process-wide cache of twiddle tables.  A program
// is a short list of steps saying which cosines and sines a codelet or solver
// needs per column; tables built from programs are shared by every plan of
// the same size, radix and program, with reference counts, and live while
// some plan holding them is awake.
#ifndef VREK_KERNEL_TWIDDLE_H
#define VREK_KERNEL_TWIDDLE_H

#include <cstdint>

#include "kernel/precision.h"

namespace VREK_NS {

// Step operations.  j is the column index, (n, r) the table's key.
enum : std::uint8_t {
  twop_cos = 0,         // 1 real:  cos2pi(i * (j + v), n)
  twop_sin = 1,         // 1 real:  sin2pi(i * (j + v), n)
  twop_zero = 2,        // 1 real:  0.0
  twop_next = 3,        // ends the column; the next column is j + v
  twop_all_powers = 4,  // 2r - 2:  cos2pi(k (j + v), n), sin2pi(k (j + v), n), k = 1 .. r - 1
  twop_block_conj = 5,  // 2r:      cos2pi(k, n), -sin2pi(k, n), k = r j .. r j + r - 1
};

struct twiddle_step {
  std::uint8_t op;  ///< one of the twop_ values
  std::uint8_t v;   ///< offset added to the column index; the column step for twop_next
  std::int16_t i;   ///< multiplier of twop_cos and twop_sin
};
static_assert(sizeof(twiddle_step) == 4, "a twiddle step is 4 bytes");

// A program is an array of steps ended by exactly one twop_next (v >= 1).
using twiddle_program = const twiddle_step *;

// The value functions of ops twop_cos, twop_sin and twop_zero, in op order.
extern double (*const twiddle_value_functions[3])(int, int);

// One cache record (an entry of kernel/shared_table.h).  Column c
// (j = c * v) of W holds the reals
// c * L .. c * L + L - 1, L = twiddle_length(r, program), in step order.
struct twiddle_table {
  real *W;                  ///< the table, from the kernel allocator
  int n;                    ///< size
  int r;                    ///< radix
  int m;                    ///< number of columns it was built for
  int refcount;             ///< holders
  twiddle_program program;  ///< the program it was built from (not owned)
  twiddle_table *next;      ///< next record of the cache, older
};

// Reals per column of a program.
int twiddle_length(int r, twiddle_program program);

// Whether a cached record serves a request: equal n and r, at least m
// columns, and the same program pointer or equal steps (op, v and i) up to
// and including the first twop_next.
int twiddle_table_match(const twiddle_table *rec, twiddle_program program, int n, int r, int m);

// Makes *holder refer to a table for the key; a holder that already refers
// to one is left alone.  The newest matching record wins.
void twiddle_acquire(twiddle_table **holder, twiddle_program program, int n, int r, int m);
// Drops the holder's reference (freeing the table at the last one) and sets
// the holder to null; a null holder is left alone.
void twiddle_release(twiddle_table **holder);
// What awake operations call: acquire for flag != 0, release for flag 0.
void twiddle_awake(int flag, twiddle_table **holder, twiddle_program program, int n, int r, int m);

// The newest record of the cache, or null when it is empty.
const twiddle_table *twiddle_cache_head();

}  // namespace VREK_NS

#endif
