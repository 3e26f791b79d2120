// rdft2-rank>=2: splits a multi-dimensional real-input transform after a
// dimension chosen by preference into a real-input child on the last
// dimensions (over the loops and the first dimensions) and a complex child
// on the first dimensions, in place on the complex arrays over the loops
// and the complex side of the last dimensions.  Forward, the real child
// runs first; backward, the complex child runs first, on the input, with
// the parts exchanged.
#include "kernel/rank_geq2-inl.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"

namespace VREK_NS {

problem_ptr rdft2_kind_desc::split_second(const rdft2_problem *p, const tensor *sz1,
                                          const tensor *sz2) {
  // The side whose strides are the complex ones.
  const int side = p->kind == R2HC ? 1 : 0;
  const tensor_ptr vecszc(tensor_copy_same_strides(p->vecsz, side));
  const tensor_ptr sz2c(tensor_copy_same_strides(sz2, side));
  tensor_dim &last = sz2c->dims[sz2c->rnk - 1];
  last.n = last.n / 2 + 1;
  // Backward is the forward transform of the exchanged parts.
  real *re = p->kind == R2HC ? p->rio : p->iio, *im = p->kind == R2HC ? p->iio : p->rio;
  return dft_problem_create_consuming(tensor_copy_same_strides(sz1, side),
                                      tensor_append(vecszc.get(), sz2c.get()), re, im, re, im);
}

namespace {

// The order of the children depends on the direction, so each direction is
// a kind of its own for the shape.
template <rdft_kind D>
struct rdft2_split_kind_desc : rdft2_kind_desc {
  static bool is(const VREK_NS::problem *p) {
    return problem_is_rdft2(p) && static_cast<const rdft2_problem *>(p)->kind == D;
  }
  static void split_apply(rdft2_plan *real_child, dft_plan *complex_child, const arrays &a) {
    if constexpr (D == R2HC) {
      real_child->apply(a.r, a.rio, a.iio);
      complex_child->apply(a.rio, a.iio, a.rio, a.iio);
    } else {
      complex_child->apply(a.iio, a.rio, a.iio, a.rio);
      real_child->apply(a.r, a.rio, a.iio);
    }
  }
};

// One registered member of the family, for both directions.
struct rank_geq2_solver_2 final : sibling_solver {
  rank_geq2_solver_2(int pref, const int *dims, int n)
      : sibling_solver(pref, dims, n), forward(pref, dims, n), backward(pref, dims, n) {}

  plan_ptr make_plan(const problem *p, planner *plnr) const override {
    if (plan_ptr pln = forward.make_plan(p, plnr)) return pln;
    return backward.make_plan(p, plnr);
  }

  rank_geq2_solver<rdft2_split_kind_desc<R2HC>> forward;
  rank_geq2_solver<rdft2_split_kind_desc<HC2R>> backward;
};

}  // namespace

void VREK_X(rdft2_rank_geq2_register)(planner *plnr) {
  static const int dims[] = {0, 1, -2};
  sibling_solvers_register<rank_geq2_solver_2>(plnr, dims);
}

}  // namespace VREK_NS
