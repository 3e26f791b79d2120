// The description of the complex kind that the structural shapes of
// kernel/structural.h are written over, as they see it: four array
// pointers (input and output, real and imaginary parts), loops that move
// the input pair by the input stride and the output pair by the output
// stride, and elements of two reals.
#ifndef VREK_DFT_KIND_DESC_H
#define VREK_DFT_KIND_DESC_H

#include <cstddef>

#include "dft/dft.h"
#include "kernel/structural.h"

namespace VREK_NS {

struct dft_kind_desc {
  using problem = dft_problem;
  using plan = dft_plan;
  using second_plan = dft_plan;

  static constexpr const char *name = "dft";
  static constexpr int units = 2;

  struct arrays {
    real *ri, *ii, *ro, *io;
  };
  struct steps {
    std::ptrdiff_t in, out;
  };

  template <class D>
  struct plan_base : dft_plan {
    void apply(real *ri, real *ii, real *ro, real *io) final {
      static_cast<D *>(this)->run(arrays{ri, ii, ro, io});
    }
    void apply_loop(int n, std::ptrdiff_t in, std::ptrdiff_t out, real *ri, real *ii, real *ro,
                    real *io) final {
      static_cast<D *>(this)->run_loop(n, steps{in, out}, arrays{ri, ii, ro, io});
    }
    // The turns one after another; a plan may hide this with its own.
    void run_loop(int n, const steps &s, const arrays &a) {
      for (int i = 0; i < n; ++i) static_cast<D *>(this)->run(shift(a, s, i));
    }
  };

  static bool is(const VREK_NS::problem *p) { return problem_is_dft(p); }
  static arrays arrays_of(const dft_problem *p) { return {p->ri, p->ii, p->ro, p->io}; }
  static bool in_place(const dft_problem *p) { return p->ri == p->ro; }
  static void apply(dft_plan *c, const arrays &a) { c->apply(a.ri, a.ii, a.ro, a.io); }
  static void apply_loop(dft_plan *c, int n, const steps &s, const arrays &a) {
    c->apply_loop(n, s.in, s.out, a.ri, a.ii, a.ro, a.io);
  }

  static steps steps_of(const dft_problem *, const tensor_dim &d) { return {d.is, d.os}; }
  // Through integers: a shift made while planning moves placeholders,
  // which address no array.
  static arrays shift(const arrays &a, const steps &s, std::ptrdiff_t i) {
    const std::ptrdiff_t in = i * s.in, out = i * s.out;
    return {ptr_add_reals(a.ri, in), ptr_add_reals(a.ii, in), ptr_add_reals(a.ro, out),
            ptr_add_reals(a.io, out)};
  }
  static arrays mark(const arrays &a, const steps &s) {
    return {misalign_mark_step(a.ri, s.in), misalign_mark_step(a.ii, s.in),
            misalign_mark_step(a.ro, s.out), misalign_mark_step(a.io, s.out)};
  }
  static problem_ptr child(const dft_problem *, tensor_ptr sz, tensor_ptr vecsz, const arrays &a,
                           int) {
    return dft_problem_create(sz.get(), vecsz.get(), a.ri, a.ii, a.ro, a.io);
  }
  static int max_index(const dft_problem *p) { return tensor_max_index(p->sz); }

  // Vector loops in place (dft/vrank_geq1.cpp): a turn must not write what
  // a turn after it (or, ordered false, any other) reads.  No further
  // pruning.
  static bool loop_dim_in_place(const dft_problem *p, int d, bool ordered);
  static bool loop_is_poor(const dft_problem *) { return false; }

  // A rank-0 problem in place whose loops keep every element where it is.
  static bool copies_onto_itself(const dft_problem *p) {
    return in_place(p) && tensor_inplace_strides(p->vecsz);
  }

  static arrays input_in_place(const arrays &a) { return {a.ri, a.ii, a.ri, a.ii}; }
  static arrays output_in_place(const arrays &a) { return {a.ro, a.io, a.ro, a.io}; }

  // Rank splits stay complex: the outer dimensions in place on the output
  // after the inner ones.
  static bool split_allowed(const dft_problem *, const planner *) { return true; }
  static constexpr bool split_plans_both = true;
  static problem_ptr split_second(const dft_problem *p, const tensor *sz1, const tensor *sz2);
  static void split_apply(dft_plan *first, dft_plan *second, const arrays &a) {
    apply(first, a);
    apply(second, output_in_place(a));
  }

  // The buffer holds interleaved complex values in the order of the parts
  // that the input has.
  struct buffer_layout {
    int roffset, ioffset;
  };
  static arrays join(const arrays &in, const arrays &out) { return {in.ri, in.ii, out.ro, out.io}; }
  static buffer_layout buffer_layout_of(const dft_problem *p) {
    const int r = ptr_diff_reals(misalign_unmark(p->ri), misalign_unmark(p->ii)) > 0 ? 1 : 0;
    return {r, 1 - r};
  }
  static arrays buffer_arrays(real *b, const buffer_layout &l) {
    return {b + l.roffset, b + l.ioffset, b + l.roffset, b + l.ioffset};
  }
};

}  // namespace VREK_NS

#endif
