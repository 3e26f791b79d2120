// dft-rank0: problems with nothing to transform (sz of rank 0), that is
// copies of one complex value or of a vector of them, never in place.
#include <cstdint>
#include <cstring>

#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/traits.h"
#include "kernel/rank0-inl.h"

namespace VREK_NS {

namespace {

using rank0 = rank0_plan<dft_traits>;
using arrays = dft_traits::arrays;

// One pointer exactly one real after another, compared as stored.
bool one_real_after(const real *a, const real *b) {
  return reinterpret_cast<std::uintptr_t>(a) ==
         reinterpret_cast<std::uintptr_t>(b) + sizeof(real);
}

int applicable_cpy1(const dft_problem *p) { return p->vecsz->rnk == 0; }

int applicable_vec(const dft_problem *p) { return p->vecsz->rnk == 1 && p->ro != p->ri; }

int applicable_io1(const dft_problem *p) {
  return applicable_vec(p) && p->vecsz->dims[0].is == 1 && p->vecsz->dims[0].os == 1;
}

int applicable_io2r(const dft_problem *p) {
  return applicable_vec(p) && p->vecsz->dims[0].is == 2 && p->vecsz->dims[0].os == 2 &&
         one_real_after(p->ii, p->ri) && one_real_after(p->io, p->ro);
}

int applicable_io2i(const dft_problem *p) {
  return applicable_vec(p) && p->vecsz->dims[0].is == 2 && p->vecsz->dims[0].os == 2 &&
         one_real_after(p->ri, p->ii) && one_real_after(p->ro, p->io);
}

void apply_cpy1(const rank0 *, const arrays &a) {
  real r = a.ri[0], i = a.ii[0];
  a.ro[0] = r;
  a.io[0] = i;
}

void apply_vec(const rank0 *pln, const arrays &a) {
  const std::ptrdiff_t ivs = pln->ivs, ovs = pln->ovs;
  const int vl = pln->vl;
  real *const ri = a.ri, *const ii = a.ii, *const ro = a.ro, *const io = a.io;
  for (int k = 0; k < vl; ++k) {
    // Both parts are read before either is written: the output real part
    // may alias the input imaginary part.
    real r = ri[k * ivs], i = ii[k * ivs];
    ro[k * ovs] = r;
    io[k * ovs] = i;
  }
}

// The block copies: the two arrays are distinct (never in place), but a
// caller may hand partly overlapping blocks, which memmove keeps defined.
void apply_io1(const rank0 *pln, const arrays &a) {
  std::memmove(a.ro, a.ri, sizeof(real) * static_cast<std::size_t>(pln->vl));
  std::memmove(a.io, a.ii, sizeof(real) * static_cast<std::size_t>(pln->vl));
}

void apply_io2r(const rank0 *pln, const arrays &a) {
  std::memmove(a.ro, a.ri, sizeof(real) * 2 * static_cast<std::size_t>(pln->vl));
}

void apply_io2i(const rank0 *pln, const arrays &a) {
  std::memmove(a.io, a.ii, sizeof(real) * 2 * static_cast<std::size_t>(pln->vl));
}

const rank0_variant<dft_traits> rank0_variants[] = {
    {apply_cpy1, applicable_cpy1, "dft-rank0-cpy1"},
    {apply_vec, applicable_vec, "dft-rank0-vec"},
    {apply_io1, applicable_io1, "dft-rank0-io1-memcpy"},
    {apply_io2r, applicable_io2r, "dft-rank0-io2r-memcpy"},
    {apply_io2i, applicable_io2i, "dft-rank0-io2i-memcpy"},
};

}  // namespace

void VREK_X(dft_rank0_register)(planner *plnr) { rank0_register<dft_traits>(plnr, rank0_variants); }

}  // namespace VREK_NS
