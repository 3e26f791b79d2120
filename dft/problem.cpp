#include <cstdint>

#include "dft/dft.h"
#include "kernel/md5.h"
#include "kernel/print.h"

namespace VREK_NS {

namespace {

// A pointer difference as the signature stores it: its low 32 bits.  Two
// blocks of the heap may lie further apart than an int reaches; a
// collision then costs plan quality only, as solvers check the problem
// they are given.
int hash_word(std::ptrdiff_t d) {
  return static_cast<int>(static_cast<uint32_t>(d));
}

// Zeroes both arrays at the offsets of dims[0 .. rnk-1].
void zero_dims(const tensor_dim *dims, int rnk, real *ri, real *ii) {
  if (rnk == 0) {
    *ri = 0.0;
    *ii = 0.0;
    return;
  }
  const std::ptrdiff_t n = dims[0].n, is = dims[0].is;
  if (rnk == 1) {
    for (std::ptrdiff_t i = 0; i < n; ++i) ri[i * is] = ii[i * is] = 0.0;
    return;
  }
  for (std::ptrdiff_t i = 0; i < n; ++i) zero_dims(dims + 1, rnk - 1, ri + i * is, ii + i * is);
}

}  // namespace

dft_problem::~dft_problem() { tensor_destroy2(vecsz, sz); }

void dft_problem::hash(md5 *m) const {
  md5_puts(m, "dft");
  md5_int(m, ri == ro);
  md5_int(m, hash_word(ptr_diff_reals(ii, ri)));
  md5_int(m, hash_word(ptr_diff_reals(io, ro)));
  md5_int(m, address_alignment(ri));
  md5_int(m, address_alignment(ii));
  md5_int(m, address_alignment(ro));
  md5_int(m, address_alignment(io));
  tensor_hash(sz, m);
  tensor_hash(vecsz, m);
}

void dft_problem::zero() const {
  tensor *t = tensor_append(vecsz, sz);
  dft_zero_tensor(t, misalign_unmark(ri), misalign_unmark(ii));
  tensor_destroy(t);
}

void dft_problem::print(printer *p) const {
  p->print("(dft %d %d %d %td %td %T %T)", static_cast<int>(ri == ro), address_alignment(ri),
           address_alignment(ro), ptr_diff_reals(ii, ri), ptr_diff_reals(io, ro), sz, vecsz);
}

problem *dft_problem_create(const tensor *sz, const tensor *vecsz, real *ri, real *ii,
                            real *ro, real *io) {
  dft_problem *p = new dft_problem;
  // Pointers to one array carry the marks of both sides.
  if (misalign_same_array(ri, ro)) ri = ro = misalign_mark_join(ri, ro);
  if (misalign_same_array(ii, io)) ii = io = misalign_mark_join(ii, io);
  p->sz = tensor_compress(sz);
  p->vecsz = tensor_compress_merged(vecsz);
  p->ri = ri;
  p->ii = ii;
  p->ro = ro;
  p->io = io;
  return p;
}

problem *dft_problem_create_consuming(tensor *sz, tensor *vecsz, real *ri, real *ii,
                                      real *ro, real *io) {
  problem *p = dft_problem_create(sz, vecsz, ri, ii, ro, io);
  tensor_destroy2(vecsz, sz);
  return p;
}

void dft_zero_tensor(const tensor *t, real *ri, real *ii) {
  if (!FINITE_RNK(t->rnk)) return;
  zero_dims(t->dims, t->rnk, ri, ii);
}

void dft_plan::solve(const problem *p) {
  const dft_problem *d = static_cast<const dft_problem *>(p);
  apply(misalign_unmark(d->ri), misalign_unmark(d->ii), misalign_unmark(d->ro),
        misalign_unmark(d->io));
}

}  // namespace VREK_NS
