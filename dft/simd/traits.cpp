// The vector traits records and their applicability tests.  Every test runs
// the processor check first, on every call (it is cached after the first),
// then compares pointers, strides and flags in a fixed order and refuses at
// the first condition that fails.
#include <cstdint>

#include "dft/simd/codelet.h"
#include "kernel/planner.h"

namespace VREK_NS {

namespace {

// Two transforms or columns side by side in each vector.
constexpr bool two_per_vector = simd_vector_length == 2;

bool no_simd(const planner *plnr) { return (plnr->problem_flags & NO_SIMD) != 0; }

// q = p + 1 real, both as marked: the same marks, one real apart.
bool one_after(const real *q, const real *p) {
  // Compared as integers, so no pointer arithmetic is done on a marked address. With 8-byte reals,
  // p at 4096 needs q at 4104; the reverse order, q at 4088, fails.
  return reinterpret_cast<std::uintptr_t>(q) == reinterpret_cast<std::uintptr_t>(p) + sizeof(real);
}

// A loop count of whole vectors.
bool whole_vectors(int n) { return n % simd_vector_length == 0; }

// Zero in a descriptor leaves that stride free. A fixed os of 2 accepts only os = 2, while a fixed
// os of 0 accepts any.
bool fixed_ok(int fixed, int actual) { return fixed == 0 || fixed == actual; }

bool direct_fixed_ok(const dft_direct_desc *d, int is, int os, int ivs, int ovs) {
  return fixed_ok(d->is, is) && fixed_ok(d->os, os) && fixed_ok(d->ivs, ivs) &&
         fixed_ok(d->ovs, ovs);
}

bool twiddle_fixed_ok(const dft_twiddle_desc *d, int ios, int vs, int dist) {
  return fixed_ok(d->ios, ios) && fixed_ok(d->vs, vs) && fixed_ok(d->dist, dist);
}

// n1 access: p loaded, q stored, their partners one real after them.
bool n1_ok(const dft_direct_desc *d, const real *p, const real *p_partner, const real *q,
           const real *q_partner, int is, int os, int v, int ivs, int ovs, const planner *plnr) {
  return have_simd() && ALIGNED(p) && ALIGNED(q) && !no_simd(plnr) && ALIGNED_STRIDE(is) &&
         ALIGNED_STRIDE(os) && ALIGNED_STRIDE(ivs) && ALIGNED_STRIDE(ovs) &&
         one_after(p_partner, p) && one_after(q_partner, q) && whole_vectors(v) &&
         direct_fixed_ok(d, is, os, ivs, ovs);
}

// n2 access: the input in whole vectors, the second transform of a vector
// that holds two at the next complex value.
bool n2_ok(const dft_direct_desc *d, const real *p, const real *p_partner, const real *q,
           const real *q_partner, int is, int os, int v, int ivs, int ovs, const planner *plnr) {
  const bool ivs_ok = two_per_vector ? ivs == 2 : ALIGNED_VECTOR_STRIDE(ivs);
  return have_simd() && ALIGNED_VECTOR(p) && ALIGNED(q) && !no_simd(plnr) &&
         ALIGNED_VECTOR_STRIDE(is) && ALIGNED_STRIDE(os) && ivs_ok && ALIGNED_STRIDE(ovs) &&
         one_after(p_partner, p) && one_after(q_partner, q) && whole_vectors(v) &&
         direct_fixed_ok(d, is, os, ivs, ovs);
}

bool t1_ok(const dft_twiddle_desc *d, const real *p, const real *partner, int ios, int vs, int m,
           int dist, const planner *plnr) {
  const bool dist_ok = two_per_vector ? dist == 2 : ALIGNED_VECTOR_STRIDE(dist);
  return have_simd() && ALIGNED_VECTOR(p) && !no_simd(plnr) && ALIGNED_VECTOR_STRIDE(ios) &&
         dist_ok && one_after(partner, p) && whole_vectors(m) && twiddle_fixed_ok(d, ios, vs, dist);
}

bool q1_ok(const dft_twiddle_desc *d, const real *p, const real *partner, int ios, int vs, int m,
           int dist, const planner *plnr) {
  return have_simd() && ALIGNED(p) && !no_simd(plnr) && ALIGNED_STRIDE(ios) && ALIGNED_STRIDE(vs) &&
         ALIGNED_STRIDE(dist) && one_after(partner, p) && whole_vectors(m) &&
         twiddle_fixed_ok(d, ios, vs, dist);
}

}  // namespace

bool traits_n1fv_ok(const dft_direct_desc *d, const real *ri, const real *ii, const real *ro,
                    const real *io, int is, int os, int vl, int ivs, int ovs, const planner *plnr) {
  return n1_ok(d, ri, ii, ro, io, is, os, vl, ivs, ovs, plnr);
}

bool traits_n1bv_ok(const dft_direct_desc *d, const real *ri, const real *ii, const real *ro,
                    const real *io, int is, int os, int vl, int ivs, int ovs, const planner *plnr) {
  return n1_ok(d, ii, ri, io, ro, is, os, vl, ivs, ovs, plnr);
}

bool traits_n2fv_ok(const dft_direct_desc *d, const real *ri, const real *ii, const real *ro,
                    const real *io, int is, int os, int vl, int ivs, int ovs, const planner *plnr) {
  return n2_ok(d, ri, ii, ro, io, is, os, vl, ivs, ovs, plnr);
}

bool traits_n2bv_ok(const dft_direct_desc *d, const real *ri, const real *ii, const real *ro,
                    const real *io, int is, int os, int vl, int ivs, int ovs, const planner *plnr) {
  return n2_ok(d, ii, ri, io, ro, is, os, vl, ivs, ovs, plnr);
}

bool traits_t1fv_ok(const dft_twiddle_desc *d, const real *rio, const real *iio, int ios, int vs,
                    int m, int dist, const planner *plnr) {
  return t1_ok(d, rio, iio, ios, vs, m, dist, plnr);
}

bool traits_t1bv_ok(const dft_twiddle_desc *d, const real *rio, const real *iio, int ios, int vs,
                    int m, int dist, const planner *plnr) {
  return t1_ok(d, iio, rio, ios, vs, m, dist, plnr);
}

bool traits_q1fv_ok(const dft_twiddle_desc *d, const real *rio, const real *iio, int ios, int vs,
                    int m, int dist, const planner *plnr) {
  return q1_ok(d, rio, iio, ios, vs, m, dist, plnr);
}

bool traits_q1bv_ok(const dft_twiddle_desc *d, const real *rio, const real *iio, int ios, int vs,
                    int m, int dist, const planner *plnr) {
  return q1_ok(d, iio, rio, ios, vs, m, dist, plnr);
}

// A const object at namespace scope has internal linkage by default. The extern declarations in
// dft/simd/codelet.h, included above, are what let other files refer to these records, so that
// include must stay.
const dft_direct_traits n1fv_traits = {traits_n1fv_ok, simd_vector_length};
const dft_direct_traits n1bv_traits = {traits_n1bv_ok, simd_vector_length};
const dft_direct_traits n2fv_traits = {traits_n2fv_ok, simd_vector_length};
const dft_direct_traits n2bv_traits = {traits_n2bv_ok, simd_vector_length};
const dft_twiddle_traits t1fv_traits = {traits_t1fv_ok, simd_vector_length};
const dft_twiddle_traits t1bv_traits = {traits_t1bv_ok, simd_vector_length};
const dft_twiddle_traits q1fv_traits = {traits_q1fv_ok, simd_vector_length};
const dft_twiddle_traits q1bv_traits = {traits_q1bv_ok, simd_vector_length};

}  // namespace VREK_NS
