// The public planning entries: argument checks, size and loop tensors with
// strides in reals, marked pointers, one problem, then public_plan_create.
// Lengths, strides and distances are checked in 64-bit arithmetic first, so
// that a request whose tensors would not fit in int gets no plan.
#include <climits>
#include <cstdint>
#include <utility>

#include "api/api.h"
#include "dft/dft.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"

namespace VREK_NS {
namespace {

using guru_dim = VREK_X(guru_dim);

// An array the rank says has elements must be there.
int many_args_ok(int rank, const int *n, int howmany) {
  // A rank of RNK_MINFTY is refused by its own test, because the sign test alone need not catch
  // it. A howmany of 0 passes and later becomes an empty loop.
  if (howmany < 0 || rank < 0 || rank == RNK_MINFTY) return 0;
  if (rank > 0 && !n) return 0;
  // Reading n is allowed only now that rank is known to be a true count and n is non-null. A
  // transform length of 0 is refused here, unlike a loop length.
  for (int i = 0; i < rank; ++i)
    if (n[i] < 1) return 0;
  return 1;
}

// The two ranks are treated differently: RNK_MINFTY is refused as a transform rank but accepted as
// howmany_rank, and then howmany_dims is neither required nor read. Loop lengths may be 0,
// transform lengths may not.
int guru_args_ok(int rank, const guru_dim *dims, int howmany_rank, const guru_dim *howmany_dims) {
  if (rank < 0 || rank == RNK_MINFTY || howmany_rank < 0) return 0;
  if ((rank > 0 && !dims) || (howmany_rank != RNK_MINFTY && howmany_rank > 0 && !howmany_dims))
    return 0;
  for (int i = 0; i < rank; ++i)
    if (dims[i].n < 1) return 0;
  if (howmany_rank != RNK_MINFTY)
    for (int i = 0; i < howmany_rank; ++i)
      if (howmany_dims[i].n < 0) return 0;
  return 1;
}

// Accumulates the dimensions of a request: every stride must fit in int,
// and so must the number of elements and the largest offset reached.
struct extent {
  // Product of the lengths so far. It starts at 1, so a request of rank 0 counts one element.
  int64_t size = 1;
  // Sum over the dimensions of (n - 1) times the larger stride magnitude. It bounds the offset on
  // both sides, and overestimates it when strides of opposite sign would partly cancel.
  int64_t max_index = 0;
  // Once false it stays false, so callers may feed further dimensions and test it once at the end.
  bool ok = true;

  void dim(int64_t n, int64_t is, int64_t os) {
    if (!ok) return;
    // The strides are tested before the length, so even an empty loop is refused when its strides
    // would not fit the int fields of a tensor.
    if (!fits_int(is) || !fits_int(os)) {
      ok = false;
      return;
    }
    if (n == 0) {
      size = 0;
      return;
    }  // an empty loop reaches nothing
    // Negating in 64 bits is exact even for the smallest int, whose magnitude has no int
    // representation.
    int64_t s = is < 0 ? -is : is, t = os < 0 ? -os : os;
    // Neither line can overflow: size and max_index are at most INT_MAX on entry, and n and the
    // strides come from int range, so the products stay near 2^62. For n = 4, is = 2, os = -6 the
    // reach grows by 3 * 6 = 18.
    size *= n;
    max_index += (n - 1) * (s > t ? s : t);
    if (size > INT_MAX || max_index > INT_MAX) ok = false;
  }
};

// Physical row lengths of one side of a many call: the embedding array, or
// the lengths themselves, with the last one replaced when last >= 0.
struct nphys {
  // When non-null it supplies the physical lengths, and last is then ignored.
  const int *embed;
  const int *n;
  int rank;
  // Replacement for the innermost length, in elements of its own side; -1 means none. It is 64-bit
  // because the padded length can exceed int.
  int64_t last;

  // Callers ask only for k > 0, as the outermost physical length affects no stride. So last
  // matters only from rank 2 on.
  int64_t operator[](int k) const {
    if (embed) return embed[k];
    if (k == rank - 1 && last >= 0) return last;
    return n[k];
  }
};

// Feeds the row-major tensor of the lengths n over the physical lengths
// (innermost strides is, os) into the extent.
void rowmajor_extent(extent *e, int rank, const int *n, const nphys &pin, const nphys &pout,
                     int64_t is, int64_t os) {
  // Stopping at the first failure also keeps the stride products exact: is and os have just been
  // found to fit in int when they are multiplied, so the result fits in 64 bits and the next round
  // judges it.
  for (int k = rank - 1; k >= 0 && e->ok; --k) {
    // The reach uses the logical length n[k]; the physical lengths enter only through the strides
    // of the outer dimensions.
    e->dim(n[k], is, os);
    if (k > 0) {
      is *= pin[k];
      os *= pout[k];
    }
  }
}

// Dimension rank-1 gets (is, os); going outwards is[k-1] = is[k]·nphys_in[k]
// and os[k-1] = os[k]·nphys_out[k].  Checked by rowmajor_extent first.
tensor_ptr tensor_create_rowmajor(int rank, const int *n, const nphys &pin, const nphys &pout,
                                  int64_t is, int64_t os) {
  // For n = {3, 4} without embedding and is = 2, dims[1] gets length 4 and stride 2, then is
  // becomes 2 * 4 = 8 and dims[0] gets length 3 and stride 8.
  tensor_ptr t = tensor_create(rank);
  for (int k = rank - 1; k >= 0; --k) {
    t->dims[k].n = n[k];
    // The cast loses nothing, provided rowmajor_extent has accepted the same lengths and strides:
    // it went through the same sequence of values.
    t->dims[k].is = static_cast<int>(is);
    t->dims[k].os = static_cast<int>(os);
    if (k > 0) {
      is *= pin[k];
      os *= pout[k];
    }
  }
  return t;
}

// Scaling turns strides counted in array elements into strides in reals. The int products rely on
// guru_extent_ok having checked the same products in 64 bits. A non-finite rank has no entries to
// fill, so dims is not read then.
tensor_ptr tensor_create_from_tensor_dims(int rank, const guru_dim *dims, int is_scale,
                                          int os_scale) {
  tensor_ptr t = tensor_create(rank);
  if (FINITE_RNK(rank))
    for (int i = 0; i < rank; ++i) {
      t->dims[i].n = dims[i].n;
      t->dims[i].is = dims[i].is * is_scale;
      t->dims[i].os = dims[i].os * os_scale;
    }
  return t;
}

// A single extent runs over transform and loop dimensions together, because the limits hold for
// the whole request and not for each tensor. Strides are widened before scaling: 1500000000 * 2
// would already overflow int.
bool guru_extent_ok(int rank, const guru_dim *dims, int howmany_rank, const guru_dim *howmany_dims,
                    int is_scale, int os_scale) {
  extent e;
  for (int i = 0; i < rank; ++i)
    e.dim(dims[i].n, int64_t{dims[i].is} * is_scale, int64_t{dims[i].os} * os_scale);
  // RNK_MINFTY is not a number of entries, so it must not serve as a loop bound.
  if (howmany_rank != RNK_MINFTY)
    for (int i = 0; i < howmany_rank; ++i)
      e.dim(howmany_dims[i].n, int64_t{howmany_dims[i].is} * is_scale,
            int64_t{howmany_dims[i].os} * os_scale);
  return e.ok;
}

// Checks a guru request and builds its size and loop tensors, strides
// scaled by (is_scale, os_scale); false, with no tensors, when it is refused.
bool guru_tensors(int rank, const guru_dim *dims, int howmany_rank, const guru_dim *howmany_dims,
                  int is_scale, int os_scale, tensor_ptr *sz, tensor_ptr *vecsz) {
  // The argument check has to come first, since the extent check reads the dimension arrays
  // without testing them.
  if (!guru_args_ok(rank, dims, howmany_rank, howmany_dims)) return false;
  if (!guru_extent_ok(rank, dims, howmany_rank, howmany_dims, is_scale, os_scale)) return false;
  *sz = tensor_create_from_tensor_dims(rank, dims, is_scale, os_scale);
  *vecsz = tensor_create_from_tensor_dims(howmany_rank, howmany_dims, is_scale, os_scale);
  return true;
}

// The physical lengths of one side of an r2c or c2r many call without an
// embedding array: the last length is n/2+1 complex elements on the complex
// side, 2(n/2+1) reals on the real side in place, n itself out of place.
int64_t rdft2_pad_last(int rank, const int *n, const int *nembed, bool in_place,
                       bool complex_side) {
  // -1 tells nphys to make no replacement: a given embedding array is used as it is, and rank 0
  // has no last dimension to pad.
  if (nembed || rank <= 0) return -1;
  // For n = 8 half is 5, giving 5 complex elements or 10 reals in place; for n = 7 it is 4, giving
  // 4 or 8. The 64-bit type matters for the doubling below.
  int64_t half = int64_t{n[rank - 1]} / 2 + 1;
  if (complex_side) return half;
  if (in_place) return 2 * half;
  return -1;
}

// Records in the pointer itself whether VREK_UNALIGNED was given. Marked pointers must not be
// compared with plain ones or tested for null directly; public_plan_create clears the mark before
// its null test.
real *mark(real *p, int flags) { return misalign_mark(p, (flags & VREK_UNALIGNED) ? 1 : 0); }

// One problem from the tensors and the marked pointers, planned and wrapped.
VREK_X(plan)
dft_plan_create(tensor_ptr sz, tensor_ptr vecsz, real *ri, real *ii, real *ro, real *io,
                int flags) {
  // The problem takes over both tensors, and public_plan_create takes over the problem, so nothing
  // is left to free here whether or not a plan results.
  return public_plan_create(
      dft_problem_create_consuming(std::move(sz), std::move(vecsz), mark(ri, flags),
                                   mark(ii, flags), mark(ro, flags), mark(io, flags)),
      flags);
}

// r is the real array, (rio, iio) the complex one.  A c2r out of place may
// overwrite its input.
VREK_X(plan)
rdft2_plan_create(tensor_ptr sz, tensor_ptr vecsz, real *r, real *rio, real *iio, rdft_kind kind,
                  int flags) {
  // VREK_PRESERVE_INPUT still wins, because the public flag rules clear VREK_DESTROY_INPUT when
  // both are set. The comparison needs the pointers before they are marked.
  if (kind == HC2R && r != rio) flags |= VREK_DESTROY_INPUT;
  return public_plan_create(
      rdft2_problem_create_consuming(std::move(sz), std::move(vecsz), mark(r, flags),
                                     mark(rio, flags), mark(iio, flags), kind),
      flags);
}

// The many form of r2c (R2HC: in real, out complex) and of c2r (HC2R: the
// other way round); strides and distances on the complex side count complex
// elements.
VREK_X(plan)
many_rdft2(int rank, const int *n, int howmany, real *in, const int *inembed, int istride,
           int idist, real *out, const int *onembed, int ostride, int odist, rdft_kind kind,
           int flags) {
  if (!many_args_ok(rank, n, howmany)) return nullptr;
  // From here on r names the real side and rio, iio the complex side, whichever is input. The
  // direction is carried by kind alone, hence the fixed sign -1 in the split.
  const bool r2c = kind == R2HC;
  real *r = r2c ? in : out, *rio, *iio;
  complex_array_split(-1, r2c ? out : in, &rio, &iio);
  const bool in_place = r == rio;
  // Strides are counted in reals from here on, so those of the interleaved complex side double.
  const int is_scale = r2c ? 1 : 2, os_scale = r2c ? 2 : 1;
  // In place both sides must agree on where a row starts. For r2c with n = {3, 8} and unit
  // strides, the real side steps 1 * 10 = 10 reals per row and the complex side 2 * 5 = 10.
  const nphys pin{inembed, n, rank, rdft2_pad_last(rank, n, inembed, in_place, !r2c)};
  const nphys pout{onembed, n, rank, rdft2_pad_last(rank, n, onembed, in_place, r2c)};
  const int64_t is = int64_t{istride} * is_scale, os = int64_t{ostride} * os_scale;
  extent e;
  // The complex side is measured with the full n as well, although it stores only n/2+1 elements
  // per row, so its reach is overestimated rather than missed.
  rowmajor_extent(&e, rank, n, pin, pout, is, os);
  e.dim(howmany, int64_t{idist} * is_scale, int64_t{odist} * os_scale);
  // The padded lengths need their own test, since for rank 1 they never enter a stride and the
  // extent does not see them. In place, n = 2147483647 gives 2147483648, which does not fit.
  if (!e.ok || !fits_int(pin.last) || !fits_int(pout.last)) return nullptr;

  tensor_ptr sz = tensor_create_rowmajor(rank, n, pin, pout, is, os);
  tensor_ptr vecsz = tensor_create_1d(howmany, idist * is_scale, odist * os_scale);
  return rdft2_plan_create(std::move(sz), std::move(vecsz), r, rio, iio, kind, flags);
}

// Returns a new array that the caller must release with kernel_free. At least one entry is
// allocated, so rank 0 does not ask for an empty array. kind is read only for rank > 0, which is
// why the entries insist on it just then.
rdft_kind *r2r_kind_map(int rank, const VREK_X(r2r_kind) *kind) {
  // Indexed by the public kind number, so the order must match the VREK_R2HC to VREK_RODFT11
  // values 0 to 10.
  static const rdft_kind map[] = {R2HC,    HC2R,    DHT,     REDFT00, REDFT01, REDFT10,
                                  REDFT11, RODFT00, RODFT01, RODFT10, RODFT11};
  rdft_kind *k = kernel_new_array<rdft_kind>(static_cast<std::size_t>(imax(rank, 1)));
  for (int i = 0; i < rank; ++i) k[i] = (kind[i] >= 0 && kind[i] <= 10) ? map[kind[i]] : R2HC;
  return k;
}

VREK_X(plan)
r2r_plan_create(tensor_ptr sz, tensor_ptr vecsz, real *in, real *out, int rank,
                const VREK_X(r2r_kind) *kind, int flags) {
  rdft_kind *k = r2r_kind_map(rank, kind);
  VREK_X(plan)
  p = public_plan_create(rdft_problem_create_consuming(std::move(sz), std::move(vecsz),
                                                       mark(in, flags), mark(out, flags), k),
                         flags);
  // Released only after planning has returned, and on the path without a plan too.
  kernel_free(k);
  return p;
}

}  // namespace
}  // namespace VREK_NS

using namespace VREK_NS;

extern "C" {

// ------------------------------------------------------------------ complex

VREK_X(plan)
VREK_X(plan_many_dft)(int rank, const int *n, int howmany, real *in, const int *inembed,
                      int istride, int idist, real *out, const int *onembed, int ostride, int odist,
                      int sign, int flags) {
  if (!many_args_ok(rank, n, howmany)) return nullptr;
  // Both sides hold the same number of elements, so no row needs padding and last is -1.
  const nphys pin{inembed, n, rank, -1}, pout{onembed, n, rank, -1};
  extent e;
  rowmajor_extent(&e, rank, n, pin, pout, 2 * int64_t{istride}, 2 * int64_t{ostride});
  e.dim(howmany, 2 * int64_t{idist}, 2 * int64_t{odist});
  if (!e.ok) return nullptr;

  real *ri, *ii, *ro, *io;
  // The sign goes no further than these two splits: dft_plan_create has no sign argument, and the
  // direction lives in the order of the part pointers. Input and output must therefore be split
  // with the same sign.
  complex_array_split(sign, in, &ri, &ii);
  complex_array_split(sign, out, &ro, &io);
  tensor_ptr sz =
      tensor_create_rowmajor(rank, n, pin, pout, 2 * int64_t{istride}, 2 * int64_t{ostride});
  // Plain int products are enough here, because e.dim has accepted the same values computed in 64
  // bits.
  tensor_ptr vecsz = tensor_create_1d(howmany, 2 * idist, 2 * odist);
  return dft_plan_create(std::move(sz), std::move(vecsz), ri, ii, ro, io, flags);
}

VREK_X(plan) VREK_X(plan_dft)(int rank, const int *n, real *in, real *out, int sign, int flags) {
  // With howmany 1 the distances add (1 - 1) * 2 = 0 to the reach, so their value 1 is only a
  // filler.
  return VREK_X(plan_many_dft)(rank, n, 1, in, nullptr, 1, 1, out, nullptr, 1, 1, sign, flags);
}

VREK_X(plan) VREK_X(plan_dft_1d)(int n, real *in, real *out, int sign, int flags) {
  // A local array is enough, as the lengths are copied into the tensor during the call.
  int sizes[1] = {n};
  return VREK_X(plan_dft)(1, sizes, in, out, sign, flags);
}

VREK_X(plan) VREK_X(plan_dft_2d)(int n0, int n1, real *in, real *out, int sign, int flags) {
  int sizes[2] = {n0, n1};
  return VREK_X(plan_dft)(2, sizes, in, out, sign, flags);
}

VREK_X(plan) VREK_X(plan_dft_3d)(int n0, int n1, int n2, real *in, real *out, int sign, int flags) {
  int sizes[3] = {n0, n1, n2};
  return VREK_X(plan_dft)(3, sizes, in, out, sign, flags);
}

VREK_X(plan)
VREK_X(plan_guru_dft)(int rank, const guru_dim *dims, int howmany_rank,
                      const guru_dim *howmany_dims, real *in, real *out, int sign, int flags) {
  tensor_ptr sz, vecsz;
  // Both sides are interleaved, so both scales are 2. A refusal returns before any array pointer
  // is looked at.
  if (!guru_tensors(rank, dims, howmany_rank, howmany_dims, 2, 2, &sz, &vecsz)) return nullptr;
  real *ri, *ii, *ro, *io;
  complex_array_split(sign, in, &ri, &ii);
  complex_array_split(sign, out, &ro, &io);
  return dft_plan_create(std::move(sz), std::move(vecsz), ri, ii, ro, io, flags);
}

VREK_X(plan)
VREK_X(plan_guru_split_dft)(int rank, const guru_dim *dims, int howmany_rank,
                            const guru_dim *howmany_dims, real *ri, real *ii, real *ro, real *io,
                            int flags) {
  tensor_ptr sz, vecsz;
  // Split parts are plain real arrays, so strides stay unscaled. The pointers go on in the order
  // given, which is what fixes the direction.
  if (!guru_tensors(rank, dims, howmany_rank, howmany_dims, 1, 1, &sz, &vecsz)) return nullptr;
  return dft_plan_create(std::move(sz), std::move(vecsz), ri, ii, ro, io, flags);
}

// -------------------------------------------------------------- r2c and c2r

VREK_X(plan)
VREK_X(plan_many_dft_r2c)(int rank, const int *n, int howmany, real *in, const int *inembed,
                          int istride, int idist, real *out, const int *onembed, int ostride,
                          int odist, int flags) {
  return many_rdft2(rank, n, howmany, in, inembed, istride, idist, out, onembed, ostride, odist,
                    R2HC, flags);
}

VREK_X(plan) VREK_X(plan_dft_r2c)(int rank, const int *n, real *in, real *out, int flags) {
  return VREK_X(plan_many_dft_r2c)(rank, n, 1, in, nullptr, 1, 1, out, nullptr, 1, 1, flags);
}

VREK_X(plan) VREK_X(plan_dft_r2c_1d)(int n, real *in, real *out, int flags) {
  int sizes[1] = {n};
  return VREK_X(plan_dft_r2c)(1, sizes, in, out, flags);
}

VREK_X(plan) VREK_X(plan_dft_r2c_2d)(int n0, int n1, real *in, real *out, int flags) {
  int sizes[2] = {n0, n1};
  return VREK_X(plan_dft_r2c)(2, sizes, in, out, flags);
}

VREK_X(plan) VREK_X(plan_dft_r2c_3d)(int n0, int n1, int n2, real *in, real *out, int flags) {
  int sizes[3] = {n0, n1, n2};
  return VREK_X(plan_dft_r2c)(3, sizes, in, out, flags);
}

VREK_X(plan)
VREK_X(plan_guru_dft_r2c)(int rank, const guru_dim *dims, int howmany_rank,
                          const guru_dim *howmany_dims, real *in, real *out, int flags) {
  tensor_ptr sz, vecsz;
  // Real input keeps its strides and interleaved output doubles them. No row padding is derived
  // here, in place or not.
  if (!guru_tensors(rank, dims, howmany_rank, howmany_dims, 1, 2, &sz, &vecsz)) return nullptr;
  real *ro, *io;
  complex_array_split(-1, out, &ro, &io);
  return rdft2_plan_create(std::move(sz), std::move(vecsz), in, ro, io, R2HC, flags);
}

VREK_X(plan)
VREK_X(plan_guru_split_dft_r2c)(int rank, const guru_dim *dims, int howmany_rank,
                                const guru_dim *howmany_dims, real *in, real *ro, real *io,
                                int flags) {
  tensor_ptr sz, vecsz;
  if (!guru_tensors(rank, dims, howmany_rank, howmany_dims, 1, 1, &sz, &vecsz)) return nullptr;
  return rdft2_plan_create(std::move(sz), std::move(vecsz), in, ro, io, R2HC, flags);
}

VREK_X(plan)
VREK_X(plan_many_dft_c2r)(int rank, const int *n, int howmany, real *in, const int *inembed,
                          int istride, int idist, real *out, const int *onembed, int ostride,
                          int odist, int flags) {
  return many_rdft2(rank, n, howmany, in, inembed, istride, idist, out, onembed, ostride, odist,
                    HC2R, flags);
}

VREK_X(plan) VREK_X(plan_dft_c2r)(int rank, const int *n, real *in, real *out, int flags) {
  return VREK_X(plan_many_dft_c2r)(rank, n, 1, in, nullptr, 1, 1, out, nullptr, 1, 1, flags);
}

VREK_X(plan) VREK_X(plan_dft_c2r_1d)(int n, real *in, real *out, int flags) {
  int sizes[1] = {n};
  return VREK_X(plan_dft_c2r)(1, sizes, in, out, flags);
}

VREK_X(plan) VREK_X(plan_dft_c2r_2d)(int n0, int n1, real *in, real *out, int flags) {
  int sizes[2] = {n0, n1};
  return VREK_X(plan_dft_c2r)(2, sizes, in, out, flags);
}

VREK_X(plan) VREK_X(plan_dft_c2r_3d)(int n0, int n1, int n2, real *in, real *out, int flags) {
  int sizes[3] = {n0, n1, n2};
  return VREK_X(plan_dft_c2r)(3, sizes, in, out, flags);
}

VREK_X(plan)
VREK_X(plan_guru_dft_c2r)(int rank, const guru_dim *dims, int howmany_rank,
                          const guru_dim *howmany_dims, real *in, real *out, int flags) {
  tensor_ptr sz, vecsz;
  // The scales are those of r2c exchanged: the input is now the interleaved side.
  if (!guru_tensors(rank, dims, howmany_rank, howmany_dims, 2, 1, &sz, &vecsz)) return nullptr;
  real *ri, *ii;
  complex_array_split(-1, in, &ri, &ii);
  // The real array comes first whatever the direction, so the output is passed ahead of the input
  // parts. Swapping them would also defeat the in-place test in rdft2_plan_create.
  return rdft2_plan_create(std::move(sz), std::move(vecsz), out, ri, ii, HC2R, flags);
}

VREK_X(plan)
VREK_X(plan_guru_split_dft_c2r)(int rank, const guru_dim *dims, int howmany_rank,
                                const guru_dim *howmany_dims, real *ri, real *ii, real *out,
                                int flags) {
  tensor_ptr sz, vecsz;
  if (!guru_tensors(rank, dims, howmany_rank, howmany_dims, 1, 1, &sz, &vecsz)) return nullptr;
  // In place is judged by out == ri alone; with any other out the input counts as free to
  // overwrite unless VREK_PRESERVE_INPUT is set.
  return rdft2_plan_create(std::move(sz), std::move(vecsz), out, ri, ii, HC2R, flags);
}

// --------------------------------------------------------------------- r2r

VREK_X(plan)
VREK_X(plan_many_r2r)(int rank, const int *n, int howmany, real *in, const int *inembed,
                      int istride, int idist, real *out, const int *onembed, int ostride, int odist,
                      const VREK_X(r2r_kind) *kind, int flags) {
  // The kinds are needed only when there are dimensions; rank 0 may come with a null kind.
  if (!many_args_ok(rank, n, howmany) || (rank > 0 && !kind)) return nullptr;
  const nphys pin{inembed, n, rank, -1}, pout{onembed, n, rank, -1};
  extent e;
  // Elements are single reals on both sides, so strides and distances go in unscaled.
  rowmajor_extent(&e, rank, n, pin, pout, istride, ostride);
  e.dim(howmany, idist, odist);
  if (!e.ok) return nullptr;

  tensor_ptr sz = tensor_create_rowmajor(rank, n, pin, pout, istride, ostride);
  tensor_ptr vecsz = tensor_create_1d(howmany, idist, odist);
  return r2r_plan_create(std::move(sz), std::move(vecsz), in, out, rank, kind, flags);
}

VREK_X(plan)
VREK_X(plan_r2r)(int rank, const int *n, real *in, real *out, const VREK_X(r2r_kind) *kind,
                 int flags) {
  return VREK_X(plan_many_r2r)(rank, n, 1, in, nullptr, 1, 1, out, nullptr, 1, 1, kind, flags);
}

VREK_X(plan) VREK_X(plan_r2r_1d)(int n, real *in, real *out, VREK_X(r2r_kind) kind, int flags) {
  int sizes[1] = {n};
  VREK_X(r2r_kind) kinds[1] = {kind};
  return VREK_X(plan_r2r)(1, sizes, in, out, kinds, flags);
}

VREK_X(plan)
VREK_X(plan_r2r_2d)(int n0, int n1, real *in, real *out, VREK_X(r2r_kind) kind0,
                    VREK_X(r2r_kind) kind1, int flags) {
  int sizes[2] = {n0, n1};
  // Kinds follow the order of the sizes: kind0 belongs to n0, the outermost dimension.
  VREK_X(r2r_kind) kinds[2] = {kind0, kind1};
  return VREK_X(plan_r2r)(2, sizes, in, out, kinds, flags);
}

VREK_X(plan)
VREK_X(plan_r2r_3d)(int n0, int n1, int n2, real *in, real *out, VREK_X(r2r_kind) kind0,
                    VREK_X(r2r_kind) kind1, VREK_X(r2r_kind) kind2, int flags) {
  int sizes[3] = {n0, n1, n2};
  VREK_X(r2r_kind) kinds[3] = {kind0, kind1, kind2};
  return VREK_X(plan_r2r)(3, sizes, in, out, kinds, flags);
}

VREK_X(plan)
VREK_X(plan_guru_r2r)(int rank, const guru_dim *dims, int howmany_rank,
                      const guru_dim *howmany_dims, real *in, real *out,
                      const VREK_X(r2r_kind) *kind, int flags) {
  tensor_ptr sz, vecsz;
  // r2r_kind_map reads one kind per dimension without a null test, so this check has to happen
  // before it is reached.
  if (rank > 0 && !kind) return nullptr;
  if (!guru_tensors(rank, dims, howmany_rank, howmany_dims, 1, 1, &sz, &vecsz)) return nullptr;
  return r2r_plan_create(std::move(sz), std::move(vecsz), in, out, rank, kind, flags);
}

}  // extern "C"
