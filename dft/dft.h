// The complex transform kind: the dft problem (sizes, loops and four array
// pointers, brought into canonical form by its constructor) and the dft
// plan, whose solve runs apply on the problem's unmarked pointers.
#ifndef VREK_DFT_DFT_H
#define VREK_DFT_DFT_H

#include <cstddef>

#include "kernel/kernel.h"
#include "kernel/tensor.h"

namespace VREK_NS {

// A transform of exponent sign +1 is the same problem with the real and
// imaginary pointers exchanged.
struct dft_problem final : problem {
  dft_problem() : problem(problem_kind::dft) {}
  ~dft_problem() override;

  void hash(md5 *m) const override;
  void zero() const override;
  void print(printer *p) const override;

  tensor *sz = nullptr;               // transform dimensions, compressed
  tensor *vecsz = nullptr;            // loop dimensions, compressed and merged
  real *ri = nullptr, *ii = nullptr;  // input real and imaginary parts
  real *ro = nullptr, *io = nullptr;  // output real and imaginary parts
};

// The tensors are copied; the _consuming variants take the two handed over.
problem_ptr dft_problem_create(const tensor *sz, const tensor *vecsz, real *ri, real *ii, real *ro,
                               real *io);
problem_ptr dft_problem_create_consuming(tensor_ptr sz, tensor_ptr vecsz, real *ri, real *ii,
                                         real *ro, real *io);

inline bool problem_is_dft(const problem *p) { return p->kind == problem_kind::dft; }

// ri[k] = ii[k] = 0 for every input offset k of the tensor, the first
// dimension outermost.  RNK_MINFTY zeroes nothing, rank 0 one element.
void dft_zero_tensor(const tensor *t, real *ri, real *ii);

// Every plan of a dft problem.  solve clears the pointer marks and calls
// apply; composite plans call their children's apply directly.
struct dft_plan : plan {
  void solve(const problem *p) final;
  virtual void apply(real *ri, real *ii, real *ro, real *io) = 0;
  // apply n times, turn i on the arrays moved by i in reals (inputs) and
  // i out reals (outputs): the loop of a vector-loop plan around this one.
  // A plan may run the turns in an order of its own where the result is
  // the same.
  virtual void apply_loop(int n, std::ptrdiff_t in, std::ptrdiff_t out, real *ri, real *ii,
                          real *ro, real *io);
};

}  // namespace VREK_NS

#endif
