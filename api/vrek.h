/* vrek: the public interface of the adaptive transform library, for C and
   C++.  One header declares both precisions: the vrek_ calls work on double
   arrays, the vrekf_ calls on float arrays; a library build provides the
   calls of its own precision.

   Plan, execute, destroy:

     vrek_plan p = vrek_plan_dft_1d(n, in, out, -1, VREK_ESTIMATE);
     if (p) { vrek_execute(p); vrek_destroy_plan(p); }

   Arrays are arrays of reals; an interleaved complex array holds each element
   as its real part followed by its imaginary part.  Strides and distances
   count elements of the array they describe: complex elements for
   interleaved complex arrays, reals for real and split arrays.  Sign -1 is
   the forward transform (exponent sign -1); any other sign plans the
   backward transform.  No transform scales its result.  The planning calls
   return a null plan for invalid arguments and when no algorithm of the
   library applies.

   Not thread-safe: every call below except vrek_execute uses one
   process-wide planner without a lock, so planning, destroying, printing,
   wisdom and the threads calls must come from one thread at a time.  A plan
   may be executed from any thread; one plan executing on the arrays it was
   planned for must not be executed concurrently with itself.  */
#ifndef VREK_API_VREK_H
#define VREK_API_VREK_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Public flags, or-ed together into the flags argument of every planning
   call.  VREK_MEASURE (no bit) times candidate plans on the caller's arrays,
   whose contents are then lost; VREK_ESTIMATE plans from operation counts and
   leaves the arrays alone.  VREK_PATIENT and VREK_EXHAUSTIVE search wider.  */
#define VREK_MEASURE 0
#define VREK_DESTROY_INPUT 0x1
#define VREK_UNALIGNED 0x2
#define VREK_CONSERVE_MEMORY 0x4
#define VREK_EXHAUSTIVE 0x8
#define VREK_PRESERVE_INPUT 0x10
#define VREK_PATIENT 0x20
#define VREK_ESTIMATE 0x40
#define VREK_ESTIMATE_COST 0x80
#define VREK_TRUST_COST 0x100
#define VREK_NO_DFT_VIA_R2HC 0x200
#define VREK_PRUNE_UNTHREADED 0x400
#define VREK_NO_BUFFERING 0x800
#define VREK_INDIRECT_IN_PLACE_ONLY 0x1000
#define VREK_ALLOW_LARGE_GENERIC 0x2000
#define VREK_FIRST_SPLIT_ONLY 0x4000
#define VREK_FIRST_VECTOR_DIM_ONLY 0x8000
#define VREK_CT_NO_VECTOR_LOOP 0x10000
#define VREK_NO_SIMD 0x20000

/* Real-to-real kinds (any other value plans VREK_R2HC).  */
#define VREK_R2HC 0
#define VREK_HC2R 1
#define VREK_DHT 2
#define VREK_REDFT00 3
#define VREK_REDFT01 4
#define VREK_REDFT10 5
#define VREK_REDFT11 6
#define VREK_RODFT00 7
#define VREK_RODFT01 8
#define VREK_RODFT10 9
#define VREK_RODFT11 10

/* VREK_DECLARE_API(P, R) declares the interface for the call prefix P
   (vrek_ or vrekf_) and the real type R.  */
#define VREK_NAME_(P, name) P##name
#define VREK_DECLARE_API(P, R)                                                 \
  /* A plan: owns what it was planned for; execute it any number of times.  */ \
  typedef struct VREK_NAME_(P, plan_s) *VREK_NAME_(P, plan);                   \
  /* One dimension of a guru call: length, input and output stride.  */        \
  typedef struct VREK_NAME_(P, guru_dim_s) {                                   \
    int n;                                                                     \
    int is;                                                                    \
    int os;                                                                    \
  } VREK_NAME_(P, guru_dim);                                                   \
  typedef int VREK_NAME_(P, r2r_kind);                                         \
                                                                               \
  /* Complex transforms, interleaved arrays.  */                               \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_1d)(int n, R *in, R *out,         \
                                                 int sign, int flags);         \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_2d)(int n0, int n1, R *in,        \
                                                 R *out, int sign, int flags); \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_3d)(int n0, int n1, int n2,       \
                                                 R *in, R *out, int sign,      \
                                                 int flags);                   \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft)(int rank, const int *n, R *in,   \
                                              R *out, int sign, int flags);    \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_many_dft)(                            \
      int rank, const int *n, int howmany, R *in, const int *inembed,          \
      int istride, int idist, R *out, const int *onembed, int ostride,         \
      int odist, int sign, int flags);                                         \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_guru_dft)(                            \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,         \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *in, R *out, int sign,    \
      int flags);                                                              \
  /* Split arrays; the direction follows from the order of the parts.  */      \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_guru_split_dft)(                      \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,         \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *ri, R *ii, R *ro,        \
      R *io, int flags);                                                       \
                                                                               \
  /* Real input, complex output of n/2+1 elements along the last dimension. */ \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_r2c_1d)(int n, R *in, R *out,     \
                                                     int flags);               \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_r2c_2d)(int n0, int n1, R *in,    \
                                                     R *out, int flags);       \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_r2c_3d)(int n0, int n1, int n2,   \
                                                     R *in, R *out,            \
                                                     int flags);               \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_r2c)(int rank, const int *n,      \
                                                  R *in, R *out, int flags);   \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_many_dft_r2c)(                        \
      int rank, const int *n, int howmany, R *in, const int *inembed,          \
      int istride, int idist, R *out, const int *onembed, int ostride,         \
      int odist, int flags);                                                   \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_guru_dft_r2c)(                        \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,         \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *in, R *out, int flags);  \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_guru_split_dft_r2c)(                  \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,         \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *in, R *ro, R *io,        \
      int flags);                                                              \
                                                                               \
  /* Complex input of n/2+1 elements along the last dimension, real output.    \
     Out of place the input may be overwritten unless VREK_PRESERVE_INPUT.  */ \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_c2r_1d)(int n, R *in, R *out,     \
                                                     int flags);               \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_c2r_2d)(int n0, int n1, R *in,    \
                                                     R *out, int flags);       \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_c2r_3d)(int n0, int n1, int n2,   \
                                                     R *in, R *out,            \
                                                     int flags);               \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_c2r)(int rank, const int *n,      \
                                                  R *in, R *out, int flags);   \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_many_dft_c2r)(                        \
      int rank, const int *n, int howmany, R *in, const int *inembed,          \
      int istride, int idist, R *out, const int *onembed, int ostride,         \
      int odist, int flags);                                                   \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_guru_dft_c2r)(                        \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,         \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *in, R *out, int flags);  \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_guru_split_dft_c2r)(                  \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,         \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *ri, R *ii, R *out,       \
      int flags);                                                              \
                                                                               \
  /* Real-to-real transforms, one kind per dimension.  */                      \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_r2r_1d)(                              \
      int n, R *in, R *out, VREK_NAME_(P, r2r_kind) kind, int flags);          \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_r2r_2d)(                              \
      int n0, int n1, R *in, R *out, VREK_NAME_(P, r2r_kind) kind0,            \
      VREK_NAME_(P, r2r_kind) kind1, int flags);                               \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_r2r_3d)(                              \
      int n0, int n1, int n2, R *in, R *out, VREK_NAME_(P, r2r_kind) kind0,    \
      VREK_NAME_(P, r2r_kind) kind1, VREK_NAME_(P, r2r_kind) kind2,            \
      int flags);                                                              \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_r2r)(                                 \
      int rank, const int *n, R *in, R *out,                                   \
      const VREK_NAME_(P, r2r_kind) *kind, int flags);                         \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_many_r2r)(                            \
      int rank, const int *n, int howmany, R *in, const int *inembed,          \
      int istride, int idist, R *out, const int *onembed, int ostride,         \
      int odist, const VREK_NAME_(P, r2r_kind) *kind, int flags);              \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_guru_r2r)(                            \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,         \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *in, R *out,              \
      const VREK_NAME_(P, r2r_kind) *kind, int flags);                         \
                                                                               \
  /* Run the plan on the arrays it was planned for.  */                        \
  void VREK_NAME_(P, execute)(const struct VREK_NAME_(P, plan_s) *p);          \
  /* Null does nothing.  */                                                    \
  void VREK_NAME_(P, destroy_plan)(VREK_NAME_(P, plan) p);                     \
  /* The plan's structure as text, without a final newline.  */                \
  void VREK_NAME_(P, fprint_plan)(const struct VREK_NAME_(P, plan_s) *p,       \
                                  FILE *f);                                    \
  void VREK_NAME_(P, print_plan)(const struct VREK_NAME_(P, plan_s) *p);       \
  /* Additions, multiplications and fused multiply-adds per execution.  */     \
  void VREK_NAME_(P, flops)(const struct VREK_NAME_(P, plan_s) *p,             \
                            double *add, double *mul, double *fma);            \
                                                                               \
  /* Wisdom: what the planner remembers of the plans made so far.  Import      \
     returns 1 when the whole text was read and taken over, else 0, and then   \
     nothing is changed.  The streams stay open.  */                           \
  void VREK_NAME_(P, forget_wisdom)(void);                                     \
  void VREK_NAME_(P, export_wisdom_to_file)(FILE *f);                          \
  int VREK_NAME_(P, import_wisdom_from_file)(FILE *f);                         \
                                                                               \
  /* Threads: init returns 1.  Setting the thread count before init drops      \
     all wisdom; cleanup drops the planner and all wisdom.  */                 \
  int VREK_NAME_(P, init_threads)(void);                                       \
  void VREK_NAME_(P, plan_with_nthreads)(int nthreads);                        \
  void VREK_NAME_(P, cleanup_threads)(void);

VREK_DECLARE_API(vrek_, double)
VREK_DECLARE_API(vrekf_, float)

#ifdef __cplusplus
}
#endif

#endif
