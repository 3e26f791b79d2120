// In-place transposition of a row-major n x m matrix whose elements are
// groups of N consecutive reals: a recursive blocked square transpose, a
// transpose through one block row of buffer when the sides share a large
// common divisor, and cycle following with a table of visited positions
// when they do not.  Scratch memory is the caller's.
#ifndef VREK_KERNEL_TRANSPOSE_H
#define VREK_KERNEL_TRANSPOSE_H

#include "kernel/precision.h"

namespace X(core) {

// Transposes the (n d) x (m d) matrix at A; buffer holds n * m * d * N reals.
void transpose_gcd(real *A, int n, int m, int d, int N, real *buffer);

// Transposes the n x m matrix at A by following the cycles of the
// permutation; move is a table of move_size bytes (any size, 0 allowed)
// and buffer holds 2 N reals.  A side of length 1 needs no change.
void transpose_cycles(real *A, int n, int m, int N, char *move, int move_size, real *buffer);

// Transposes the n x n block at A whose rows are s elements apart.
void transpose_rec_square(real *A, int n, int s, int N);

// Swaps the element at N (r s + c) of I with the one at N (c s + r) of O
// for r < rows, c < cols.
void transpose_rec_swap(real *I, real *O, int rows, int cols, int s, int N);

// Copies the element at N (r is + c) of I to N (c os + r) of O for
// r < rows, c < cols.
void transpose_rec_copy(const real *I, real *O, int rows, int cols, int is, int os, int N);

}  // namespace X(core)

#endif
