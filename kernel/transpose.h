// In-place transposition of a row-major n x m matrix whose elements are
// groups of N consecutive reals: a recursive blocked square transpose, a
// transpose through one block row of buffer when the sides share a large
// common divisor, and cycle following with a table of visited positions
// when they do not.  Scratch memory is the caller's.
#ifndef VREK_KERNEL_TRANSPOSE_H
#define VREK_KERNEL_TRANSPOSE_H

#include "kernel/precision.h"

namespace VREK_NS {

struct tensor_dim;

// Tests on two loop dimensions a and b of an in-place problem with arrays
// ri, ii (all 1 or 0).  vl is the number of interleaved complex values per
// element and s the stride between them.
//
// The dimensions can be transposed in place: equal lengths with exchanged
// strides, or a contiguous matrix of tuples.
int transposable(const tensor_dim *a, const tensor_dim *b, int vl, int s, const real *ri,
                 const real *ii);
// The dimensions describe a contiguous matrix of elements of vl interleaved
// complex values (2 vl reals).
int transposable_tuple(const tensor_dim *a, const tensor_dim *b, int vl, int s, const real *ri,
                       const real *ii);
// A square problem that is small or not contiguous: swap elements in place.
bool transpose_is_simple(const tensor_dim *a, const tensor_dim *b, int vl, int s, const real *ri,
                         const real *ii);
// Cycle following rather than the buffer method: a small common divisor
// and a large matrix of N-real elements.
bool transpose_is_slow(const tensor_dim *a, const tensor_dim *b, int N);

// The input as an n x m matrix (n rows: the length of the dimension with
// the larger input stride), d = gcd(n, m), nd = n / d, md = m / d.
void transpose_dims(const tensor_dim *a, const tensor_dim *b, int *n, int *m, int *d, int *nd,
                    int *md);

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

}  // namespace VREK_NS

#endif
