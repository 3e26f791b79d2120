// The structural solvers (vector loops, no-ops, indirect copies, rank
// splits, rank-0 copies, buffering) have one shape in every transform kind:
// they differ only in the kind's records, its array pointers and a few
// rules of its own.  Each shape is written once, as templates over a small
// compile-time kind description per kind (dft/kind_desc.h,
// rdft/kind_desc.h), in the body headers kernel/<shape>-inl.h; a kind
// stamps out the shapes it has in its own folder (dft/vrank_geq1.cpp, ...).
//
// A kind description K provides:
//
//   problem, plan      the kind's problem and plan records; the children a
//                      shape plans for the same kind are plans of this type
//   arrays             the bundle of array pointers the kind's apply takes
//   steps              how far one step of a loop moves each side's pointers
//                      (input and output side; real and complex side for
//                      real-input problems), in reals, as ptrdiff_t
//   plan_base<D>       base of a plan written once: its final apply gathers
//                      the pointers into arrays and calls D::run(arrays), so
//                      a loop costs no virtual call beyond its child's apply
//   name               the kind's word in prints ("dft": "(dft-nop)")
//   is(problem)        the kind test
//   arrays_of(p)       the problem's pointers, marks included
//   in_place(p)        whether input and output share an array
//   apply(plan, a)     the child's apply on a
//   steps_of(p, d)     the steps of a loop over the dimension d
//   shift(a, s, i)     a moved i steps on
//   mark(a, s)         a with the marks of a child run at multiples of s
//   child(p, sz, vecsz, a, k)
//                      a new problem of the kind over the tensors (taken
//                      over) and arrays a, whose dimensions are those of p's
//                      sz from index k on (the real-data kinds carry a kind
//                      per dimension)
//   max_index(p)       the largest offset p's sz reaches (the prune rules)
//
// and the rules of the shapes they instantiate, where kinds differ:
//
//   vector loop:  loop_dim_in_place(p, d, ordered)
//                                          a loop dimension usable in place,
//                                          its turns run in loop order or at
//                                          once
//                 loop_is_poor(p)          a further pruned-pass refusal
//   no-op:        copies_onto_itself(p)    a rank-0 problem that is a no-op
//   indirect:     input_in_place(a), output_in_place(a)
//   rank split:   second_plan              the plan type of the second child
//                 split_allowed(p, plnr)   the kind's placement rule
//                 split_plans_both         plan the second child even when
//                                          the first has none
//                 split_second(p, sz1, sz2)  the second child's problem
//                 split_apply(first, second, a)  the two children in order
//   rank-0 copy and buffered:
//                 units                    reals per element (2 complex)
//   buffered:     join(in, out)            input side of in, output of out
//                 buffer_layout, buffer_layout_of(p), buffer_arrays(b, l)
//                                          where the buffer's parts lie
#ifndef VREK_KERNEL_STRUCTURAL_H
#define VREK_KERNEL_STRUCTURAL_H

#include <cstddef>
#include <utility>

#include "kernel/kernel.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/solvers_common.h"
#include "kernel/tensor.h"

namespace VREK_NS {

// The problem of kind K behind p_, or null when p_ is of another kind.
template <class K>
const typename K::problem *problem_of_kind(const problem *p_) {
  return K::is(p_) ? static_cast<const typename K::problem *>(p_) : nullptr;
}

// The plan of a child problem of kind K.
template <class K>
plan_handle<typename K::plan> plan_child_of_kind(planner *plnr, problem_ptr p) {
  return plan_cast<typename K::plan>(planner_make_plan_consuming(plnr, std::move(p)));
}

}  // namespace VREK_NS

#endif
