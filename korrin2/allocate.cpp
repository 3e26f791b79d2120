// Array allocation for a parsed problem.  Each side's block covers every
// index its strides reach; in place one block covers the union of both
// sides.  The imaginary parts of split sides lie past the real parts' whole
// span, so no stride can reach from one part into the other or out of the
// block.
#include <algorithm>
#include <cstdint>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

void bench_problem_bounds(const bench_problem *p, int *ilo, int *ihi, int *olo, int *ohi) {
  bench_tensor *t = bench_tensor_append(p->sz, p->vecsz);
  bench_tensor_in_bounds(t, ilo, ihi);
  bench_tensor_out_bounds(t, olo, ohi);
  bench_tensor_destroy(t);
}

namespace {

// Reals per element of each side.
struct sides {
  int in;
  int out;
};

sides element_reals(const bench_problem *p) {
  switch (p->kind) {
    case PROBLEM_COMPLEX:
      return {2, 2};
    case PROBLEM_R2R:
      return {1, 1};
    case PROBLEM_REAL:
      if (p->sign < 0) return {1, 2};
      if (p->sign > 0) return {2, 1};
      break;
  }
  VREK_BENCH_ASSERT(0);
  return {0, 0};
}

// A block of the reals [lo, hi) relative to its logical pointer; with
// complex elements the size is rounded up to whole ones.
bench_real *alloc_range(std::int64_t lo, std::int64_t hi, bool complex, bench_real **logical,
                        std::int64_t *reals) {
  std::int64_t n = hi - lo;
  if (complex) n += n & 1;
  VREK_BENCH_ASSERT(n <= INT_MAX);
  auto *block = static_cast<bench_real *>(
      bench_malloc_array(static_cast<std::ptrdiff_t>(n), sizeof(bench_real)));
  *logical = block - lo;
  *reals = n;
  return block;
}

}  // namespace

void bench_problem_alloc(bench_problem *p) {
  sides e = element_reals(p);
  int ilo, ihi, olo, ohi;
  bench_problem_bounds(p, &ilo, &ihi, &olo, &ohi);
  // A split side keeps its real part at the logical pointer and its
  // imaginary part one span of reals further on.
  bool split_in = p->split && e.in == 2;
  bool split_out = p->split && e.out == 2;
  std::int64_t reals;

  if (p->in_place) {
    std::int64_t lo, hi;
    if (split_in || split_out) {
      // Both parts of every side index reals; the imaginary parts follow the
      // whole union.
      lo = std::min(ilo, olo);
      hi = std::max(ihi, ohi);
      std::int64_t span = hi - lo;
      hi = lo + 2 * span;
      p->in_block = alloc_range(lo, hi, true, &p->in, &reals);
      p->out = p->in;
      if (split_in) p->in_imag = p->in + span;
      if (split_out) p->out_imag = p->out + span;
    } else {
      lo = std::min(static_cast<std::int64_t>(e.in) * ilo, static_cast<std::int64_t>(e.out) * olo);
      hi = std::max(static_cast<std::int64_t>(e.in) * ihi, static_cast<std::int64_t>(e.out) * ohi);
      p->in_block = alloc_range(lo, hi, e.in == 2 || e.out == 2, &p->in, &reals);
      p->out = p->in;
    }
    p->out_block = p->in_block;
    p->in_count = static_cast<int>(reals / e.in);
    p->out_count = static_cast<int>(reals / e.out);
    return;
  }

  auto one_side = [&](int lo, int hi, int elem, bool split, bench_real **logical, bench_real **imag,
                      int *count) {
    bench_real *block;
    if (split) {
      std::int64_t span = static_cast<std::int64_t>(hi) - lo;
      block = alloc_range(lo, lo + 2 * span, true, logical, &reals);
      *imag = *logical + span;
    } else {
      block = alloc_range(static_cast<std::int64_t>(elem) * lo,
                          static_cast<std::int64_t>(elem) * hi, elem == 2, logical, &reals);
    }
    *count = static_cast<int>(reals / elem);
    return block;
  };
  p->in_block = one_side(ilo, ihi, e.in, split_in, &p->in, &p->in_imag, &p->in_count);
  p->out_block = one_side(olo, ohi, e.out, split_out, &p->out, &p->out_imag, &p->out_count);
}

void bench_problem_free(bench_problem *p) {
  if (p->out_block && p->out_block != p->in_block) bench_free(p->out_block);
  if (p->in_block) bench_free(p->in_block);
  bench_tensor_destroy(p->sz);
  bench_tensor_destroy(p->vecsz);
}

}  // namespace VREK_BENCH_NS
