// dft-rank0: problems with nothing to transform (sz of rank 0), that is
// copies of one complex value or of a vector of them, never in place.
#include <cstdint>
#include <cstring>

#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/kind_desc.h"
#include "kernel/rank0-inl.h"

namespace VREK_NS {

namespace {

using rank0 = rank0_plan<dft_kind_desc>;
using arrays = dft_kind_desc::arrays;

// One pointer exactly one real after another, compared as stored.
bool one_real_after(const real *a, const real *b) {
  return reinterpret_cast<std::uintptr_t>(a) == reinterpret_cast<std::uintptr_t>(b) + sizeof(real);
}

bool applicable_cpy1(const dft_problem *p) { return p->vecsz->rnk == 0; }

bool applicable_vec(const dft_problem *p) { return p->vecsz->rnk == 1 && p->ro != p->ri; }

bool applicable_io1(const dft_problem *p) {
  return applicable_vec(p) && p->vecsz->dims[0].is == 1 && p->vecsz->dims[0].os == 1;
}

bool applicable_io2r(const dft_problem *p) {
  return applicable_vec(p) && p->vecsz->dims[0].is == 2 && p->vecsz->dims[0].os == 2 &&
         one_real_after(p->ii, p->ri) && one_real_after(p->io, p->ro);
}

bool applicable_io2i(const dft_problem *p) {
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

// The span of addresses, in bytes, that the part at p covers over n turns
// of step t and vl elements of step v.
struct span {
  std::uintptr_t lo, hi;
};
span span_of(const real *p, int n, std::ptrdiff_t t, int vl, std::ptrdiff_t v) {
  const std::ptrdiff_t a = (n - 1) * t, b = (vl - 1) * v;
  const std::ptrdiff_t lo = (a < 0 ? a : 0) + (b < 0 ? b : 0),
                       hi = (a > 0 ? a : 0) + (b > 0 ? b : 0);
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
  return {at + static_cast<std::uintptr_t>(lo * static_cast<std::ptrdiff_t>(sizeof(real))),
          at + static_cast<std::uintptr_t>(hi * static_cast<std::ptrdiff_t>(sizeof(real))) +
              sizeof(real)};
}
span join(span x, span y) { return {x.lo < y.lo ? x.lo : y.lo, x.hi > y.hi ? x.hi : y.hi}; }

// n turns of apply_vec along a vector loop.  When the turns step through
// the output closer together than the elements of one turn do (a batch of
// columns copied back into rows, say), the turns are taken a block at a
// time and element by element within it, so that the output is written a
// row at a time; one turn after another would write a column at a time.  Where the two sides may overlap the order is kept as
// the loop gives it.
void loop_vec(const rank0 *pln, int n, const dft_kind_desc::steps &s, const arrays &a) {
  const std::ptrdiff_t ivs = pln->ivs, ovs = pln->ovs, tin = s.in, tout = s.out;
  const int vl = pln->vl;
  const auto mag = [](std::ptrdiff_t x) { return x < 0 ? -x : x; };
  bool across = n > 1 && vl > 1 && mag(tout) < mag(ovs);
  if (across) {
    const span in = join(span_of(a.ri, n, tin, vl, ivs), span_of(a.ii, n, tin, vl, ivs));
    const span out = join(span_of(a.ro, n, tout, vl, ovs), span_of(a.io, n, tout, vl, ovs));
    across = in.hi <= out.lo || out.hi <= in.lo;
  }
  if (!across) {
    for (int i = 0; i < n; ++i) apply_vec(pln, dft_kind_desc::shift(a, s, i));
    return;
  }
  // A block of turns writes one 64-byte line of a row, and reads a few
  // lines of as many rows, which stay in cache while the block lasts.
  constexpr int block = 64 / (2 * static_cast<int>(sizeof(real)));
  for (int i0 = 0; i0 < n; i0 += block) {
    const int i1 = n - i0 < block ? n : i0 + block;
    for (int k = 0; k < vl; ++k) {
      for (int i = i0; i < i1; ++i) {
        const std::ptrdiff_t x = i * tin + k * ivs, y = i * tout + k * ovs;
        real r = a.ri[x], im = a.ii[x];
        a.ro[y] = r;
        a.io[y] = im;
      }
    }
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

const rank0_variant<dft_kind_desc> rank0_variants[] = {
    {apply_cpy1, applicable_cpy1, "dft-rank0-cpy1", nullptr},
    {apply_vec, applicable_vec, "dft-rank0-vec", loop_vec},
    {apply_io1, applicable_io1, "dft-rank0-io1-memcpy", nullptr},
    {apply_io2r, applicable_io2r, "dft-rank0-io2r-memcpy", nullptr},
    {apply_io2i, applicable_io2i, "dft-rank0-io2i-memcpy", nullptr},
};

}  // namespace

void VREK_X(dft_rank0_register)(planner *plnr) {
  rank0_register<dft_kind_desc>(plnr, rank0_variants);
}

}  // namespace VREK_NS
