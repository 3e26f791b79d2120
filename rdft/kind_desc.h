// The descriptions of the real-data kinds that the structural shapes of
// kernel/structural.h are written over, as they see them.  rdft: an input
// and an output array of reals, loops that move the input by the input
// stride and the output by the output stride, one rdft kind per transform
// dimension that every child carries for its own dimensions.  rdft2: the real array and the two parts of the complex one,
// loops that move the real side and the complex side by their own strides,
// and a rank split whose second child is a complex transform.
#ifndef VREK_RDFT_KIND_DESC_H
#define VREK_RDFT_KIND_DESC_H

#include <cstddef>
#include <cstdint>

#include "dft/dft.h"
#include "kernel/structural.h"
#include "rdft/rdft.h"

namespace VREK_NS {

struct rdft_kind_desc {
  using problem = rdft_problem;
  using plan = rdft_plan;
  using second_plan = rdft_plan;

  static constexpr const char *name = "rdft";
  static constexpr int units = 1;

  struct arrays {
    real *I, *O;
  };
  struct steps {
    std::ptrdiff_t in, out;
  };

  template <class D>
  struct plan_base : rdft_plan {
    void apply(real *I, real *O) final { static_cast<D *>(this)->run(arrays{I, O}); }
  };

  static bool is(const VREK_NS::problem *p) { return problem_is_rdft(p); }
  static arrays arrays_of(const rdft_problem *p) { return {p->I, p->O}; }
  static bool in_place(const rdft_problem *p) { return p->I == p->O; }
  static void apply(rdft_plan *c, const arrays &a) { c->apply(a.I, a.O); }
  static void apply_loop(rdft_plan *c, int n, const steps &s, const arrays &a) {
    for (int i = 0; i < n; ++i) apply(c, shift(a, s, i));
  }

  static steps steps_of(const rdft_problem *, const tensor_dim &d) { return {d.is, d.os}; }
  static arrays shift(const arrays &a, const steps &s, std::ptrdiff_t i) {
    return {ptr_add_reals(a.I, i * s.in), ptr_add_reals(a.O, i * s.out)};
  }
  static arrays mark(const arrays &a, const steps &s) {
    return {misalign_mark_step(a.I, s.in), misalign_mark_step(a.O, s.out)};
  }
  // The child's dimensions are p's from index k on, each with its kind; a
  // child of rank 0 (a copy) reads none.
  static problem_ptr child(const rdft_problem *p, tensor_ptr sz, tensor_ptr vecsz, const arrays &a,
                           int k) {
    return rdft_problem_create(sz.get(), vecsz.get(), a.I, a.O, p->kind + k);
  }
  static int max_index(const rdft_problem *p) { return tensor_max_index(p->sz); }

  // Vector loops in place: every turn must keep clear of the others
  // (rdft/vrank_geq1.cpp).  Under the pruned pass a single even or odd
  // real-to-real transform is not looped over: its own solvers take loops.
  static bool loop_dim_in_place(const rdft_problem *p, int d, bool ordered = true);
  static bool loop_is_poor(const rdft_problem *p) {
    return p->sz->rnk == 1 && p->vecsz->rnk == 1 && p->kind[0] >= REDFT00 && p->kind[0] <= RODFT11;
  }

  // A rank-0 problem in place whose loops keep every element where it is.
  static bool copies_onto_itself(const rdft_problem *p) {
    return in_place(p) && tensor_inplace_strides(p->vecsz);
  }

  static arrays input_in_place(const arrays &a) { return {a.I, a.I}; }
  static arrays output_in_place(const arrays &a) { return {a.O, a.O}; }

  // Rank splits stay in the kind: the outer dimensions in place on the
  // output after the inner ones, each child with its dimensions' kinds.
  static bool split_allowed(const rdft_problem *, const planner *) { return true; }
  static constexpr bool split_plans_both = true;
  static problem_ptr split_second(const rdft_problem *p, const tensor *sz1, const tensor *sz2);
  static void split_apply(rdft_plan *first, rdft_plan *second, const arrays &a) {
    apply(first, a);
    apply(second, output_in_place(a));
  }

  // The buffer holds plain reals.
  struct buffer_layout {};
  static arrays join(const arrays &in, const arrays &out) { return {in.I, out.O}; }
  static buffer_layout buffer_layout_of(const rdft_problem *) { return {}; }
  static arrays buffer_arrays(real *b, const buffer_layout &) { return {b, b}; }
};

struct rdft2_kind_desc {
  using problem = rdft2_problem;
  using plan = rdft2_plan;
  using second_plan = dft_plan;

  static constexpr const char *name = "rdft2";

  struct arrays {
    real *r, *rio, *iio;
  };
  // The real side and the complex side.
  struct steps {
    std::ptrdiff_t r, c;
  };

  template <class D>
  struct plan_base : rdft2_plan {
    void apply(real *r, real *rio, real *iio) final {
      static_cast<D *>(this)->run(arrays{r, rio, iio});
    }
  };

  static bool is(const VREK_NS::problem *p) { return problem_is_rdft2(p); }
  static arrays arrays_of(const rdft2_problem *p) { return {p->r, p->rio, p->iio}; }
  // The real array shares its place with either part of the complex one.
  static bool in_place(const rdft2_problem *p) { return p->r == p->rio || p->r == p->iio; }
  static void apply(rdft2_plan *c, const arrays &a) { c->apply(a.r, a.rio, a.iio); }
  static void apply_loop(rdft2_plan *c, int n, const steps &s, const arrays &a) {
    for (int i = 0; i < n; ++i) apply(c, shift(a, s, i));
  }

  static steps steps_of(const rdft2_problem *p, const tensor_dim &d) {
    int rs, cs;
    rdft2_strides(p->kind, &d, &rs, &cs);
    return {rs, cs};
  }
  static arrays shift(const arrays &a, const steps &s, std::ptrdiff_t i) {
    return {ptr_add_reals(a.r, i * s.r), ptr_add_reals(a.rio, i * s.c),
            ptr_add_reals(a.iio, i * s.c)};
  }
  static arrays mark(const arrays &a, const steps &s) {
    return {misalign_mark_step(a.r, s.r), misalign_mark_step(a.rio, s.c),
            misalign_mark_step(a.iio, s.c)};
  }
  static problem_ptr child(const rdft2_problem *p, tensor_ptr sz, tensor_ptr vecsz, const arrays &a,
                           int) {
    return rdft2_problem_create(sz.get(), vecsz.get(), a.r, a.rio, a.iio, p->kind);
  }
  static int max_index(const rdft2_problem *p) { return rdft2_tensor_max_index(p->sz, p->kind); }

  // Vector loops in place: each turn's real and complex extents fit in the
  // loop's stride.
  static bool loop_dim_in_place(const rdft2_problem *p, int d, bool = true) {
    return rdft2_inplace_strides(p, d) != 0;
  }
  static bool loop_is_poor(const rdft2_problem *) { return false; }

  // Only a complex-to-real problem of rank 0 whose real array is the real
  // part of its input is a no-op: it copies each real part onto itself.
  // With the real array on the imaginary parts the real parts must still
  // be copied there.
  static bool copies_onto_itself(const rdft2_problem *p) {
    return p->kind == HC2R && p->r == p->rio && rdft2_inplace_strides(p, RNK_MINFTY);
  }

  // Rank splits: the real-input child on the last dimensions over the loops
  // and the first dimensions, and a complex child on the first dimensions
  // in place on the complex arrays (rdft/rdft2_rank_geq2.cpp: which runs
  // first depends on the direction).  The complex child of hc2r overwrites
  // the input.
  static bool split_allowed(const rdft2_problem *p, const planner *plnr) {
    return in_place(p) || p->kind == R2HC || (plnr->problem_flags & DESTROY_INPUT);
  }
  static constexpr bool split_plans_both = false;
  static problem_ptr split_second(const rdft2_problem *p, const tensor *sz1, const tensor *sz2);
};

}  // namespace VREK_NS

#endif
