// The harness's tensors: creation, copies, sizes, layout predicates and
// index bounds.  Bounds are summed in 64 bits and must fit an int.
#include <cstdint>
#include <cstring>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

// Builds, measures and compares tensors, whose dimensions each hold a length n and separate input
// and output strides. Append and the two copy functions get their result from bench_tensor_create,
// which leaves the dimensions unset for its caller to fill; the caller owns the result and
// releases it with bench_tensor_destroy. Rank 0 and non-finite ranks both have null dims, but the
// first counts as one element and the second as none.
bench_tensor *bench_tensor_create(int rnk) {
  VREK_BENCH_ASSERT(rnk >= 0);
  auto *t = static_cast<bench_tensor *>(bench_malloc(sizeof(bench_tensor)));
  t->rnk = rnk;
  t->dims = nullptr;
  if (bench_finite_rnk(rnk) && rnk > 0) {
    t->dims = static_cast<bench_tensor_dim *>(bench_malloc_array(rnk, sizeof(bench_tensor_dim)));
  }
  return t;
}

void bench_tensor_destroy(bench_tensor *t) {
  if (!t) return;
  bench_free_nonnull(t->dims);
  bench_free(t);
}

int bench_tensor_size(const bench_tensor *t) {
  if (!bench_finite_rnk(t->rnk)) return 0;
  std::int64_t n = 1;
  for (int i = 0; i < t->rnk; ++i) {
    n *= t->dims[i].n;
    // Checking after each factor keeps the next 64-bit product from overflowing. It also means
    // that lengths 65536, 65536, 0 assert, although the full product would be 0.
    VREK_BENCH_ASSERT(n >= INT_MIN && n <= INT_MAX);
  }
  return static_cast<int>(n);
}

int bench_tensor_is_unit_stride(const bench_tensor *t) {
  VREK_BENCH_ASSERT_TEXT(bench_finite_rnk(t->rnk), "FINITE_RNK(t->rnk)");
  if (t->rnk == 0) return 1;
  // Only the innermost dimension decides; outer strides are not looked at.
  const bench_tensor_dim &l = t->dims[t->rnk - 1];
  return l.is == 1 && l.os == 1;
}

// dims[i] steps over the whole of dims[i+1], on both sides.
static bool row_major_step(const bench_tensor_dim &a, const bench_tensor_dim &b) {
  // Widening comes before the multiplication so that a large product cannot wrap and match by
  // accident. With b.n = 4 and b.is = 2, a.is must be 8.
  return static_cast<std::int64_t>(a.is) == static_cast<std::int64_t>(b.n) * b.is &&
         static_cast<std::int64_t>(a.os) == static_cast<std::int64_t>(b.n) * b.os;
}

int bench_tensor_is_row_major(const bench_tensor *t) {
  VREK_BENCH_ASSERT_TEXT(bench_finite_rnk(t->rnk), "FINITE_RNK(t->rnk)");
  // Ranks 0 and 1 have no pair to compare and count as row-major.
  for (int i = t->rnk - 2; i >= 0; --i) {
    if (!row_major_step(t->dims[i], t->dims[i + 1])) return 0;
  }
  return 1;
}

int bench_tensor_is_real_row_major(const bench_tensor *t, int sign, int in_place) {
  VREK_BENCH_ASSERT_TEXT(bench_finite_rnk(t->rnk), "FINITE_RNK(t->rnk)");
  if (t->rnk < 2) return 1;
  const bench_tensor_dim &l = t->dims[t->rnk - 1];
  const bench_tensor_dim &p = t->dims[t->rnk - 2];
  std::int64_t h = l.n / 2 + 1;
  // For l.n = 5 in place, h is 3 complex values and padded is 6 reals, room for those 3.
  std::int64_t padded = in_place ? 2 * (l.n / 2) + 2 : l.n;
  // A negative sign reads reals and writes the half-length complex side; otherwise the two sides
  // swap.
  std::int64_t in_n = sign < 0 ? padded : h;
  std::int64_t out_n = sign < 0 ? h : padded;
  if (p.is != in_n * l.is || p.os != out_n * l.os) return 0;
  // Only the innermost length is padded, so the outer pairs follow the plain rule.
  for (int i = t->rnk - 3; i >= 0; --i) {
    if (!row_major_step(t->dims[i], t->dims[i + 1])) return 0;
  }
  return 1;
}

bench_tensor *bench_tensor_append(const bench_tensor *a, const bench_tensor *b) {
  if (!bench_finite_rnk(a->rnk) || !bench_finite_rnk(b->rnk))
    return bench_tensor_create(BENCH_RNK_MINFTY);
  std::int64_t rnk = static_cast<std::int64_t>(a->rnk) + b->rnk;
  VREK_BENCH_ASSERT(rnk < BENCH_RNK_MINFTY);
  bench_tensor *t = bench_tensor_create(static_cast<int>(rnk));
  if (a->rnk > 0) std::memcpy(t->dims, a->dims, sizeof(bench_tensor_dim) * a->rnk);
  if (b->rnk > 0) std::memcpy(t->dims + a->rnk, b->dims, sizeof(bench_tensor_dim) * b->rnk);
  return t;
}

static void bounds(const bench_tensor *t, bool out, int *lo, int *hi) {
  VREK_BENCH_ASSERT_TEXT(bench_finite_rnk(t->rnk), "FINITE_RNK(t->rnk)");
  std::int64_t l = 0, h = 1;
  for (int i = 0; i < t->rnk; ++i) {
    const bench_tensor_dim &d = t->dims[i];
    std::int64_t step = (static_cast<std::int64_t>(d.n) - 1) * (out ? d.os : d.is);
    if (step < 0)
      l += step;
    else
      h += step;
    VREK_BENCH_ASSERT(l >= INT_MIN && h <= INT_MAX && h - l <= INT_MAX);
  }
  *lo = static_cast<int>(l);
  *hi = static_cast<int>(h);
}

void bench_tensor_in_bounds(const bench_tensor *t, int *lo, int *hi) { bounds(t, false, lo, hi); }
void bench_tensor_out_bounds(const bench_tensor *t, int *lo, int *hi) { bounds(t, true, lo, hi); }

bench_tensor *bench_tensor_copy(const bench_tensor *t) {
  bench_tensor *c = bench_tensor_create(t->rnk);
  if (bench_finite_rnk(t->rnk) && t->rnk > 0) {
    std::memcpy(c->dims, t->dims, sizeof(bench_tensor_dim) * t->rnk);
  }
  return c;
}

bench_tensor *bench_tensor_copy_sub(const bench_tensor *sz, int start_dim, int rnk) {
  // start_dim must not be negative; the assertion checks the upper end. The copied dimensions keep
  // their strides.
  VREK_BENCH_ASSERT_TEXT(bench_finite_rnk(sz->rnk) && start_dim + rnk <= sz->rnk,
                         "FINITE_RNK(sz->rnk) && start_dim + rnk <= sz->rnk");
  bench_tensor *c = bench_tensor_create(rnk);
  if (rnk > 0) std::memcpy(c->dims, sz->dims + start_dim, sizeof(bench_tensor_dim) * rnk);
  return c;
}

}  // namespace VREK_BENCH_NS
