/*
 * Builds, queries, combines and canonicalizes tensors, and marks or splits the array pointers that
 * go with them. Each tensor made here is a single block from tensor_create, so one kernel_free
 * releases header and dimensions together. Functions that derive a tensor only read their
 * arguments and hand back new owning handles. Products and sums of lengths and strides are formed
 * in 64 bits and asserted to fit before they become an int. The canonical loop form builds on
 * tensor_compress, whose sort brings dimensions that can merge next to each other.
 */
#include "kernel/tensor.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "kernel/md5.h"
#include "kernel/print.h"

namespace VREK_NS {

namespace {

// Fits a 64-bit intermediate back into an int, or stops: a shape whose
// size or extent does not fit must never wrap into a small or empty one.
int checked_int(int64_t v) {
  VREK_ASSERT(v >= INT_MIN && v <= INT_MAX);
  return static_cast<int>(v);
}

// Widens before negating, since the magnitude of INT_MIN does not fit an int.
int64_t abs64(int v) { return v < 0 ? -static_cast<int64_t>(v) : v; }

}  // namespace

// ----------------------------------------------------------- construction

tensor_ptr tensor_create(int rnk) {
  VREK_ASSERT(rnk >= 0);
  // RNK_MINFTY is INT_MAX and must not be taken as a count, so it gets room for one dimension like
  // rank 0. The dimensions are not filled in here; the caller writes them.
  std::size_t room = (FINITE_RNK(rnk) && rnk > 1) ? static_cast<std::size_t>(rnk) : 1;
  void *block = kernel_malloc(sizeof(tensor) + room * sizeof(tensor_dim));
  tensor_ptr t(static_cast<tensor *>(block));
  t->rnk = rnk;
  t->dims = reinterpret_cast<tensor_dim *>(static_cast<char *>(block) + sizeof(tensor));
  return t;
}

tensor_ptr tensor_create_0d() { return tensor_create(0); }

tensor_ptr tensor_create_1d(int n, int is, int os) {
  tensor_ptr t = tensor_create(1);
  t->dims[0] = {n, is, os};
  return t;
}

tensor_ptr tensor_create_2d(int n0, int is0, int os0, int n1, int is1, int os1) {
  tensor_ptr t = tensor_create(2);
  t->dims[0] = {n0, is0, os0};
  t->dims[1] = {n1, is1, os1};
  return t;
}

void tensor_destroy(tensor *t) { kernel_free(t); }

void tensor_destroy2(tensor *t1, tensor *t2) {
  tensor_destroy(t1);
  tensor_destroy(t2);
}

// ---------------------------------------------------------------- queries

int tensor_size(const tensor *t) {
  if (!FINITE_RNK(t->rnk)) return 0;
  // A zero length decides emptiness, not the product: lengths whose
  // product overflows must not pass for an empty loop.
  for (int i = 0; i < t->rnk; ++i)
    if (t->dims[i].n == 0) return 0;
  int64_t n = 1;
  for (int i = 0; i < t->rnk; ++i) {
    // Checking after each factor keeps n within int range before the next multiplication, so the
    // 64-bit product itself cannot overflow.
    n *= t->dims[i].n;
    VREK_ASSERT(n >= -static_cast<int64_t>(INT_MAX) && n <= INT_MAX);
  }
  return static_cast<int>(n);
}

int tensor_to_rank1(const tensor *t, int *n, int *is, int *os) {
  if (t->rnk == 1) {
    *n = t->dims[0].n;
    *is = t->dims[0].is;
    *os = t->dims[0].os;
  } else {
    *n = 1;
    *is = *os = 0;
  }
  return 1;
}

int tensor_max_index(const tensor *t) {
  VREK_ASSERT(FINITE_RNK(t->rnk));
  int64_t sum = 0;
  for (int i = 0; i < t->rnk; ++i) {
    const tensor_dim &d = t->dims[i];
    // Dimensions {3, 2, -5} and {4, 10, 1} give 2 * 5 + 3 * 10 = 40. A length of 0 contributes a
    // negative term, the larger stride magnitude subtracted once.
    sum += (static_cast<int64_t>(d.n) - 1) * std::max(abs64(d.is), abs64(d.os));
    VREK_ASSERT(sum >= INT_MIN && sum <= INT_MAX);
  }
  return static_cast<int>(sum);
}

namespace {

// The smallest magnitude of one of the strides (is or os) over the dims.
int min_abs_stride(const tensor *t, int tensor_dim::*stride) {
  VREK_ASSERT(FINITE_RNK(t->rnk));
  // Rank 0 has no stride to take a minimum over and dims[0] is unset, so the answer is 0 by
  // convention.
  if (t->rnk == 0) return 0;
  int64_t s = abs64(t->dims[0].*stride);
  for (int i = 1; i < t->rnk; ++i) s = std::min(s, abs64(t->dims[i].*stride));
  // A smallest magnitude of 2^31, possible when every stride is INT_MIN, stops here instead of
  // wrapping.
  return checked_int(s);
}

}  // namespace

int tensor_min_istride(const tensor *t) { return min_abs_stride(t, &tensor_dim::is); }

int tensor_min_ostride(const tensor *t) { return min_abs_stride(t, &tensor_dim::os); }

int tensor_min_stride(const tensor *t) {
  return imin(tensor_min_istride(t), tensor_min_ostride(t));
}

bool tensor_inplace_strides(const tensor *t) {
  VREK_ASSERT(FINITE_RNK(t->rnk));
  for (int i = 0; i < t->rnk; ++i)
    if (t->dims[i].is != t->dims[i].os) return 0;
  return 1;
}

bool tensor_inplace_strides2(const tensor *t1, const tensor *t2) {
  return tensor_inplace_strides(t1) && tensor_inplace_strides(t2);
}

bool tensor_equal(const tensor *a, const tensor *b) {
  if (a->rnk != b->rnk) return 0;
  // Two infinite ranks are equal without reading dims, which holds nothing meaningful for them.
  // Finite ranks are compared position by position, so the same dimensions in another order are
  // unequal.
  if (!FINITE_RNK(a->rnk)) return 1;
  for (int i = 0; i < a->rnk; ++i) {
    const tensor_dim &x = a->dims[i], &y = b->dims[i];
    if (x.n != y.n || x.is != y.is || x.os != y.os) return 0;
  }
  return 1;
}

// ------------------------------------------------- copies and combinations

namespace {

void copy_dims(const tensor_dim *from, tensor_dim *to, int count) {
  std::copy(from, from + count, to);
}

}  // namespace

tensor_ptr tensor_copy(const tensor *t) {
  tensor_ptr c = tensor_create(t->rnk);
  if (FINITE_RNK(t->rnk)) copy_dims(t->dims, c->dims, t->rnk);
  return c;
}

tensor_ptr tensor_copy_same_strides(const tensor *t, int side) {
  tensor_ptr c = tensor_copy(t);
  if (FINITE_RNK(c->rnk)) {
    for (int i = 0; i < c->rnk; ++i) {
      tensor_dim &d = c->dims[i];
      // Any side other than 1 is treated as 0.
      if (side == 1)
        d.is = d.os;
      else
        d.os = d.is;
    }
  }
  return c;
}

tensor_ptr tensor_copy_except(const tensor *t, int k) {
  VREK_ASSERT(FINITE_RNK(t->rnk) && k >= 0 && k < t->rnk);
  tensor_ptr c = tensor_create(t->rnk - 1);
  // The dimensions before k keep their index and those after it move down by one: dropping k = 1
  // from rank 3 leaves the old 0 and 2.
  copy_dims(t->dims, c->dims, k);
  copy_dims(t->dims + k + 1, c->dims + k, t->rnk - 1 - k);
  return c;
}

tensor_ptr tensor_copy_sub(const tensor *t, int start, int count) {
  // The bound is written as rnk - start because start + count could overflow an int.
  VREK_ASSERT(FINITE_RNK(t->rnk) && start >= 0 && count >= 0 && count <= t->rnk - start);
  tensor_ptr c = tensor_create(count);
  copy_dims(t->dims + start, c->dims, count);
  return c;
}

tensor_ptr tensor_append(const tensor *t1, const tensor *t2) {
  // A loop over no elements stays empty whatever it is combined with, so the infinite rank absorbs
  // the other tensor.
  if (!FINITE_RNK(t1->rnk) || !FINITE_RNK(t2->rnk)) return tensor_create(RNK_MINFTY);
  // Keeps the summed rank below INT_MAX, which would otherwise read as RNK_MINFTY.
  VREK_ASSERT(t1->rnk <= INT_MAX - 1 - t2->rnk);
  tensor_ptr c = tensor_create(t1->rnk + t2->rnk);
  copy_dims(t1->dims, c->dims, t1->rnk);
  copy_dims(t2->dims, c->dims + t1->rnk, t2->rnk);
  return c;
}

void tensor_split(const tensor *t, tensor_ptr *first, int k, tensor_ptr *rest) {
  // Both ends are allowed: k = 0 or k = rnk makes one of the two parts a rank-0 tensor.
  VREK_ASSERT(FINITE_RNK(t->rnk) && k >= 0 && k <= t->rnk);
  *first = tensor_copy_sub(t, 0, k);
  *rest = tensor_copy_sub(t, k, t->rnk - k);
}

// --------------------------------------------------------- canonical forms

int dim_compare(const tensor_dim *a, const tensor_dim *b) {
  // Plain comparisons: a difference of two strides can overflow.
  if (a->is != b->is) return a->is > b->is ? -1 : 1;
  // Strides compare with their sign, so among equal input strides an output stride of 2 sorts
  // before one of -8.
  if (a->os != b->os) return a->os > b->os ? -1 : 1;
  if (a->n != b->n) return a->n < b->n ? -1 : 1;
  return 0;
}

tensor_ptr tensor_compress(const tensor *t) {
  VREK_ASSERT(FINITE_RNK(t->rnk));
  int rnk = 0;
  for (int i = 0; i < t->rnk; ++i)
    if (t->dims[i].n != 1) ++rnk;
  // Room is fixed at creation, hence the counting pass first. When every length is 1 the result
  // has rank 0, which still describes one element.
  tensor_ptr c = tensor_create(rnk);
  int k = 0;
  for (int i = 0; i < t->rnk; ++i)
    if (t->dims[i].n != 1) c->dims[k++] = t->dims[i];
  if (rnk > 1)
    std::sort(c->dims, c->dims + rnk,
              [](const tensor_dim &a, const tensor_dim &b) { return dim_compare(&a, &b) < 0; });
  return c;
}

namespace {

// Whether the outer dimension a steps exactly over the whole inner b, in
// the input and in the output, with the merged length still an int.
bool mergeable(const tensor_dim &a, const tensor_dim &b) {
  // An outer {3, 8, 8} over an inner {4, 2, 2} qualifies because 8 = 4 * 2 on both sides; together
  // they are {12, 2, 2}. A match on only one side is not enough, as one dimension has a single
  // stride per side.
  return static_cast<int64_t>(a.is) == static_cast<int64_t>(b.n) * b.is &&
         static_cast<int64_t>(a.os) == static_cast<int64_t>(b.n) * b.os &&
         static_cast<int64_t>(a.n) * b.n <= INT_MAX;
}

}  // namespace

tensor_ptr tensor_compress_merged(const tensor *t) {
  // Empty by a zero length, not by the product of the lengths.
  bool empty = !FINITE_RNK(t->rnk);
  // Rank 0 passes this test as not empty, so a single transform without a loop keeps rank 0 and
  // does not become RNK_MINFTY.
  for (int i = 0; !empty && i < t->rnk; ++i) empty = t->dims[i].n == 0;
  if (empty) return tensor_create(RNK_MINFTY);
  tensor_ptr c = tensor_compress(t);
  // With rank 0 or 1 there is no neighbour to merge, and the code below relies on dims[0] being
  // set.
  if (c->rnk <= 1) return c;

  // One dimension to start with, plus one for each neighbouring pair that does not merge. The
  // filling loop repeats the same test on the same unmerged pairs of c, so its writes match the
  // room counted here.
  int rnk = 1;
  for (int i = 0; i + 1 < c->rnk; ++i)
    if (!mergeable(c->dims[i], c->dims[i + 1])) ++rnk;

  tensor_ptr m = tensor_create(rnk);
  int k = 0;
  m->dims[0] = c->dims[0];
  for (int i = 0; i + 1 < c->rnk; ++i) {
    const tensor_dim &next = c->dims[i + 1];
    if (mergeable(c->dims[i], next)) {
      // The merged dimension takes the inner strides and the product of the lengths. A run
      // collapses step by step: {5, 24, 24}, {3, 8, 8}, {4, 2, 2} becomes {15, 8, 8} and then {60,
      // 2, 2}.
      m->dims[k].n *= next.n;
      m->dims[k].is = next.is;
      m->dims[k].os = next.os;
    } else {
      m->dims[++k] = next;
    }
  }
  return m;
}

// ------------------------------------------------- signature and printing

void tensor_hash(const tensor *t, md5 *m) {
  // The rank goes in first, so tensors of different rank feed different sequences. For RNK_MINFTY
  // it is the only value fed, as its dims are unset.
  md5_int(m, t->rnk);
  if (FINITE_RNK(t->rnk)) {
    for (int i = 0; i < t->rnk; ++i) {
      md5_int(m, t->dims[i].n);
      md5_int(m, t->dims[i].is);
      md5_int(m, t->dims[i].os);
    }
  }
}

void tensor_print(const tensor *t, printer *p) {
  if (!FINITE_RNK(t->rnk)) {
    p->print("rank-minfty");
    return;
  }
  // Separate calls: each starts at the printer's indentation.
  p->print("(");
  // A rank-2 tensor prints like ((3 8 8) (4 2 2)) and rank 0 prints as ().
  for (int i = 0; i < t->rnk; ++i)
    p->print("%s(%d %d %d)", i == 0 ? "" : " ", t->dims[i].n, t->dims[i].is, t->dims[i].os);
  p->print(")");
}

// --------------------------------------------------- array pointer marks

real *misalign_mark(real *p, int s) {
#if VREK_SIMD
  // With a 4-byte real, s = 1 sets both marks, s = 2 (8 bytes) sets only bit 1, and s = 4 sets
  // none. Negative strides work too, since only a nonzero remainder matters.
  const int64_t b = static_cast<int64_t>(s) * static_cast<int64_t>(sizeof(real));
  std::uintptr_t marks = 0;
  if (b % (2 * static_cast<int64_t>(sizeof(real))) != 0) marks |= 1;
  if (b % 16 != 0) marks |= 2;
  // Marks already on p are kept. The result may no longer be a valid address and has to go through
  // misalign_unmark before it is dereferenced.
  return reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(p) | marks);
#else
  (void)s;
  return p;
#endif
}

void complex_array_split(int sign, real *p, real **re, real **im) {
  // Through integers: p may be null when only planning.
  real *p1 = reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(p) + sizeof(real));
  // Marks on p carry over to both parts, because adding the size of a float or double leaves the
  // two low bits unchanged. For a null p one part is null and the other is sizeof(real), so
  // neither may be dereferenced.
  if (sign == -1) {
    *re = p;
    *im = p1;
  } else {
    *re = p1;
    *im = p;
  }
}

}  // namespace VREK_NS
