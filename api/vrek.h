/* vrek: the public interface of the adaptive fast Fourier transform library,
   for C and C++.

   The library computes discrete Fourier transforms of any size, rank and
   batch shape: complex transforms, real input to complex output (r2c) and
   back (c2r), and the real-to-real kinds (halfcomplex, Hartley, the even and
   odd cosine and sine transforms).  It runs no fixed algorithm: a planner
   composes candidate plans from its solvers, costs each by timing it on the
   arrays or by counting its operations, keeps the cheapest and remembers the
   choice as wisdom, which the wisdom calls write to and read from a stream.

   Life cycle.  A planning call (vrek_plan_...) takes the sizes, the layout,
   the arrays and the flags, and returns a plan, or NULL.  vrek_execute runs
   the plan, any number of times, on the arrays it was planned for: there is
   no call that executes a plan on other arrays, so make one plan per set of
   arrays.  vrek_destroy_plan frees it.  Unless the flags ask for an estimate
   (VREK_ESTIMATE, VREK_ESTIMATE_COST), planning may run candidate plans on
   the arrays and so overwrite them, input included: plan first, then fill
   the input.

     double *a = aligned_alloc(16, 2 * n * sizeof(double));    n complex
     vrek_plan p = vrek_plan_dft_1d(n, a, a, -1, VREK_MEASURE);
     ...fill a...
     if (p) { vrek_execute(p); vrek_destroy_plan(p); }

   Two precisions.  This header declares both: the vrek_ calls and types
   (vrek_plan, vrek_guru_dim, vrek_r2r_kind) work on double arrays, the
   vrekf_ ones on float arrays.  A library build provides the calls of its
   own precision; link the double and the single build together to use both
   in one program.  The two share no state (not even wisdom).

   ----------------------------------------------------------------- arrays

   An array is an array of reals (double or float).  An interleaved complex
   array holds each element as its real part followed by its imaginary part
   (the layout of C99 double complex and of std::complex<double>).  The split
   (guru split) calls take the real and the imaginary parts as two arrays of
   reals.  Sizes are row-major: n[0] is the outermost dimension, n[rank-1]
   the contiguous one.  Input and output may be the same array (in place).

   Strides and distances count elements of the array they describe: complex
   elements for interleaved complex arrays, reals for real and split arrays.
   Out of place, a plan leaves its input as it was unless VREK_DESTROY_INPUT
   is given; the c2r calls are the exception (see there).

   Every planning call returns NULL, having planned nothing, for: a negative
   rank, howmany or howmany_rank, a transform length below 1 or a loop
   length below 0, a null n[], dims[], howmany_dims[] or kind[] that the
   rank says has entries, offsets or strides that do not fit in an int,
   and, unless the flags ask for an estimate, a null data array.
   It also returns NULL when no solver of the library applies.  Rank 0 is
   valid and plans the copy of one element (howmany elements in the many
   calls) from the input to the output; howmany 0 plans a transform that does
   nothing.

   ------------------------------------------------------------ definitions

   No transform scales its result: a transform followed by its inverse
   multiplies the data by the logical size N given below (the product of the
   N of each dimension in more than one dimension).  In the formulas x is the
   input, Y the output, j and k run from 0 to n-1, and sums run over j.

   Complex (dft), for sign s: Y[k] = sum x[j] exp(s 2 pi i j k / n).  Sign -1
   is the forward transform; every other sign computes the backward one,
   exp(+2 pi i j k / n).  In d dimensions the exponent is
   s 2 pi i (j0 k0 / n0 + ... + j(d-1) k(d-1) / n(d-1)).  N = n.

   r2c: the forward complex transform of real data, of which only the first
   n/2+1 elements (integer division) along the last dimension are stored;
   the others follow from Y[n-k] = conj(Y[k]).  Output of n0 x ... x
   n(d-2) x (n(d-1)/2+1) complex elements.  c2r: the backward transform
   (sign +1) of such a half array, whose result is real; the input must be
   the half of a conjugate-symmetric array (as r2c makes it: in one
   dimension the imaginary parts of Y[0] and, for even n, Y[n/2] are
   ignored).  c2r(r2c(x)) = n0 ... n(d-1) x.  In place (in equals out), in
   the calls that take sizes without embedding arrays, every row of the
   real array (along the last dimension) is padded to 2(n/2+1) reals, so
   that it holds one row of the complex array: the real data of row r start
   at real 2(n/2+1) r.

   r2r kinds, one per dimension (a kind outside 0 to 10 plans VREK_R2HC; a
   multi-dimensional r2r transform applies each dimension's kind along that
   dimension, which for R2HC is not the multi-dimensional DFT: use r2c):
   - VREK_R2HC (0), N = n: the forward real DFT in halfcomplex order.  With
     F[k] = sum x[j] exp(-2 pi i j k / n): Y[k] = Re F[k] for k = 0 .. n/2
     and Y[n-k] = Im F[k] for 0 < k < (n+1)/2, that is
     r0, r1, ..., r(n/2), i((n+1)/2-1), ..., i2, i1.
   - VREK_HC2R (1), N = n: the inverse: x[j] = sum over k of F[k]
     exp(+2 pi i j k / n) for the conjugate-symmetric F whose halfcomplex
     form is the input, that is x[j] = r0 + 2 sum over 0 < k < n/2 of
     (rk cos(2 pi j k / n) - ik sin(2 pi j k / n)) + r(n/2) (-1)^j, the last
     term for even n only.  Out of place it keeps its input unless
     VREK_DESTROY_INPUT is given.
   - VREK_DHT (2), N = n: the discrete Hartley transform,
     Y[k] = sum x[j] (cos(2 pi j k / n) + sin(2 pi j k / n)); its own inverse.
   - VREK_REDFT00 (3), N = 2(n-1), n >= 2 (n = 1 gets no plan), DCT-I:
     Y[k] = x[0] + (-1)^k x[n-1] + 2 sum over j = 1 .. n-2 of
     x[j] cos(pi j k / (n-1)); its own inverse.
   - VREK_REDFT01 (4), N = 2n, DCT-III: Y[k] = x[0] + 2 sum over j = 1 ..
     n-1 of x[j] cos(pi j (2k+1) / (2n)); the inverse of REDFT10.
   - VREK_REDFT10 (5), N = 2n, DCT-II: Y[k] = 2 sum x[j]
     cos(pi (2j+1) k / (2n)); the inverse of REDFT01.
   - VREK_REDFT11 (6), N = 2n, DCT-IV: Y[k] = 2 sum x[j]
     cos(pi (2j+1) (2k+1) / (4n)); its own inverse.
   - VREK_RODFT00 (7), N = 2(n+1), DST-I: Y[k] = 2 sum x[j]
     sin(pi (j+1) (k+1) / (n+1)); its own inverse.
   - VREK_RODFT01 (8), N = 2n, DST-III: Y[k] = (-1)^k x[n-1] + 2 sum over
     j = 0 .. n-2 of x[j] sin(pi (j+1) (2k+1) / (2n)); the inverse of RODFT10.
   - VREK_RODFT10 (9), N = 2n, DST-II: Y[k] = 2 sum x[j]
     sin(pi (2j+1) (k+1) / (2n)); the inverse of RODFT01.
   - VREK_RODFT11 (10), N = 2n, DST-IV: Y[k] = 2 sum x[j]
     sin(pi (2j+1) (2k+1) / (4n)); its own inverse.

   -------------------------------------------------------------- alignment

   Arrays need no alignment beyond that of their real type.  In the vector
   builds (SSE2 for double, SSE for float) the vector kernels, which compute
   complex data in interleaved arrays, load and store whole 16-byte vectors:
   the planner uses them only where the addresses and strides of the arrays
   it is given keep every access on a 16-byte boundary (in single precision
   some need only 8 bytes), and chooses other kernels elsewhere.  Arrays
   aligned to 16 bytes (aligned_alloc, posix_memalign) get the fastest
   plans.  As a plan runs only on the arrays it was planned for, its
   accesses stay aligned.  VREK_UNALIGNED keeps the vector kernels off the
   caller's arrays altogether; see the flags.

   ---------------------------------------------------------------- threads

   vrek_init_threads switches the threaded solvers on and returns 1;
   vrek_plan_with_nthreads(n) sets the number of threads that the plans made
   from then on may use (n < 1 counts as 1); a plan keeps the count it was
   made with.  The threaded solvers are registered when the planner is made,
   so call vrek_init_threads before any other call: the planner it creates
   then gets all of them.  Called when the planner exists already (after any
   planning or wisdom call), it adds the threaded loops but not the threaded
   Cooley-Tukey steps.  vrek_plan_with_nthreads called before
   vrek_init_threads destroys the planner with all its wisdom (what planning
   and imports had gathered) and makes a new one with every threaded solver;
   plans made before stay valid.  vrek_cleanup_threads destroys the planner
   and its wisdom and switches the threaded solvers off; plans made before
   stay valid, and the next call makes a new planner for one thread.  The
   thread count is part of every wisdom record: wisdom gathered for one
   count does not serve another.

   A threaded plan cuts its loops into blocks, runs one in the calling
   thread and hands the others to worker threads.  Every thread that runs
   threaded loops (executing such a plan, or planning with more than one
   thread, which times threaded candidates) keeps a team of workers of its
   own, started when first needed and kept until that thread ends (the main
   thread: at exit); vrek_cleanup_threads does not end them.  After each
   block an idle worker watches for the next one before it sleeps: it
   spins for about 20 microseconds (50000 time-stamp counter ticks), then
   yields the processor between looks for up to about 1 millisecond; a
   caller waiting for its workers watches the same way.  A process has
   at most 256 workers (4 per hardware thread above 64 hardware threads); a
   block that finds none runs in the calling thread.  Workers compute with
   the calling thread's floating-point modes.

   Thread safety.  vrek_execute uses no state that other calls change: any
   number of threads may execute at once, each a different plan, on arrays
   that no other running plan reads or writes (two runs of one plan would
   write the same arrays).  Every other call must come from one thread at a
   time: planning, vrek_destroy_plan, the wisdom calls and the threads calls
   share the process-wide planner and table caches, which have no lock, and
   vrek_print_plan, vrek_fprint_plan and vrek_flops read a plan that must
   not be destroyed meanwhile.  A plan must not be destroyed while it runs.

   ----------------------------------------------------------------- wisdom

   The planner remembers the plan it found for every transform planned so
   far and for their parts, and uses that wisdom when the same transform is
   planned again: the same kind, sizes, strides and placement, the same
   alignment of the arrays (to 16 bytes in the vector builds), the same
   VREK_DESTROY_INPUT, VREK_CONSERVE_MEMORY and VREK_NO_SIMD, the same
   thread count, and flags that ask for a search no more thorough than the
   one that found it (wisdom of a patient search serves measured and
   estimated plans, not the other way round).  vrek_export_wisdom_to_file writes it as text;
   vrek_import_wisdom_from_file reads such a text back and adds it, and
   returns 1, or returns 0 and changes nothing when the text is malformed
   or not wisdom of this build (another precision, or solvers this build
   lacks, such as the vector kernels of a vector build in a scalar one).
   Import reads the stream in blocks of 256 bytes and may stop up to 255
   bytes past the end of the text.  The streams belong to the caller and
   stay open; write errors are not reported.  With a null stream export
   writes nothing and import returns 0.  vrek_forget_wisdom drops all of
   it; plans made before stay valid.  A FILE from fmemopen or
   open_memstream keeps wisdom in memory.  */
#ifndef VREK_API_VREK_H
#define VREK_API_VREK_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Public flags, or-ed into the flags argument of every planning call.  Bits
   not named here are ignored.  The first eight choose how to plan:

   VREK_MEASURE (0, no bit): the default.  Candidates are timed on the
     caller's arrays, overwriting them; a pruned first pass skips the
     candidates that rarely win (a full pass follows if it found none), and
     the six restrictions listed under VREK_PATIENT apply.
   VREK_DESTROY_INPUT: an out-of-place plan may overwrite its input, which
     lets more algorithms apply.  In place it changes nothing.
   VREK_UNALIGNED: in the vector builds, every array pointer is planned as
     if misaligned, so no vector kernel reads or writes the caller's arrays;
     the steps that work on buffers of their own (buffered and Rader steps)
     may still run vector kernels on those buffers.  No effect in the scalar
     builds.
   VREK_CONSERVE_MEMORY: the buffered steps refuse transforms longer than
     their buffer (65536 bytes of reals: 8192 in double, 16384 in single
     precision).
   VREK_EXHAUSTIVE: implies VREK_PATIENT and searches every solver in one
     pass, without the pruned first pass.
   VREK_PRESERVE_INPUT: cancels VREK_DESTROY_INPUT, and keeps the input of
     the c2r calls out of place (which, in more than one dimension, then
     get no plan).
   VREK_PATIENT: a wider search.  Without it the six restrictions
     VREK_TRUST_COST, VREK_NO_DFT_VIA_R2HC, VREK_PRUNE_UNTHREADED,
     VREK_FIRST_SPLIT_ONLY, VREK_FIRST_VECTOR_DIM_ONLY and
     VREK_CT_NO_VECTOR_LOOP are added.  Planning takes longer; plans are
     often faster.
   VREK_ESTIMATE: no timing.  Cancels VREK_PATIENT (also when
     VREK_EXHAUSTIVE implied it) and adds VREK_ESTIMATE_COST and
     VREK_INDIRECT_IN_PLACE_ONLY.  The arrays are neither read nor written
     while planning and may even be null (a plan on null arrays serves for
     wisdom; executing it would write through null).

   The others, but VREK_NO_SIMD, are mainly for the planner's own use: the
   rules above set and clear them, and a caller may set them to narrow a
   search.  Each wisdom record holds the planner's form of these bits:

   VREK_ESTIMATE_COST: candidates are costed by their operation counts, not
     timed; alone it also leaves the arrays untouched.
   VREK_TRUST_COST: a candidate whose cost is known from its parts (a loop
     around a costed plan) is not timed again.
   VREK_NO_DFT_VIA_R2HC: the pruned first pass does not compute complex
     transforms through real-data ones.
   VREK_PRUNE_UNTHREADED: with more than one thread, the pruned first pass
     skips the unthreaded Cooley-Tukey steps and loops.
   VREK_NO_BUFFERING: the buffered steps are not used.
   VREK_INDIRECT_IN_PLACE_ONLY: the indirect steps (the transform in place
     on one side, and a copy between input and output) are used for in-place
     transforms only.
   VREK_ALLOW_LARGE_GENERIC: allows the generic quadratic-time steps for
     transforms whose smallest prime factor exceeds 70, which are otherwise
     left to the Rader steps and the others.
   VREK_FIRST_SPLIT_ONLY: a multi-dimensional transform is split into two
     smaller ones at the first of the split points only.
   VREK_FIRST_VECTOR_DIM_ONLY: a loop of transforms is looped over along
     the first of the candidate loop dimensions only.
   VREK_CT_NO_VECTOR_LOOP: the Cooley-Tukey steps refuse transforms with a
     loop around them, which the loop steps then take.
   VREK_NO_SIMD: the vector kernels are not used.  */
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

/* Real-to-real kinds, defined above (any other value plans VREK_R2HC).  */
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

/* The planning calls, by family.  All return a plan or NULL (see the
   arrays section above); flags are the public flags.

   Complex, interleaved arrays of complex elements:
   - vrek_plan_dft_1d(n, in, out, sign, flags), vrek_plan_dft_2d(n0, n1,
     ...), vrek_plan_dft_3d(n0, n1, n2, ...), vrek_plan_dft(rank, n, ...):
     one transform of the sizes given, contiguous and row-major.
   - vrek_plan_many_dft(rank, n, howmany, in, inembed, istride, idist, out,
     onembed, ostride, odist, sign, flags): howmany transforms; element
     (j0, ..., j(d-1)) of transform t lies at element
     t idist + (j(d-1) + nembed[d-1] (j(d-2) + nembed[d-2] (...))) istride
     of in (likewise out with onembed, ostride, odist).  A null inembed or
     onembed means the array is as large as the transform (nembed = n);
     nembed[0] is not used.
   - vrek_plan_guru_dft(rank, dims, howmany_rank, howmany_dims, in, out,
     sign, flags): any layout.  dims[] gives each transform dimension's
     length and its input and output strides, howmany_dims[] the loops
     around the transform (howmany_rank 0: one transform; a loop of length
     0: nothing to do).  Strides in complex elements.
   - vrek_plan_guru_split_dft(rank, dims, howmany_rank, howmany_dims, ri,
     ii, ro, io, flags): the same on split arrays (ri, ii: real and
     imaginary parts of the input; ro, io: of the output), strides in
     reals.  It has no sign: it computes the forward transform; the
     backward one is the same call with the parts exchanged
     (ii, ri, io, ro).

   Real to complex (r2c), forward: real input of n0 x ... x n(d-1), complex
   output of n0 x ... x (n(d-1)/2+1); vrek_plan_dft_r2c_1d, _2d, _3d and
   vrek_plan_dft_r2c as above.  vrek_plan_many_dft_r2c: istride and idist
   count reals, ostride and odist complex elements; without embedding
   arrays the rows are n(d-1) reals long (2(n(d-1)/2+1) in place, in equal
   to out) and n(d-1)/2+1 complex elements long; given embedding arrays
   are used as they are.  vrek_plan_guru_dft_r2c: input strides in reals,
   output strides in complex elements, with no padding rule: the strides
   are used as given.  vrek_plan_guru_split_dft_r2c(..., in, ro, io,
   flags): split output, all strides in reals.

   Complex to real (c2r), backward, the mirror of r2c: complex input of
   n0 x ... x (n(d-1)/2+1), real output of n0 x ... x n(d-1); the same
   forms and stride rules with the sides exchanged
   (vrek_plan_guru_split_dft_c2r(..., ri, ii, out, flags)).  Out of place a
   c2r plan may overwrite its input, even without VREK_DESTROY_INPUT; with
   VREK_PRESERVE_INPUT it keeps it, but in more than one dimension (unless
   every dimension but the last has length 1) no plan is then made: plan
   without the flag, or in place, and copy the input first if it must
   survive.  Loops of one-dimensional c2r transforms (howmany) are planned
   with it.

   Real to real (r2r), one kind per dimension (the kinds above):
   vrek_plan_r2r_1d(n, in, out, kind, flags), vrek_plan_r2r_2d(n0, n1, in,
   out, kind0, kind1, flags), vrek_plan_r2r_3d, vrek_plan_r2r(rank, n, in,
   out, kind, flags), vrek_plan_many_r2r and vrek_plan_guru_r2r (strides
   in reals), laid out as the complex forms.

   After planning:
   - vrek_execute(p): runs p on the arrays it was planned for.
   - vrek_destroy_plan(p): frees p.
   - vrek_fprint_plan(p, f), vrek_print_plan(p): writes p's structure as
     text to f (standard output), without a final newline.
   - vrek_flops(p, &add, &mul, &fma): the operation counts of one
     execution: additions, multiplications, and multiply-add pairs, each
     pair counted in fma only (add + mul + 2 fma floating-point operations
     in all).  Copies and other work are not reported.
   A null plan does nothing in all of them (vrek_flops stores zeros), and
   so do a null stream in vrek_fprint_plan and a null destination of
   vrek_flops.  */

/* VREK_DECLARE_API(P, R) declares the interface for the call prefix P
   (vrek_ or vrekf_) and the real type R.  */
#define VREK_NAME_(P, name) P##name
#define VREK_DECLARE_API(P, R)                                                                     \
  /* A plan: owns what it was planned for; execute it any number of times.  */                     \
  typedef struct VREK_NAME_(P, plan_s) *VREK_NAME_(P, plan);                                       \
  /* One dimension of a guru call: length, input and output stride.  */                            \
  typedef struct VREK_NAME_(P, guru_dim_s) {                                                       \
    int n;                                                                                         \
    int is;                                                                                        \
    int os;                                                                                        \
  } VREK_NAME_(P, guru_dim);                                                                       \
  typedef int VREK_NAME_(P, r2r_kind);                                                             \
                                                                                                   \
  /* Complex transforms, interleaved arrays.  */                                                   \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_1d)(int n, R *in, R *out, int sign, int flags);       \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_dft_2d)(int n0, int n1, R *in, R *out, int sign, int flags);                  \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_dft_3d)(int n0, int n1, int n2, R *in, R *out, int sign, int flags);          \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_dft)(int rank, const int *n, R *in, R *out, int sign, int flags);             \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_many_dft)(int rank, const int *n, int howmany, R *in, const int *inembed,     \
                               int istride, int idist, R *out, const int *onembed, int ostride,    \
                               int odist, int sign, int flags);                                    \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_guru_dft)(int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,    \
                               const VREK_NAME_(P, guru_dim) *howmany_dims, R *in, R *out,         \
                               int sign, int flags);                                               \
  /* Split arrays; the direction follows from the order of the parts.  */                          \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_guru_split_dft)(                                                              \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,                             \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *ri, R *ii, R *ro, R *io, int flags);         \
                                                                                                   \
  /* Real input, complex output of n/2+1 elements along the last dimension. */                     \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_r2c_1d)(int n, R *in, R *out, int flags);             \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_r2c_2d)(int n0, int n1, R *in, R *out, int flags);    \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_dft_r2c_3d)(int n0, int n1, int n2, R *in, R *out, int flags);                \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_dft_r2c)(int rank, const int *n, R *in, R *out, int flags);                   \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_many_dft_r2c)(int rank, const int *n, int howmany, R *in, const int *inembed, \
                                   int istride, int idist, R *out, const int *onembed,             \
                                   int ostride, int odist, int flags);                             \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_guru_dft_r2c)(int rank, const VREK_NAME_(P, guru_dim) *dims,                  \
                                   int howmany_rank, const VREK_NAME_(P, guru_dim) *howmany_dims,  \
                                   R *in, R *out, int flags);                                      \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_guru_split_dft_r2c)(                                                          \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,                             \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *in, R *ro, R *io, int flags);                \
                                                                                                   \
  /* Complex input of n/2+1 elements along the last dimension, real output.    \
     Out of place the input may be overwritten unless VREK_PRESERVE_INPUT.  */                   \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_c2r_1d)(int n, R *in, R *out, int flags);             \
  VREK_NAME_(P, plan) VREK_NAME_(P, plan_dft_c2r_2d)(int n0, int n1, R *in, R *out, int flags);    \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_dft_c2r_3d)(int n0, int n1, int n2, R *in, R *out, int flags);                \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_dft_c2r)(int rank, const int *n, R *in, R *out, int flags);                   \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_many_dft_c2r)(int rank, const int *n, int howmany, R *in, const int *inembed, \
                                   int istride, int idist, R *out, const int *onembed,             \
                                   int ostride, int odist, int flags);                             \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_guru_dft_c2r)(int rank, const VREK_NAME_(P, guru_dim) *dims,                  \
                                   int howmany_rank, const VREK_NAME_(P, guru_dim) *howmany_dims,  \
                                   R *in, R *out, int flags);                                      \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_guru_split_dft_c2r)(                                                          \
      int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,                             \
      const VREK_NAME_(P, guru_dim) *howmany_dims, R *ri, R *ii, R *out, int flags);               \
                                                                                                   \
  /* Real-to-real transforms, one kind per dimension.  */                                          \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_r2r_1d)(int n, R *in, R *out, VREK_NAME_(P, r2r_kind) kind, int flags);       \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_r2r_2d)(int n0, int n1, R *in, R *out, VREK_NAME_(P, r2r_kind) kind0,         \
                             VREK_NAME_(P, r2r_kind) kind1, int flags);                            \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_r2r_3d)(int n0, int n1, int n2, R *in, R *out, VREK_NAME_(P, r2r_kind) kind0, \
                             VREK_NAME_(P, r2r_kind) kind1, VREK_NAME_(P, r2r_kind) kind2,         \
                             int flags);                                                           \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_r2r)(int rank, const int *n, R *in, R *out,                                   \
                          const VREK_NAME_(P, r2r_kind) *kind, int flags);                         \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_many_r2r)(int rank, const int *n, int howmany, R *in, const int *inembed,     \
                               int istride, int idist, R *out, const int *onembed, int ostride,    \
                               int odist, const VREK_NAME_(P, r2r_kind) *kind, int flags);         \
  VREK_NAME_(P, plan)                                                                              \
  VREK_NAME_(P, plan_guru_r2r)(int rank, const VREK_NAME_(P, guru_dim) *dims, int howmany_rank,    \
                               const VREK_NAME_(P, guru_dim) *howmany_dims, R *in, R *out,         \
                               const VREK_NAME_(P, r2r_kind) *kind, int flags);                    \
                                                                                                   \
  /* Run the plan on the arrays it was planned for.  Null does nothing.  */                        \
  void VREK_NAME_(P, execute)(const struct VREK_NAME_(P, plan_s) *p);                              \
  /* Null does nothing.  */                                                                        \
  void VREK_NAME_(P, destroy_plan)(VREK_NAME_(P, plan) p);                                         \
  /* The plan's structure as text, without a final newline.  */                                    \
  void VREK_NAME_(P, fprint_plan)(const struct VREK_NAME_(P, plan_s) *p, FILE *f);                 \
  void VREK_NAME_(P, print_plan)(const struct VREK_NAME_(P, plan_s) *p);                           \
  /* Additions, multiplications and multiply-add pairs per execution.  */                          \
  void VREK_NAME_(P, flops)(const struct VREK_NAME_(P, plan_s) *p, double *add, double *mul,       \
                            double *fma);                                                          \
                                                                                                   \
  /* Wisdom: what the planner remembers of the plans made so far.  Import      \
     returns 1 when the whole text was read and taken over, else 0, and then   \
     nothing is changed.  The streams stay open; a null one does nothing.  */                   \
  void VREK_NAME_(P, forget_wisdom)(void);                                                         \
  void VREK_NAME_(P, export_wisdom_to_file)(FILE * f);                                             \
  int VREK_NAME_(P, import_wisdom_from_file)(FILE * f);                                            \
                                                                                                   \
  /* Threads: init returns 1.  Setting the thread count before init drops      \
     all wisdom; cleanup drops the planner and all wisdom (see above).  */                   \
  int VREK_NAME_(P, init_threads)(void);                                                           \
  void VREK_NAME_(P, plan_with_nthreads)(int nthreads);                                            \
  void VREK_NAME_(P, cleanup_threads)(void);

VREK_DECLARE_API(vrek_, double)
VREK_DECLARE_API(vrekf_, float)

#ifdef __cplusplus
}
#endif

#endif
