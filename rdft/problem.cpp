/*
 * Brings real-data transform problems into one canonical form, and hashes, prints and clears them.
 * The other constructors end in rdft_problem_create, which drops, sorts and renames dimensions
 * before storing them, so that differing descriptions of one transform can meet in one hash. The
 * kinds run parallel to the dimensions of sz, and a step that drops or moves a dimension does the
 * same to its kind.
 */
#include <algorithm>
#include <cstdint>
#include <utility>

#include "kernel/md5.h"
#include "kernel/print.h"
#include "kernel/problem_common.h"
#include "rdft/rdft.h"

namespace VREK_NS {

namespace {

// Names in fixed 8-byte slots.
const char kind_names[17][8] = {
    "r2hc",    "r2hc01",  "r2hc10",  "r2hc11",  "hc2r",    "hc2r01",  "hc2r10",  "hc2r11",  "dht",
    "redft00", "redft01", "redft10", "redft11", "rodft00", "rodft01", "rodft10", "rodft11",
};

// Kinds that are not the identity at length 1 (or, for redft00, not
// defined there): such dimensions must stay.
bool kept_at_length1(rdft_kind k) {
  switch (k) {
    case R2HC11:
    case HC2R11:
    case REDFT00:
    case REDFT10:
    case REDFT11:
    case RODFT00:
    case RODFT10:
    case RODFT11:
      return true;
    default:
      return false;
  }
}

}  // namespace

const char *rdft_kind_name(rdft_kind k) {
  VREK_ASSERT(k >= R2HC && k <= RODFT11);
  // The longest names, such as redft00, have 7 characters and leave one byte of the slot for the
  // terminator.
  return kind_names[k];
}

void *rdft_problem::operator new(std::size_t size, int nkinds) {
  return kernel_malloc(size + static_cast<std::size_t>(std::max(nkinds, 1)) * sizeof(rdft_kind));
}

// Pairs with the placement form of new and runs only if the constructor throws; ordinary deletion
// takes the one-argument form.
void rdft_problem::operator delete(void *p, int) { kernel_free(p); }

// kind points just past the record into the same block, so it is never freed on its own, and a
// record made without room after it would have its kinds written out of bounds.
rdft_problem::rdft_problem()
    : problem(problem_kind::rdft),
      kind(reinterpret_cast<rdft_kind *>(reinterpret_cast<char *>(this) + sizeof(rdft_problem))) {}

rdft_problem::~rdft_problem() { tensor_destroy2(vecsz, sz); }

void rdft_problem::hash(md5 *m) const {
  md5_puts(m, "rdft");
  // Whether the arrays coincide and how they are aligned enter the hash, but not their addresses.
  md5_int(m, I == O);
  for (int i = 0; i < sz->rnk; ++i) md5_int(m, kind[i]);
  md5_int(m, address_alignment(I));
  md5_int(m, address_alignment(O));
  tensor_hash(sz, m);
  tensor_hash(vecsz, m);
}

void rdft_problem::zero() const {
  const tensor_ptr t(tensor_append(vecsz, sz));
  rdft_zero_tensor(t.get(), misalign_unmark(I));
}

void rdft_problem::print(printer *p) const {
  p->print("(rdft %d %td %T %T", address_alignment(I), ptr_diff_reals(O, I), sz, vecsz);
  for (int i = 0; i < sz->rnk; ++i) p->print(" %d", static_cast<int>(kind[i]));
  p->print(")");
}

problem_ptr rdft_problem_create(const tensor *sz, const tensor *vecsz, real *I, real *O,
                                const rdft_kind *kind) {
  VREK_ASSERT(FINITE_RNK(sz->rnk));
  misalign_join_same_array(I, O);

  // The count is needed before the allocation, and its test must match the one in the copy loop,
  // or d and k would be overrun. Lengths 1, 8, 1 with kinds R2HC, DHT, REDFT10 give rnk = 2,
  // keeping the last two.
  int rnk = 0;
  for (int i = 0; i < sz->rnk; ++i)
    if (sz->dims[i].n > 1 || kept_at_length1(kind[i])) ++rnk;

  std::unique_ptr<rdft_problem, problem_deleter> p(new (rnk) rdft_problem);
  p->sz = tensor_create(rnk).release();
  tensor_dim *d = p->sz->dims;
  rdft_kind *k = p->kind;
  for (int i = 0, j = 0; i < sz->rnk; ++i) {
    if (sz->dims[i].n > 1 || kept_at_length1(kind[i])) {
      d[j] = sz->dims[i];
      k[j] = kind[i];
      ++j;
    }
  }

  // Exchange sort, each kind moving with its dimension.  Equal dimensions
  // may carry different kinds, so this order is part of the canonical
  // form: a library sort would not reproduce it.
  for (int a = 0; a + 1 < rnk; ++a)
    for (int b = a + 1; b < rnk; ++b)
      if (dim_compare(&d[a], &d[b]) > 0) {
        std::swap(d[a], d[b]);
        std::swap(k[a], k[b]);
      }

  // At length 2 these kinds compute the same as r2hc.
  for (int i = 0; i < rnk; ++i)
    if (d[i].n == 2 && (k[i] == HC2R || k[i] == DHT || k[i] == REDFT00)) k[i] = R2HC;

  p->vecsz = tensor_compress_merged(vecsz).release();
  p->I = I;
  p->O = O;
  return p;
}

problem_ptr rdft_problem_create_consuming(tensor_ptr sz, tensor_ptr vecsz, real *I, real *O,
                                          const rdft_kind *kind) {
  return rdft_problem_create(sz.get(), vecsz.get(), I, O, kind);
}

problem_ptr rdft_problem_create_1(const tensor *sz, const tensor *vecsz, real *I, real *O,
                                  rdft_kind kind) {
  VREK_ASSERT(sz->rnk <= 1);
  // The address of one kind is enough, because at rank 0 or 1 no index above 0 is read.
  return rdft_problem_create(sz, vecsz, I, O, &kind);
}

problem_ptr rdft_problem_create_1_consuming(tensor_ptr sz, tensor_ptr vecsz, real *I, real *O,
                                            rdft_kind kind) {
  VREK_ASSERT(sz->rnk <= 1);
  return rdft_problem_create(sz.get(), vecsz.get(), I, O, &kind);
}

void rdft_zero_tensor(const tensor *t, real *I) { zero_tensor(t, I); }

void rdft_plan::solve(const problem *p) {
  const rdft_problem *r = static_cast<const rdft_problem *>(p);
  apply(misalign_unmark(r->I), misalign_unmark(r->O));
}

}  // namespace VREK_NS
