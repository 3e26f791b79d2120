// The real-data transform kinds.  rdft: halfcomplex transforms and the
// real-to-real kinds, one kind per transform dimension, on an input and an
// output array.  rdft2: real input to split complex output (r2hc) and back
// (hc2r), the last transform dimension being the halfcomplex one.  Both
// constructors bring problems into canonical form; the plans' solve runs
// apply on the unmarked pointers.
#ifndef VREK_RDFT_RDFT_H
#define VREK_RDFT_RDFT_H

#include <cstddef>

#include "kernel/kernel.h"
#include "kernel/tensor.h"

namespace VREK_NS {

enum rdft_kind : int {
  R2HC = 0,
  R2HC01 = 1,
  R2HC10 = 2,
  R2HC11 = 3,
  HC2R = 4,
  HC2R01 = 5,
  HC2R10 = 6,
  HC2R11 = 7,
  DHT = 8,
  REDFT00 = 9,
  REDFT01 = 10,
  REDFT10 = 11,
  REDFT11 = 12,
  RODFT00 = 13,
  RODFT01 = 14,
  RODFT10 = 15,
  RODFT11 = 16,
};

// The kind's name: "r2hc", "hc2r01", "redft10", ...
const char *rdft_kind_name(rdft_kind k);

// ------------------------------------------------------------------ rdft

struct rdft_problem final : problem {
  // Made only by new (nkinds) rdft_problem: the kinds live in the same block.
  rdft_problem();
  ~rdft_problem() override;

  void hash(md5 *m) const override;
  void zero() const override;
  void print(printer *p) const override;

  tensor *sz = nullptr;
  tensor *vecsz = nullptr;
  real *I = nullptr, *O = nullptr;
  rdft_kind *kind;  // one per sz dimension, stored after the record

  // The record with room for max(nkinds, 1) kinds after it.
  static void *operator new(std::size_t size, int nkinds);
  static void operator delete(void *p, int nkinds);
  static void operator delete(void *p) { kernel_object::operator delete(p); }
};

// The tensors and kinds are copied; the _consuming variants take the two
// tensors handed over.  The _1 forms take one kind for an sz of rank 0 or 1.
problem_ptr rdft_problem_create(const tensor *sz, const tensor *vecsz, real *I, real *O,
                                const rdft_kind *kind);
problem_ptr rdft_problem_create_consuming(tensor_ptr sz, tensor_ptr vecsz, real *I, real *O,
                                          const rdft_kind *kind);
problem_ptr rdft_problem_create_1(const tensor *sz, const tensor *vecsz, real *I, real *O,
                                  rdft_kind kind);
problem_ptr rdft_problem_create_1_consuming(tensor_ptr sz, tensor_ptr vecsz, real *I, real *O,
                                            rdft_kind kind);

inline bool problem_is_rdft(const problem *p) { return p->kind == problem_kind::rdft; }

// I[k] = 0 for every input offset k of the tensor.
void rdft_zero_tensor(const tensor *t, real *I);

struct rdft_plan : plan {
  void solve(const problem *p) final;
  virtual void apply(real *I, real *O) = 0;
};

// ----------------------------------------------------------------- rdft2

struct rdft2_problem final : problem {
  rdft2_problem() : problem(problem_kind::rdft2) {}
  ~rdft2_problem() override;

  void hash(md5 *m) const override;
  void zero() const override;
  void print(printer *p) const override;

  tensor *sz = nullptr;
  tensor *vecsz = nullptr;
  real *r = nullptr;                    // the real array
  real *rio = nullptr, *iio = nullptr;  // the complex array's parts
  rdft_kind kind = R2HC;                // R2HC: r is the input; HC2R: the output
};

problem_ptr rdft2_problem_create(const tensor *sz, const tensor *vecsz, real *r, real *rio,
                                 real *iio, rdft_kind kind);
problem_ptr rdft2_problem_create_consuming(tensor_ptr sz, tensor_ptr vecsz, real *r, real *rio,
                                           real *iio, rdft_kind kind);

inline bool problem_is_rdft2(const problem *p) { return p->kind == problem_kind::rdft2; }

// The strides of one dimension on the real array (rs) and on the complex
// array (cs): (is, os) for R2HC, (os, is) otherwise.
void rdft2_strides(rdft_kind kind, const tensor_dim *d, int *rs, int *cs);
// The largest offset an rdft2 problem of this sz reaches in either array.
int rdft2_tensor_max_index(const tensor *sz, rdft_kind kind);
// Whether vector dimension vdim (every one for RNK_MINFTY) can be looped
// over in place.
bool rdft2_inplace_strides(const rdft2_problem *p, int vdim);

struct rdft2_plan : plan {
  void solve(const problem *p) final;
  virtual void apply(real *r, real *rio, real *iio) = 0;
};

// ---------------------------------------------------------- configuration

// The real-data part of a standard configuration: the rdft and rdft2 solver
// table, then the r2hc-family, hc2r-family and r2r codelet tables.
void rdft_solvers_register(planner *plnr);

}  // namespace VREK_NS

#endif
