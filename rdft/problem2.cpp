/*
 * Builds, hashes, clears and prints problems that map between a real array and split complex
 * arrays, and answers questions about their strides. The last dimension of sz is lopsided, with n
 * reals on one side and n / 2 + 1 complex elements on the other, so the constructor keeps it last
 * and the index and in-place computations count it apart from the rest. Those computations get the
 * stride of each side from rdft2_strides, where the kind decides.
 */
#include <algorithm>
#include <cstdint>

#include "dft/dft.h"
#include "kernel/md5.h"
#include "kernel/print.h"
#include "kernel/problem_common.h"
#include "rdft/rdft.h"

namespace VREK_NS {

namespace {

// Widens before negating, since the negative of INT_MIN does not fit an int.
int64_t abs64(int v) { return v < 0 ? -static_cast<int64_t>(v) : v; }

}  // namespace

rdft2_problem::~rdft2_problem() { tensor_destroy2(vecsz, sz); }

void rdft2_problem::hash(md5 *m) const {
  md5_puts(m, "rdft2");
  md5_int(m, r == rio);
  md5_int(m, r == iio);
  // The distance between the two parts tells layouts apart: interleaved parts are 1 real apart,
  // separate arrays further.
  md5_int(m, pointer_diff_word(ptr_diff_reals(iio, rio)));
  md5_int(m, address_alignment(r));
  md5_int(m, address_alignment(rio));
  md5_int(m, address_alignment(iio));
  md5_int(m, kind);
  tensor_hash(sz, m);
  tensor_hash(vecsz, m);
}

void rdft2_problem::zero() const {
  if (kind == R2HC) {
    const tensor_ptr t(tensor_append(vecsz, sz));
    rdft_zero_tensor(t.get(), misalign_unmark(r));
    return;
  }
  // The complex side is the input: n/2 + 1 elements along the last
  // dimension, not n.
  const tensor_ptr c(tensor_copy(sz));
  if (c->rnk > 0) {
    tensor_dim &last = c->dims[c->rnk - 1];
    // Length 8 becomes 5 and length 7 becomes 4; the change is made on a copy because sz still
    // describes the problem.
    last.n = last.n / 2 + 1;
  }
  const tensor_ptr t(tensor_append(vecsz, c.get()));
  dft_zero_tensor(t.get(), misalign_unmark(rio), misalign_unmark(iio));
}

void rdft2_problem::print(printer *p) const {
  p->print("(rdft2 %d %td %td %d %T %T)", address_alignment(r), ptr_diff_reals(rio, r),
           ptr_diff_reals(iio, r), static_cast<int>(kind), sz, vecsz);
}

problem_ptr rdft2_problem_create(const tensor *sz, const tensor *vecsz, real *r, real *rio,
                                 real *iio, rdft_kind kind) {
  VREK_ASSERT(FINITE_RNK(sz->rnk));
  misalign_join_same_array(r, rio);
  misalign_join_same_array(r, iio);

  std::unique_ptr<rdft2_problem, problem_deleter> p(new rdft2_problem);
  if (sz->rnk < 2) {
    p->sz = tensor_compress(sz).release();
  } else {
    // The halfcomplex dimension stays last, whatever its length.
    const tensor_ptr lead(tensor_copy_sub(sz, 0, sz->rnk - 1));
    // Compressing all dimensions together could leave a different one last, and later code would
    // then halve the wrong length.
    const tensor_ptr leadc(tensor_compress(lead.get()));
    const tensor_ptr last(tensor_copy_sub(sz, sz->rnk - 1, 1));
    if (leadc->rnk == 0)
      p->sz = tensor_compress(last.get()).release();
    else
      p->sz = tensor_append(leadc.get(), last.get()).release();
  }
  p->vecsz = tensor_compress_merged(vecsz).release();
  p->r = r;
  p->rio = rio;
  p->iio = iio;
  p->kind = kind;
  return p;
}

problem_ptr rdft2_problem_create_consuming(tensor_ptr sz, tensor_ptr vecsz, real *r, real *rio,
                                           real *iio, rdft_kind kind) {
  return rdft2_problem_create(sz.get(), vecsz.get(), r, rio, iio, kind);
}

void rdft2_strides(rdft_kind kind, const tensor_dim *d, int *rs, int *cs) {
  if (kind == R2HC) {
    *rs = d->is;
    *cs = d->os;
  } else {
    *rs = d->os;
    *cs = d->is;
  }
}

int rdft2_tensor_max_index(const tensor *sz, rdft_kind kind) {
  VREK_ASSERT(FINITE_RNK(sz->rnk));
  if (sz->rnk == 0) return 0;
  int64_t sum = 0;
  for (int i = 0; i + 1 < sz->rnk; ++i) {
    const tensor_dim &d = sz->dims[i];
    sum += (static_cast<int64_t>(d.n) - 1) * std::max(abs64(d.is), abs64(d.os));
  }
  const tensor_dim &last = sz->dims[sz->rnk - 1];
  int rs, cs;
  rdft2_strides(kind, &last, &rs, &cs);
  // The last complex index is n / 2, not n - 1, so either side can reach further. For R2HC with
  // lengths 3 and 8, strides 10 and 10, then is = 1 and os = 2, the result is 20 + max(7, 8) = 28.
  sum += std::max((static_cast<int64_t>(last.n) - 1) * abs64(rs),
                  static_cast<int64_t>(last.n / 2) * abs64(cs));
  VREK_ASSERT(sum <= INT_MAX);
  return static_cast<int>(sum);
}

bool rdft2_inplace_strides(const rdft2_problem *p, int vdim) {
  const tensor *sz = p->sz, *vecsz = p->vecsz;
  for (int i = 0; i + 1 < sz->rnk; ++i)
    if (sz->dims[i].is != sz->dims[i].os) return 0;
  if (!FINITE_RNK(vecsz->rnk) || vecsz->rnk == 0) return 1;
  // Each recursive call passes a finite vdim, so the recursion is one level deep.
  if (!FINITE_RNK(vdim)) {
    for (int i = 0; i < vecsz->rnk; ++i)
      if (!rdft2_inplace_strides(p, i)) return 0;
    return 1;
  }
  VREK_ASSERT(vdim >= 0 && vdim < vecsz->rnk);
  const tensor_dim &v = vecsz->dims[vdim];
  // With no transform dimension there is no last one to read below, and equal strides suffice.
  if (sz->rnk == 0) return v.is == v.os;

  const tensor_dim &last = sz->dims[sz->rnk - 1];
  VREK_ASSERT(last.n > 0);
  const int64_t N = tensor_size(sz);
  const int64_t n = last.n;
  const int64_t Nc = (N / n) * (n / 2 + 1);  // complex elements
  int rs, cs;
  rdft2_strides(p->kind, &last, &rs, &cs);
  // The vector stride must span a whole transform on both sides. Lengths 4 and 8 give N = 32 and
  // Nc = 4 * 5 = 20; with rs = 1 and cs = 2 it must be at least max(40, 32) = 40.
  return v.is == v.os && abs64(v.os) >= std::max(Nc * abs64(cs), N * abs64(rs));
}

void rdft2_plan::solve(const problem *p) {
  const rdft2_problem *q = static_cast<const rdft2_problem *>(p);
  apply(misalign_unmark(q->r), misalign_unmark(q->rio), misalign_unmark(q->iio));
}

}  // namespace VREK_NS
