// Every size of the real-data transforms through the public interface:
// r2hc, hc2r, the Hartley transform and the eight even and odd kinds (r2r)
// and r2c and c2r, for every n up to 2000 where the kind is defined, for
// large primes and for products with large prime factors, batched and
// strided, against the sums in long double (a sample of the outputs for
// the large sizes).  Outputs are NaN before execution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "api/api.h"
#include "check/rdft/rdft_check.h"

using namespace rdft_check;

namespace {

const real kNaN = std::numeric_limits<real>::quiet_NaN();

enum class family { r2hc, hc2r, dht, r2c, c2r, e00, e01, e10, e11, o00, o01, o10, o11 };
const char *const kFamilyNames[] = {"r2hc",    "hc2r",    "dht",     "r2c",     "c2r",
                                    "redft00", "redft01", "redft10", "redft11", "rodft00",
                                    "rodft01", "rodft10", "rodft11"};
const family kHalfcomplex[] = {family::r2hc, family::hc2r, family::dht, family::r2c, family::c2r};
const family kEvenOdd[] = {family::e00, family::e01, family::e10, family::e11,
                           family::o00, family::o01, family::o10, family::o11};
const family kAll[] = {family::r2hc, family::hc2r, family::dht, family::r2c, family::c2r,
                       family::e00,  family::e01,  family::e10, family::e11, family::o00,
                       family::o01,  family::o10,  family::o11};

bool even_odd(family f) { return f >= family::e00; }

// The public kind of an r2r family.
VREK_X(r2r_kind) public_kind(family f) {
  static const VREK_X(r2r_kind) kinds[] = {VREK_R2HC,    VREK_HC2R,    VREK_DHT,     VREK_R2HC,
                                           VREK_R2HC,    VREK_REDFT00, VREK_REDFT01, VREK_REDFT10,
                                           VREK_REDFT11, VREK_RODFT00, VREK_RODFT01, VREK_RODFT10,
                                           VREK_RODFT11};
  return kinds[int(f)];
}

// cos and sin of the even and odd kinds' angles over tables of the periods
// they need: 2 pi a / (8n) for the kinds of half-sample shifts, over
// 2 (n - 1) for redft00 and 2 (n + 1) for rodft00.
struct even_odd_roots {
  explicit even_odd_roots(int n) : eighth(8 * n), e00(n > 1 ? 2 * (n - 1) : 1), o00(2 * (n + 1)) {}
  roots eighth, e00, o00;
};

// The tables of the last size asked for: the kinds of one size share them.
template <typename Tables>
const Tables &tables_of(int n) {
  static std::unique_ptr<Tables> last;
  static int last_n = 0;
  if (!last || last_n != n) {
    last = std::make_unique<Tables>(n);
    last_n = n;
  }
  return *last;
}

// Output k of the unnormalised even or odd transform of x.
ld even_odd_at(family f, const std::vector<ld> &x, const even_odd_roots &w, int k) {
  const std::int64_t n = static_cast<std::int64_t>(x.size()), K = k;
  const ld sign_k = k % 2 ? -1 : 1;
  ld y = 0;
  switch (f) {
    case family::e00:
      y = x[0] + sign_k * x[n - 1];
      for (std::int64_t j = 1; j + 1 < n; ++j) y += 2 * x[j] * w.e00.cos(j * K);
      break;
    case family::o00:
      for (std::int64_t j = 0; j < n; ++j) y += 2 * x[j] * w.o00.sin((j + 1) * (K + 1));
      break;
    case family::e01:
      y = x[0];
      for (std::int64_t j = 1; j < n; ++j) y += 2 * x[j] * w.eighth.cos(2 * j * (2 * K + 1));
      break;
    case family::e10:
      for (std::int64_t j = 0; j < n; ++j) y += 2 * x[j] * w.eighth.cos(2 * (2 * j + 1) * K);
      break;
    case family::o01:
      y = sign_k * x[n - 1];
      for (std::int64_t j = 0; j + 1 < n; ++j)
        y += 2 * x[j] * w.eighth.sin(2 * (j + 1) * (2 * K + 1));
      break;
    case family::o10:
      for (std::int64_t j = 0; j < n; ++j) y += 2 * x[j] * w.eighth.sin(2 * (2 * j + 1) * (K + 1));
      break;
    case family::e11:
      for (std::int64_t j = 0; j < n; ++j) y += 2 * x[j] * w.eighth.cos((2 * j + 1) * (2 * K + 1));
      break;
    default:  // o11
      for (std::int64_t j = 0; j < n; ++j) y += 2 * x[j] * w.eighth.sin((2 * j + 1) * (2 * K + 1));
      break;
  }
  return y;
}

// Under the sanitizers each size costs ten times as much.  They look for
// memory faults, which every size up to 256 and a stride through the rest
// (primes, odd and even sizes among them) still reach.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSweepStride = 7;
#else
constexpr int kSweepStride = 1;
#endif
bool swept(int n) { return n <= 256 || (n - 257) % kSweepStride == 0; }

// One 1-d transform of n points, howmany times at distance dist, with
// strides is and os: planned under the flags, run, and its relative L2
// error over the checked outputs of every transform (infinity for an
// output left unwritten, NaN for no plan).
double transform_error(family f, int n, int flags, int samples = 8, int howmany = 1,
                       int stride = 1) {
  const bool complex_in = f == family::c2r, complex_out = f == family::r2c;
  const int h = n / 2 + 1;
  const int in_len = complex_in ? 2 * h : n, out_len = complex_out ? 2 * h : n;
  // Interleaved complex sides count strides in complex elements.
  const int in_dist = in_len * stride, out_dist = out_len * stride;
  std::vector<real> in(static_cast<std::size_t>(in_dist) * howmany + 2),
      out(static_cast<std::size_t>(out_dist) * howmany + 2, kNaN);
  unsigned seed = 7u * static_cast<unsigned>(n) + 1;
  for (real &x : in) {
    seed = seed * 1103515245u + 12345u;
    x = static_cast<real>((seed >> 8) % 2001) / 1000 - 1;
  }
  const std::vector<real> in0 = in;

  VREK_X(plan) p = nullptr;
  const VREK_X(r2r_kind) kind = public_kind(f);
  switch (f) {
    case family::r2c:
      p = VREK_X(plan_many_dft_r2c)(1, &n, howmany, in.data(), nullptr, stride, in_dist, out.data(),
                                    nullptr, stride, out_dist / 2, flags);
      break;
    case family::c2r:
      p = VREK_X(plan_many_dft_c2r)(1, &n, howmany, in.data(), nullptr, stride, in_dist / 2,
                                    out.data(), nullptr, stride, out_dist, flags);
      break;
    default:
      p = VREK_X(plan_many_r2r)(1, &n, howmany, in.data(), nullptr, stride, in_dist, out.data(),
                                nullptr, stride, out_dist, &kind, flags);
      break;
  }
  if (!p) return std::numeric_limits<double>::quiet_NaN();
  in = in0;  // planning may have run candidates on the arrays
  std::fill(out.begin(), out.end(), kNaN);
  VREK_X(execute)(p);
  VREK_X(destroy_plan)(p);
  // Only a c2r plan may overwrite its input unasked (r2r: hc2r and the
  // kinds through hc2r children too).
  if (f != family::c2r && in != in0) {
    ADD_FAILURE() << kFamilyNames[int(f)] << " " << n << " overwrote its input";
    return std::numeric_limits<double>::infinity();
  }

  const roots &w = tables_of<roots>(even_odd(f) ? 1 : n);
  const even_odd_roots &eo = tables_of<even_odd_roots>(even_odd(f) ? n : 1);
  ld err2 = 0, mag2 = 1e-60L;
  for (int v = 0; v < howmany; ++v) {
    const real *x = in0.data() + static_cast<std::ptrdiff_t>(v) * in_dist;
    const real *y = out.data() + static_cast<std::ptrdiff_t>(v) * out_dist;
    // The input as a real or halfcomplex vector (c2r ignores the
    // imaginary parts of frequencies 0 and n / 2).
    std::vector<ld> xs(static_cast<std::size_t>(n));
    if (complex_in) {
      for (int k = 0; 2 * k <= n; ++k) xs[k] = x[2 * k * stride];
      for (int k = 1; 2 * k < n; ++k) xs[n - k] = x[2 * k * stride + 1];
    } else {
      for (int j = 0; j < n; ++j) xs[j] = x[j * stride];
    }
    const rdft_kind k = f == family::r2hc || f == family::r2c ? R2HC
                        : f == family::dht                    ? DHT
                                                              : HC2R;
    for (int pos : checked_outputs(n, samples)) {
      const ld want = even_odd(f) ? even_odd_at(f, xs, eo, pos) : transform_at(k, xs, w, pos);
      real got;
      if (!complex_out) {
        got = y[pos * stride];
      } else if (2 * pos <= n) {
        got = y[2 * pos * stride];
      } else {  // the imaginary part of frequency n - pos
        got = y[2 * (n - pos) * stride + 1];
      }
      if (std::isnan(got)) return std::numeric_limits<double>::infinity();
      err2 += (got - want) * (got - want);
      mag2 += want * want;
    }
    // r2c writes zero imaginary parts at frequencies 0 and n / 2.
    if (complex_out && !(y[1] == 0 && (n % 2 || y[n * stride + 1] == 0)))
      return std::numeric_limits<double>::infinity();
  }
  return static_cast<double>(std::sqrt(err2 / mag2));
}

}  // namespace

TEST(RealSizes, EverySizeUpTo2000) {
  // The five kinds of one size share their children; the memo of one size
  // is dropped before the next, so it stays small.
  for (int n = 1; n <= 2000; ++n) {
    if (!swept(n)) continue;
    VREK_X(forget_wisdom)();
    for (family f : kHalfcomplex)
      EXPECT_LE(transform_error(f, n, VREK_ESTIMATE), accuracy_bound(n))
          << kFamilyNames[int(f)] << " " << n;
  }
}

// Their children are r2hc transforms of n, n / 2, 2 (n - 1) and 2 (n + 1)
// points: every size exercises the even and odd steps over both parities,
// and over the sizes of the halfcomplex steps' prime factors.
TEST(RealSizes, EvenAndOddKindsEverySizeUpTo2000) {
  // Neighbouring sizes share most of their children (2 (n + 1) is
  // 2 ((n + 2) - 1)): the memo is kept over a run of sizes.
  for (int n = 1; n <= 2000; ++n) {
    if (n % 100 == 1) VREK_X(forget_wisdom)();
    if (!swept(n)) continue;
    for (family f : kEvenOdd) {
      const double e = transform_error(f, n, VREK_ESTIMATE);
      if (f == family::e00 && n == 1) {
        EXPECT_TRUE(std::isnan(e)) << "a redft00 of one point is not defined, yet it planned";
        continue;
      }
      EXPECT_LE(e, accuracy_bound(n)) << kFamilyNames[int(f)] << " " << n;
    }
  }
}

TEST(RealSizes, LargePrimesAndLargePrimeFactors) {
  const int sizes[] = {10007, 65537, 2 * 5003, 3 * 4099, 73 * 79, 2 * 65537, 1009 * 17};
  for (int n : sizes)
    for (family f : kAll)
      EXPECT_LE(transform_error(f, n, VREK_ESTIMATE, 24), accuracy_bound(n))
          << kFamilyNames[int(f)] << " " << n;
}

TEST(RealSizes, MeasuredBatchedAndStrided) {
  struct {
    int n, howmany, stride, flags;
  } cases[] = {
      {17, 3, 2, VREK_ESTIMATE},  {34, 5, 1, VREK_MEASURE},   {101, 2, 3, VREK_MEASURE},
      {219, 4, 1, VREK_ESTIMATE}, {1009, 2, 1, VREK_MEASURE}, {5767, 1, 2, VREK_ESTIMATE},
      {2, 3, 2, VREK_MEASURE},    {64, 4, 3, VREK_MEASURE},
  };
  for (auto &c : cases)
    for (family f : kAll)
      EXPECT_LE(transform_error(f, c.n, c.flags, 8, c.howmany, c.stride), accuracy_bound(c.n))
          << kFamilyNames[int(f)] << " " << c.n << " x" << c.howmany << " stride " << c.stride;
}
