/*
 * Builds complex transform problems, hashes and prints them, and runs plans on them. Creation
 * settles tensors and pointer marks first, so that hashing and the ri == ro test see the stored
 * form. Stored pointers may carry marks, which zeroing and solving strip before the arrays are
 * used.
 */
#include "dft/dft.h"
#include "dft/kind_desc.h"
#include "kernel/md5.h"
#include "kernel/print.h"
#include "kernel/problem_common.h"

namespace VREK_NS {

dft_problem::~dft_problem() { tensor_destroy2(vecsz, sz); }

void dft_problem::hash(md5 *m) const {
  md5_puts(m, "dft");
  md5_int(m, ri == ro);
  // Distances and alignments enter, not the addresses, so arrays laid out alike elsewhere in
  // memory hash the same.
  md5_int(m, pointer_diff_word(ptr_diff_reals(ii, ri)));
  md5_int(m, pointer_diff_word(ptr_diff_reals(io, ro)));
  md5_int(m, address_alignment(ri));
  md5_int(m, address_alignment(ii));
  md5_int(m, address_alignment(ro));
  md5_int(m, address_alignment(io));
  tensor_hash(sz, m);
  tensor_hash(vecsz, m);
}

void dft_problem::zero() const {
  // One loop nest over both tensors reaches the input elements of the whole vector of transforms.
  const tensor_ptr t(tensor_append(vecsz, sz));
  dft_zero_tensor(t.get(), misalign_unmark(ri), misalign_unmark(ii));
}

void dft_problem::print(printer *p) const {
  p->print("(dft %d %d %d %td %td %T %T)", static_cast<int>(ri == ro), address_alignment(ri),
           address_alignment(ro), ptr_diff_reals(ii, ri), ptr_diff_reals(io, ro), sz, vecsz);
}

problem_ptr dft_problem_create(const tensor *sz, const tensor *vecsz, real *ri, real *ii, real *ro,
                               real *io) {
  std::unique_ptr<dft_problem, problem_deleter> p(new dft_problem);
  // Must precede the stores below: in place is decided by comparing ri with ro, marks included.
  misalign_join_same_array(ri, ro);
  misalign_join_same_array(ii, io);
  p->sz = tensor_compress(sz).release();
  p->vecsz = tensor_compress_merged(vecsz).release();
  p->ri = ri;
  p->ii = ii;
  p->ro = ro;
  p->io = io;
  return p;
}

// Owns both tensors and frees them on return; the problem holds its own compressed ones.
problem_ptr dft_problem_create_consuming(tensor_ptr sz, tensor_ptr vecsz, real *ri, real *ii,
                                         real *ro, real *io) {
  return dft_problem_create(sz.get(), vecsz.get(), ri, ii, ro, io);
}

void dft_zero_tensor(const tensor *t, real *ri, real *ii) { zero_tensor(t, ri, ii); }

void dft_plan::apply_loop(int n, std::ptrdiff_t in, std::ptrdiff_t out, real *ri, real *ii,
                          real *ro, real *io) {
  // With in = 2, turn 3 starts at ri + 6 and ii + 6; n <= 0 runs nothing.
  for (int i = 0; i < n; ++i) {
    const dft_kind_desc::arrays a = dft_kind_desc::shift({ri, ii, ro, io}, {in, out}, i);
    apply(a.ri, a.ii, a.ro, a.io);
  }
}

void dft_plan::solve(const problem *p) {
  const dft_problem *d = static_cast<const dft_problem *>(p);
  apply(misalign_unmark(d->ri), misalign_unmark(d->ii), misalign_unmark(d->ro),
        misalign_unmark(d->io));
}

}  // namespace VREK_NS
