// Every size of the real-data transforms through the public interface:
// r2hc, hc2r and the Hartley transform (r2r) and r2c and c2r, for every n
// up to 2000, for large primes and for products with large prime factors,
// batched and strided, against the sums in long double (a sample of the
// outputs for the large sizes).  Outputs are NaN before execution.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "api/api.h"
#include "check/kinds/rdft_check.h"
#include "kernel/planner.h"

using namespace rdft_check;

namespace {

const real kNaN = std::numeric_limits<real>::quiet_NaN();

enum class family { r2hc, hc2r, dht, r2c, c2r };
const char *const kFamilyNames[] = {"r2hc", "hc2r", "dht", "r2c", "c2r"};

// The real-data solvers every size needs beside the steps for primes: the
// loops and copies, the halfcomplex Cooley-Tukey steps, the real-input
// radix-2 steps.  The sweeps wait for them.
bool configuration_complete() {
  planner *plnr = global_planner();
  bool loops = false, ct = false, rdft2 = false;
  for (unsigned i = 0; i < plnr->nsolvers; ++i) {
    const std::string name = plnr->registry[i].reg_nam;
    loops |= name == VREK_XSTR(rdft_vrank_geq1_register);
    ct |= name == VREK_XSTR(codelet_hf_4);
    rdft2 |= name == VREK_XSTR(rdft2_radix2_register);
  }
  return loops && ct && rdft2;
}

// One 1-d transform of n points, howmany times at distance dist, with
// strides is and os: planned under the flags, run, and its relative L2
// error over the checked outputs of every transform (infinity for an
// output left unwritten, NaN for no plan).
double transform_error(family f, int n, int flags, int samples = 8, int howmany = 1, int stride = 1) {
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
  const VREK_X(r2r_kind) kind = f == family::r2hc ? VREK_R2HC : f == family::hc2r ? VREK_HC2R : VREK_DHT;
  switch (f) {
    case family::r2c:
      p = VREK_X(plan_many_dft_r2c)(1, &n, howmany, in.data(), nullptr, stride, in_dist, out.data(), nullptr,
                                     stride, out_dist / 2, flags);
      break;
    case family::c2r:
      p = VREK_X(plan_many_dft_c2r)(1, &n, howmany, in.data(), nullptr, stride, in_dist / 2, out.data(), nullptr,
                                     stride, out_dist, flags);
      break;
    default:
      p = VREK_X(plan_many_r2r)(1, &n, howmany, in.data(), nullptr, stride, in_dist, out.data(), nullptr, stride,
                                 out_dist, &kind, flags);
      break;
  }
  if (!p) return std::numeric_limits<double>::quiet_NaN();
  in = in0;  // planning may have run candidates on the arrays
  std::fill(out.begin(), out.end(), kNaN);
  VREK_X(execute)(p);
  VREK_X(destroy_plan)(p);

  const roots w(n);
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
    const rdft_kind k = f == family::r2hc || f == family::r2c ? R2HC : f == family::dht ? DHT : HC2R;
    for (int pos : checked_outputs(n, samples)) {
      const ld want = transform_at(k, xs, w, pos);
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

class RealSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!configuration_complete()) GTEST_SKIP() << "the real-data structural and Cooley-Tukey solvers are not built";
  }
};

}  // namespace

TEST_F(RealSizes, EverySizeUpTo2000) {
  // The five kinds of one size share their children; the memo of one size
  // is dropped before the next, so it stays small.
  for (int n = 1; n <= 2000; ++n) {
    VREK_X(forget_wisdom)();
    for (family f : {family::r2hc, family::hc2r, family::dht, family::r2c, family::c2r})
      EXPECT_LE(transform_error(f, n, VREK_ESTIMATE), accuracy_bound(n)) << kFamilyNames[int(f)] << " " << n;
  }
}

TEST_F(RealSizes, LargePrimesAndLargePrimeFactors) {
  const int sizes[] = {10007, 65537, 2 * 5003, 3 * 4099, 73 * 79, 2 * 65537, 1009 * 17};
  for (int n : sizes)
    for (family f : {family::r2hc, family::hc2r, family::dht, family::r2c, family::c2r})
      EXPECT_LE(transform_error(f, n, VREK_ESTIMATE, 24), accuracy_bound(n)) << kFamilyNames[int(f)] << " " << n;
}

TEST_F(RealSizes, MeasuredBatchedAndStrided) {
  struct {
    int n, howmany, stride, flags;
  } cases[] = {
      {17, 3, 2, VREK_ESTIMATE}, {34, 5, 1, VREK_MEASURE}, {101, 2, 3, VREK_MEASURE},
      {219, 4, 1, VREK_ESTIMATE}, {1009, 2, 1, VREK_MEASURE}, {5767, 1, 2, VREK_ESTIMATE},
  };
  for (auto &c : cases)
    for (family f : {family::r2hc, family::hc2r, family::dht, family::r2c, family::c2r})
      EXPECT_LE(transform_error(f, c.n, c.flags, 8, c.howmany, c.stride), accuracy_bound(c.n))
          << kFamilyNames[int(f)] << " " << c.n << " x" << c.howmany << " stride " << c.stride;
}
