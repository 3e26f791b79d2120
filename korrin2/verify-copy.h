// What the verifiers of complex and real-input problems share: copies
// between the verifier's packed arrays and a problem's own arrays (the
// dotens2 records of the closures, and where the imaginary parts of a
// problem's complex side lie), and the tests run on a closure.
#ifndef VREK_KORRIN2_VERIFY_COPY_H
#define VREK_KORRIN2_VERIFY_COPY_H

#include <cstddef>

#include "korrin2/bench.h"
#include "korrin2/verify.h"

namespace VREK_BENCH_NS {

// rb[indx1 * sb] = ra[ondx0 * sa], and the same for the imaginary parts.
struct copy_complex_elem final : dotens2_closure {
  copy_complex_elem(const bench_real *ra_, const bench_real *ia_, bench_real *rb_, bench_real *ib_,
                    int sa_, int sb_)
      : ra(ra_), ia(ia_), rb(rb_), ib(ib_), sa(sa_), sb(sb_) {}
  void apply(int, int ondx0, int indx1, int) override {
    const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(ondx0) * sa;
    const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(indx1) * sb;
    rb[to] = ra[from];
    ib[to] = ia[from];
  }
  const bench_real *ra, *ia;
  bench_real *rb, *ib;
  int sa, sb;
};

// rb[indx1] = ra[ondx0].
struct copy_real_elem final : dotens2_closure {
  copy_real_elem(const bench_real *ra_, bench_real *rb_) : ra(ra_), rb(rb_) {}
  void apply(int, int ondx0, int indx1, int) override { rb[indx1] = ra[ondx0]; }
  const bench_real *ra;
  bench_real *rb;
};

// The reverse of a copy-in: ra[ondx0 * sa] = rb[indx1 * sb] (ia likewise when
// given), which returns the problem's input as the plan left it.
struct restore_elem final : dotens2_closure {
  restore_elem(bench_real *ra_, bench_real *ia_, const bench_real *rb_, const bench_real *ib_,
               int sa_, int sb_)
      : ra(ra_), ia(ia_), rb(rb_), ib(ib_), sa(sa_), sb(sb_) {}
  void apply(int, int ondx0, int indx1, int) override {
    const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(ondx0) * sa;
    const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(indx1) * sb;
    ra[to] = rb[from];
    if (ia) ia[to] = ib[from];
  }
  bench_real *ra, *ia;
  const bench_real *rb, *ib;
  int sa, sb;
};

// The tensors of one closure application: vecsz then sz, as the problem
// lays them out (total) and as the verifier packs them (packed, in reals).
struct closure_tensors {
  explicit closure_tensors(const bench_problem *p);
  ~closure_tensors();
  closure_tensors(const closure_tensors &) = delete;
  closure_tensors &operator=(const closure_tensors &) = delete;

  bench_tensor *total;
  bench_tensor *packed;
  int N;
};

// Where the imaginary parts of the problem's complex side lie and the scale
// of its strides: interleaved parts one real after the real parts with
// strides in complex elements (scale 2); split parts `offset` reals after
// them (the complex element count of that side) with strides in reals.
// Imaginary pointers the problem holds take precedence.
struct complex_layout {
  complex_layout(const bench_problem *p, int offset);
  bench_real *in_imag;
  bench_real *out_imag;
  int scale;
};

// Runs the problem's plan once (hook_run); the unit tests of the closures
// put a transform of their own here.
extern void (*closure_run_plan)(bench_problem *p);

// A packed verifier array of N complex elements.
inline bench_real *verifier_array(int N) {
  return static_cast<bench_real *>(bench_malloc_array(N, 2 * sizeof(bench_real)));
}

// The seven packed arrays of N complex elements that the verification
// tests of one problem work in, freed together.
struct verifier_arrays {
  explicit verifier_arrays(int N)
      : inA(verifier_array(N)),
        inB(verifier_array(N)),
        inC(verifier_array(N)),
        outA(verifier_array(N)),
        outB(verifier_array(N)),
        outC(verifier_array(N)),
        tmp(verifier_array(N)) {}
  ~verifier_arrays() {
    bench_free(tmp);
    bench_free(outC);
    bench_free(outB);
    bench_free(outA);
    bench_free(inC);
    bench_free(inB);
    bench_free(inA);
  }
  verifier_arrays(const verifier_arrays &) = delete;
  verifier_arrays &operator=(const verifier_arrays &) = delete;

  bench_real *inA, *inB, *inC, *outA, *outB, *outC, *tmp;
};

// Where the verification of the two kinds differs.
struct verify_rules {
  // 1 when the closure reads real values only (the real parts forward, the
  // Hermitian half backward): real scalars in the linearity test, real or
  // conjugate-symmetric inputs in the shift test.
  int realp;
  shift_kind shifts[2];  // the shift tests, in order
  int nshifts;
  fixup_fn fixup;  // makes random values a valid input, or null
};

// The verification of the closure's problem: impulse response, linearity,
// the shifts, and, unless the problem is in place or may destroy its input,
// an input left alone.  Rounds of 0 are 20.
void verify_closure(transform_closure *k, const verify_rules &rules, int rounds, double tol,
                    verify_errors *e);

// The accuracy of the closure's problem, one transform of rank 1.
void accuracy_closure(transform_closure *k, fixup_fn fixup, int rounds, int impulse_rounds,
                      accuracy_errors t);

}  // namespace VREK_BENCH_NS

#endif
