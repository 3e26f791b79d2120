// The direct real-data codelet solvers: one codelet run on a problem of
// exactly its size and kind, alone or under one vector loop; the codelet
// runs the loop itself.  The rdft solver shows a codelet the one-array
// halfcomplex layout as a real-part pointer and an imaginary-part pointer
// with a negated stride table; the rdft2 solver passes the two arrays of the
// split complex side and clears the imaginary parts the codelet leaves.
#include <cstdint>
#include <limits>

#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/stride.h"
#include "kernel/tensor.h"
#include "rdft/codelet.h"

namespace VREK_NS {

// The k-th imaginary part then lies at this offset minus k s. With n = 8 and s = 1, r2hc puts it
// at 8 - k, so part 3 is element 5; a shifted kind, whose part 0 is a stored value, puts it at 7 -
// k. The stride is widened first so that the product is not formed in int.
std::ptrdiff_t rdft_direct_imag_offset(rdft_kind kind, int n, int stride) {
  const std::ptrdiff_t s = stride;
  return kind == R2HC || kind == HC2R ? s * n : s * (n - 1);
}

namespace {

// Whether stride tables of n entries of stride s and of -s hold ints.
bool tables_fit(int n, int s) {
  // The product is taken in 64 bits: n = 3 and s = 2^30 give 2^31, one above the largest int, and
  // are refused. The smallest int is excluded both as stride and as last entry because its
  // negative, needed for the imaginary-part table, is not an int.
  const std::int64_t last = std::int64_t(n - 1) * s;
  return s != std::numeric_limits<int>::min() && last >= std::numeric_limits<int>::min() + 1 &&
         last <= std::numeric_limits<int>::max();
}

// The three families of direct real-data codelets.
struct r2hc_family {
  using desc_type = r2hc_direct_desc;
  using codelet_type = r2hc_direct_codelet;
  static rdft_kind kind(const desc_type *d) { return rdft_kind(d->traits->kind); }
  static int vl(const desc_type *d) { return d->traits->vl; }
};
struct hc2r_family {
  using desc_type = hc2r_direct_desc;
  using codelet_type = hc2r_direct_codelet;
  static rdft_kind kind(const desc_type *d) { return rdft_kind(d->traits->kind); }
  static int vl(const desc_type *d) { return d->traits->vl; }
};
struct r2r_family {
  using desc_type = r2r_direct_desc;
  using codelet_type = r2r_direct_codelet;
  // Read from the descriptor, not from the traits: one r2r traits record serves codelets of
  // different kinds.
  static rdft_kind kind(const desc_type *d) { return rdft_kind(d->kind); }
  static int vl(const desc_type *d) { return d->traits->vl; }
};

template <typename F>
struct direct_solver : solver {
  // Descriptor and name are kept as pointers, not copied, so both must live as long as the solver,
  // and the solver as long as its plans, which print the name through it.
  direct_solver(typename F::codelet_type k, const typename F::desc_type *d)
      : desc(d), codelet(k), size(d->size), kind(F::kind(d)), name(d->name) {}

  const typename F::desc_type *desc;
  typename F::codelet_type codelet;
  int size;
  rdft_kind kind;
  const char *name;
};

// ----------------------------------------------------------------- rdft

template <typename F>
struct rdft_direct_solver final : direct_solver<F> {
  using direct_solver<F>::direct_solver;
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

template <typename F>
struct rdft_direct_plan final : rdft_plan {
  // The plan owns its tables. An r2r plan does not set im_part, so null is passed for it.
  ~rdft_direct_plan() override {
    stride_table_destroy(real_side);
    stride_table_destroy(re_part);
    stride_table_destroy(im_part);
  }
  void apply(real *I, real *O) override;
  void print(printer *p) const override {
    p->print("(rdft-%s-direct-%d%v \"%s\")", rdft_kind_name(slv->kind), slv->size, vl, slv->name);
  }

  // r2r: the input and the output tables, no imaginary-part table
  stride_table real_side = nullptr;
  stride_table re_part = nullptr;
  stride_table im_part = nullptr;
  std::ptrdiff_t ioff = 0;
  int vl = 1, ivs = 0, ovs = 0;
  typename F::codelet_type codelet = nullptr;
  const rdft_direct_solver<F> *slv = nullptr;
};

template <>
void rdft_direct_plan<r2hc_family>::apply(real *I, real *O) {
  // The real parts run up from O and the imaginary parts down from O + ioff. With n = 8 and stride
  // 1 these are O[0] to O[4] and O[7] to O[5]. Imaginary part 0 would be O[8], past the transform,
  // and part 4 would be the real O[4], so this layout relies on the codelet leaving both
  // unwritten.
  codelet(I, O, O + ioff, real_side, re_part, im_part, vl, ivs, ovs);
}
template <>
void rdft_direct_plan<hc2r_family>::apply(real *I, real *O) {
  codelet(I, I + ioff, O, re_part, im_part, real_side, vl, ivs, ovs);
}
template <>
void rdft_direct_plan<r2r_family>::apply(real *I, real *O) {
  codelet(I, O, real_side, re_part, vl, ivs, ovs);
}

// The test sees the strides and the pointer arrangement that apply hands to the codelet, so a
// change to the arguments of one has to be made in the other.
bool traits_accept(const r2hc_direct_desc *d, const rdft_problem *p, std::ptrdiff_t ioff, int vl,
                   int ivs, int ovs) {
  const tensor_dim &t = p->sz->dims[0];
  return d->traits->test(d, p->I, p->O, ptr_add_reals(p->O, ioff), t.is, t.os, -t.os, vl, ivs, ovs);
}
bool traits_accept(const hc2r_direct_desc *d, const rdft_problem *p, std::ptrdiff_t ioff, int vl,
                   int ivs, int ovs) {
  const tensor_dim &t = p->sz->dims[0];
  return d->traits->test(d, p->I, ptr_add_reals(p->I, ioff), p->O, t.is, -t.is, t.os, vl, ivs, ovs);
}
bool traits_accept(const r2r_direct_desc *d, const rdft_problem *p, std::ptrdiff_t, int vl, int ivs,
                   int ovs) {
  const tensor_dim &t = p->sz->dims[0];
  return d->traits->test(d, p->I, p->O, t.is, t.os, vl, ivs, ovs);
}

template <typename F>
plan_ptr rdft_direct_solver<F>::make_plan(const problem *p_, planner *) const {
  if (!problem_is_rdft(p_)) return nullptr;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  // The rank is checked before dims[0] and kind[0] are read. Either vector rank is reduced to vl,
  // ivs and ovs further down, so one path serves both.
  if (p->sz->rnk != 1 || !(p->vecsz->rnk == 0 || p->vecsz->rnk == 1)) return nullptr;
  const tensor_dim &t = p->sz->dims[0];
  if (t.n != this->size || p->kind[0] != this->kind) return nullptr;
  // Relies on the order of the kinds: r2hc to r2hc11 come before HC2R, and hc2r to hc2r11 before
  // DHT. A kind inserted out of this order would select the wrong side or the wrong tables.
  const bool halfcomplex = this->kind < DHT;
  // the halfcomplex side: the output of kinds r2hc .. r2hc11, the input of hc2r .. hc2r11
  const int s = this->kind < HC2R ? t.os : t.is;
  const std::ptrdiff_t ioff = halfcomplex ? rdft_direct_imag_offset(this->kind, t.n, s) : 0;
  int vl, ivs, ovs;
  tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
  if (!traits_accept(this->desc, p, ioff, vl, ivs, ovs)) return nullptr;
  // In place under a loop, differing layouts would let one transform overwrite input that a later
  // one has yet to read: with n = 8, unit strides, ivs = 8 and ovs = 16, transform 1 writes
  // elements 16 to 23, the input of transform 2. Without a loop there is no other transform to
  // disturb.
  if (p->I == p->O && p->vecsz->rnk == 1 && !tensor_inplace_strides2(p->sz, p->vecsz))
    return nullptr;
  if (!tables_fit(t.n, t.is) || !tables_fit(t.n, t.os)) return nullptr;

  auto pln = plan_create<rdft_direct_plan<F>>();
  pln->codelet = this->codelet;
  if (halfcomplex) {
    // h counts the stored real parts. For n = 8, r2hc has 5 of them (0 to 4) and an imaginary
    // table of 8 - 5 + 1 = 4 entries (0 to 3), where entry 0 keeps the index equal to the
    // frequency. A shifted kind of size 8 has 4 real and 4 imaginary parts.
    const int h = (this->kind == R2HC || this->kind == HC2R) ? (t.n + 2) / 2 : (t.n + 1) / 2;
    pln->real_side = stride_table_create(this->size, this->kind < HC2R ? t.is : t.os);
    pln->re_part = stride_table_create(h, s);
    pln->im_part = stride_table_create(this->size - h + 1, -s);
    pln->ioff = ioff;
  } else {
    pln->real_side = stride_table_create(this->size, t.is);
    pln->re_part = stride_table_create(this->size, t.os);
  }
  pln->vl = vl;
  pln->ivs = ivs;
  pln->ovs = ovs;
  pln->slv = this;
  op_counts_zero(&pln->ops);
  // The descriptor's counts cover traits->vl transforms, so a loop of 10 with a record of 1 is
  // charged 10 times those counts.
  op_counts_madd_to(vl / F::vl(this->desc), &this->desc->ops, &pln->ops);
  return pln;
}

// ---------------------------------------------------------------- rdft2

template <typename F>
struct rdft2_direct_solver final : direct_solver<F> {
  using direct_solver<F>::direct_solver;
  plan_ptr make_plan(const problem *p, planner *plnr) const override;
};

template <typename F>
struct rdft2_direct_plan final : rdft2_plan {
  ~rdft2_direct_plan() override {
    stride_table_destroy(real_side);
    stride_table_destroy(complex_side);
  }
  void apply(real *r, real *rio, real *iio) override;
  void print(printer *p) const override {
    p->print("(rdft2-%s-direct-%d%v \"%s\")", rdft_kind_name(slv->kind), slv->size, vl, slv->name);
  }

  stride_table real_side = nullptr;
  stride_table complex_side = nullptr;  // both parts of the complex arrays
  int vl = 1, ivs = 0, ovs = 0;
  typename F::codelet_type codelet = nullptr;
  const rdft2_direct_solver<F> *slv = nullptr;
  std::ptrdiff_t zero_index = 0;  // Nyquist imaginary part of even n (0 for odd n)
};

template <>
void rdft2_direct_plan<r2hc_family>::apply(real *r, real *rio, real *iio) {
  // Both parts use one table with the stride's own sign, since each part has its own pointer and
  // starts there at frequency 0.
  codelet(r, rio, iio, real_side, complex_side, complex_side, vl, ivs, ovs);
  // the imaginary parts of frequency 0 and n/2, which the codelet leaves
  for (int v = 0; v < vl; ++v) {
    // Clearing has to follow the codelet: in place, these elements can hold input. With n = 8, os
    // = 2 and ovs = 16, transform 3 clears iio[48] and iio[56]. For odd n zero_index is 0 and the
    // second store repeats the first.
    real *im = iio + std::ptrdiff_t(v) * ovs;
    im[0] = 0;
    im[zero_index] = 0;
  }
}
template <>
void rdft2_direct_plan<hc2r_family>::apply(real *r, real *rio, real *iio) {
  codelet(rio, iio, r, complex_side, complex_side, real_side, vl, ivs, ovs);
}

// Unlike in the one-array layout, the imaginary stride is passed with the same sign as the real
// one.
bool traits_accept(const r2hc_direct_desc *d, const rdft2_problem *p, int vl, int ivs, int ovs) {
  const tensor_dim &t = p->sz->dims[0];
  return d->traits->test(d, p->r, p->rio, p->iio, t.is, t.os, t.os, vl, ivs, ovs);
}
bool traits_accept(const hc2r_direct_desc *d, const rdft2_problem *p, int vl, int ivs, int ovs) {
  const tensor_dim &t = p->sz->dims[0];
  return d->traits->test(d, p->rio, p->iio, p->r, t.is, t.is, t.os, vl, ivs, ovs);
}

template <typename F>
plan_ptr rdft2_direct_solver<F>::make_plan(const problem *p_, planner *) const {
  if (!problem_is_rdft2(p_)) return nullptr;
  const rdft2_problem *p = static_cast<const rdft2_problem *>(p_);
  if (p->sz->rnk != 1 || !(p->vecsz->rnk == 0 || p->vecsz->rnk == 1)) return nullptr;
  const tensor_dim &t = p->sz->dims[0];
  // rdft2 problems are r2hc or hc2r: the shifted kinds never apply
  if (t.n != this->size || p->kind != this->kind) return nullptr;
  int vl, ivs, ovs;
  tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
  if (!traits_accept(this->desc, p, vl, ivs, ovs)) return nullptr;
  // In place, the real array shares its place with one part of the complex
  // arrays; under a loop every transform must stay clear of the others'.
  const bool in_place = p->r == p->rio || p->r == p->iio;
  if (in_place && p->vecsz->rnk == 1 && !rdft2_inplace_strides(p, RNK_MINFTY)) return nullptr;
  if (!tables_fit(t.n, t.is) || !tables_fit(t.n, t.os)) return nullptr;

  const bool forward = this->kind == R2HC;
  auto pln = plan_create<rdft2_direct_plan<F>>();
  pln->codelet = this->codelet;
  pln->real_side = stride_table_create(this->size, forward ? t.is : t.os);
  // One entry per stored frequency: 5 for n = 8, 4 for n = 7. The check above, made for n entries,
  // covers this table too, as it is no longer than that.
  pln->complex_side = stride_table_create(t.n / 2 + 1, forward ? t.os : t.is);
  tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
  pln->slv = this;
  // Read only by the r2hc apply, where os is the stride of the complex side: n = 8 and os = 2 give
  // 8.
  pln->zero_index = t.n % 2 == 0 ? std::ptrdiff_t(t.n / 2) * t.os : 0;
  op_counts_zero(&pln->ops);
  op_counts_madd_to(pln->vl / F::vl(this->desc), &this->desc->ops, &pln->ops);
  if (!forward) pln->ops.other += 2 * pln->vl;
  return pln;
}

}  // namespace

solver *rdft_r2hc_direct_solver_create(r2hc_direct_codelet codelet, const r2hc_direct_desc *desc) {
  return new rdft_direct_solver<r2hc_family>(codelet, desc);
}
solver *rdft_hc2r_direct_solver_create(hc2r_direct_codelet codelet, const hc2r_direct_desc *desc) {
  return new rdft_direct_solver<hc2r_family>(codelet, desc);
}
solver *rdft_r2r_direct_solver_create(r2r_direct_codelet codelet, const r2r_direct_desc *desc) {
  return new rdft_direct_solver<r2r_family>(codelet, desc);
}
// Takes the same codelet and descriptor as the rdft solver; the two layouts differ only in the
// pointers, strides and tables passed to the codelet.
solver *rdft2_r2hc_direct_solver_create(r2hc_direct_codelet codelet, const r2hc_direct_desc *desc) {
  return new rdft2_direct_solver<r2hc_family>(codelet, desc);
}
solver *rdft2_hc2r_direct_solver_create(hc2r_direct_codelet codelet, const hc2r_direct_desc *desc) {
  return new rdft2_direct_solver<hc2r_family>(codelet, desc);
}

}  // namespace VREK_NS
