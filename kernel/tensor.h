// Tensors: the shape of a transform (sz) or of a loop of transforms (vecsz)
// as a list of dimensions {n, is, os}, outermost first, with their
// canonical forms, stride queries, signature feed and print; and the small
// operations on array pointers that travel with them (misalignment marks,
// address alignment, the split of interleaved complex arrays).
#ifndef VREK_KERNEL_TENSOR_H
#define VREK_KERNEL_TENSOR_H

#include <climits>
#include <cstdint>
#include <memory>

#include "kernel/kernel.h"

namespace VREK_NS {

// The infinite rank ("minus infinity"): a tensor that describes no elements
// at all.  It compares greater than every finite rank, so rank tests on a
// tensor that may have it check FINITE_RNK first.
constexpr int RNK_MINFTY = INT_MAX;
constexpr bool FINITE_RNK(int rnk) { return rnk != RNK_MINFTY; }

struct tensor_dim {
  int n;   // length
  int is;  // input stride, in reals
  int os;  // output stride, in reals
};

// One block from the kernel allocator: the header, then room for
// max(rnk, 1) dimensions (one for ranks 0 and RNK_MINFTY).
struct tensor {
  int rnk;
  tensor_dim *dims;  // points just past the header, into the same block
};

// ----------------------------------------------------------- construction

void tensor_destroy(tensor *t);
void tensor_destroy2(tensor *t1, tensor *t2);

// An owning handle destroyed with tensor_destroy.
struct tensor_deleter {
  void operator()(tensor *t) const { tensor_destroy(t); }
};
using tensor_ptr = std::unique_ptr<tensor, tensor_deleter>;

tensor_ptr tensor_create(int rnk);
tensor_ptr tensor_create_0d();
tensor_ptr tensor_create_1d(int n, int is, int os);
// The first dimension is the outer one.
tensor_ptr tensor_create_2d(int n0, int is0, int os0, int n1, int is1, int os1);

// ---------------------------------------------------------------- queries

// 0 for RNK_MINFTY or any dimension of length 0, 1 for rank 0, else the
// product of the lengths.  A product beyond int is an assertion.
int tensor_size(const tensor *t);
// Rank 1: its dimension.  Any other rank: (1, 0, 0).  Always returns 1.
int tensor_to_rank1(const tensor *t, int *n, int *is, int *os);
// Sum of (n - 1) * max(|is|, |os|): the largest offset reached from the
// base pointer.  0 for rank 0.  A sum beyond int is an assertion.
int tensor_max_index(const tensor *t);
int tensor_min_istride(const tensor *t);
int tensor_min_ostride(const tensor *t);
int tensor_min_stride(const tensor *t);
bool tensor_inplace_strides(const tensor *t);
bool tensor_inplace_strides2(const tensor *t1, const tensor *t2);
// Same rank and, for finite positive ranks, the same dimensions.
bool tensor_equal(const tensor *a, const tensor *b);

// ------------------------------------------------- copies and combinations

tensor_ptr tensor_copy(const tensor *t);
// side 1: every is becomes its os; side 0: every os becomes its is.
tensor_ptr tensor_copy_same_strides(const tensor *t, int side);
tensor_ptr tensor_copy_except(const tensor *t, int k);
tensor_ptr tensor_copy_sub(const tensor *t, int start, int count);
tensor_ptr tensor_append(const tensor *t1, const tensor *t2);
void tensor_split(const tensor *t, tensor_ptr *first, int k, tensor_ptr *rest);

// The dimension order of the canonical forms: larger input stride first,
// then larger output stride, then shorter length.  Negative when a sorts
// before b, positive when after, 0 when equivalent.
int dim_compare(const tensor_dim *a, const tensor_dim *b);

// Canonical transform tensor: dimensions of length 1 dropped (length 0
// kept), the rest sorted by dim_compare.
tensor_ptr tensor_compress(const tensor *t);
// Canonical loop tensor: RNK_MINFTY when the tensor describes no element,
// otherwise compressed with contiguous neighbours merged.
tensor_ptr tensor_compress_merged(const tensor *t);

// ------------------------------------------------- signature and printing

void tensor_hash(const tensor *t, md5 *m);
void tensor_print(const tensor *t, printer *p);

// --------------------------------------------------- array pointer marks

// Bit 0 of an array pointer: it may not be aligned to 2 * sizeof(real)
// bytes; bit 1: it may not be aligned to 16 bytes.  Only the vector builds
// mark.
constexpr std::uintptr_t MISALIGN_BITS = 3;

// p with the marks it needs when advanced by multiples of s reals.
real *misalign_mark(real *p, int s);
// The union of the marks of two pointers to one array.
inline real *misalign_mark_join(real *p1, real *p2) {
  return reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(p1) |
                                  reinterpret_cast<std::uintptr_t>(p2));
}
// The pointer with its marks cleared, fit to be dereferenced.
inline real *misalign_unmark(real *p) {
  return reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(p) & ~MISALIGN_BITS);
}
// Two pointers to the same array once their marks are cleared.
inline bool misalign_same_array(const real *p1, const real *p2) {
  return ((reinterpret_cast<std::uintptr_t>(p1) ^ reinterpret_cast<std::uintptr_t>(p2)) &
          ~MISALIGN_BITS) == 0;
}

// The modulus of address_alignment: the alignment unit of the build.
#if VREK_SIMD
constexpr int ADDRESS_ALIGNMENT_UNIT = 16;
#else
constexpr int ADDRESS_ALIGNMENT_UNIT = static_cast<int>(sizeof(real));
#endif

// The pointer value, marks included, modulo the build's alignment unit.
inline int address_alignment(const real *p) {
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(p) % ADDRESS_ALIGNMENT_UNIT);
}

// Real and imaginary pointers of the interleaved complex array p: sign -1
// gives (p, p + 1), any other sign (p + 1, p), which turns a transform of
// sign +1 into the forward transform of the exchanged parts.
void complex_array_split(int sign, real *p, real **re, real **im);

}  // namespace VREK_NS

#endif
