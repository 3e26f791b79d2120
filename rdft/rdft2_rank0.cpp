// The rdft2 rank-0 solver: real-input problems with nothing to transform
// (sz of rank 0).  Forward, each real becomes a complex value with a zero
// imaginary part; backward, each real part is copied to the real array by
// an rdft copy child and the imaginary parts are not read.
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"

namespace VREK_NS {

namespace {

// rdft2-r2hc-rank0: rio[i ovs] = r[i ivs], iio[i ovs] = 0.
template <bool InPlace>
struct r2hc_rank0_plan final : rdft2_plan {
  void apply(real *r, real *rio, real *iio) override {
    const std::ptrdiff_t is = ivs, os = ovs;
    int i = 0;
    if constexpr (InPlace) {
      // r is rio: only the imaginary parts are written.
      (void)r;
      (void)rio;
      for (; i + 4 <= vl; i += 4) {
        iio[i * os] = 0;
        iio[(i + 1) * os] = 0;
        iio[(i + 2) * os] = 0;
        iio[(i + 3) * os] = 0;
      }
      for (; i < vl; ++i) iio[i * os] = 0;
    } else {
      // Every real is read before the zero goes to the same place of iio,
      // so r may be iio.
      for (; i + 4 <= vl; i += 4) {
        const real x0 = r[i * is], x1 = r[(i + 1) * is], x2 = r[(i + 2) * is], x3 = r[(i + 3) * is];
        rio[i * os] = x0;
        iio[i * os] = 0;
        rio[(i + 1) * os] = x1;
        iio[(i + 1) * os] = 0;
        rio[(i + 2) * os] = x2;
        iio[(i + 2) * os] = 0;
        rio[(i + 3) * os] = x3;
        iio[(i + 3) * os] = 0;
      }
      for (; i < vl; ++i) {
        const real x = r[i * is];
        rio[i * os] = x;
        iio[i * os] = 0;
      }
    }
  }
  void print(printer *p) const override { p->print("(rdft2-r2hc-rank0%v)", vl); }

  int vl = 1, ivs = 0, ovs = 0;
};

// rdft2-hc2r-rank0: the real parts copied to r.
struct hc2r_rank0_plan final : rdft2_plan {
  void apply(real *r, real *rio, real *) override { cld->apply(rio, r); }
  void print(printer *p) const override {
    p->print("(rdft2-hc2r-rank0%(%p%))", static_cast<const plan *>(cld.get()));
  }

  plan_handle<rdft_plan> cld;

 protected:
  void do_awake(int flag) override { plan_awake(cld.get(), flag); }
};

struct rank0_solver_2 final : solver {
  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    const rdft2_problem *p = problem_of_kind<rdft2_kind_desc>(p_);
    if (!p || p->sz->rnk != 0) return nullptr;
    if (p->kind == HC2R) {
      plan_handle<rdft_plan> cld = plan_cast<rdft_plan>(planner_make_plan_consuming(
          plnr, rdft_problem_create_1(p->sz, p->vecsz, p->rio, p->r, R2HC)));
      if (!cld) return nullptr;
      auto pln = plan_create<hc2r_rank0_plan>();
      pln->ops = cld->ops;
      pln->cld = std::move(cld);
      return pln;
    }
    const bool out_of_place = !rdft2_kind_desc::in_place(p);
    if (!(out_of_place || rdft2_inplace_strides(p, RNK_MINFTY))) return nullptr;
    if (!FINITE_RNK(p->vecsz->rnk) || p->vecsz->rnk > 1) return nullptr;
    if (p->r == p->rio) return finish<r2hc_rank0_plan<true>>(p);
    return finish<r2hc_rank0_plan<false>>(p);
  }

  template <class P>
  static plan_ptr finish(const rdft2_problem *p) {
    plan_handle<P> pln = plan_create<P>();
    tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
    op_counts_zero(&pln->ops);
    pln->ops.other = 3.0 * pln->vl;
    return pln;
  }
};

}  // namespace

void VREK_X(rdft2_rank0_register)(planner *plnr) { solver_register(plnr, new rank0_solver_2); }

}  // namespace VREK_NS
