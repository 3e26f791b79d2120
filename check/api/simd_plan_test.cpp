// Plans of the public interface on and off the vector kernels: aligned
// interleaved arrays in both directions plan onto them in the vector
// builds; misaligned arrays, odd strides and counts, NO_SIMD and UNALIGNED
// plan around them (UNALIGNED leaves them only to the steps that run them
// on buffers of their own), and every plan computes the transform.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "api/api.h"
#include "kernel/print.h"

namespace {

using VREK_NS::real;
using ld = long double;

// Reals on a 16-byte boundary, then `offset` reals further.
struct Buffer {
  std::vector<real> storage;
  real *data;
  Buffer(std::size_t n, int offset) : storage(n + 16) {
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(storage.data());
    data = storage.data() + (16 - a % 16) % 16 / sizeof(real) + offset;
  }
};

std::string printed(const VREK_X(plan_s) *p) {
  std::string s;
  VREK_NS::printer *prt = VREK_NS::printer_create_string(&s);
  prt->print("%p", p->pln);
  VREK_NS::printer_destroy(prt);
  return s;
}

// Lines of a printed plan that name a vector kernel; with own_buffers,
// only those outside the steps that run kernels on buffers of their own
// (buffered, Rader, buffered Cooley-Tukey).
int vector_lines(const std::string &plan, bool own_buffers_exempt) {
  std::istringstream in(plan);
  int count = 0;
  std::size_t exempt_depth = std::string::npos;
  for (std::string line; std::getline(in, line);) {
    const std::size_t depth = line.find('(');
    if (depth == std::string::npos) continue;
    if (exempt_depth != std::string::npos && depth <= exempt_depth)
      exempt_depth = std::string::npos;
    const std::string head = line.substr(depth);
    if (own_buffers_exempt && exempt_depth == std::string::npos &&
        (head.rfind("(dft-buffered", 0) == 0 || head.rfind("(dft-rader", 0) == 0 ||
         head.rfind("(dft-ditbuf", 0) == 0))
      exempt_depth = depth;
    const bool names =
        line.find("fv_") != std::string::npos || line.find("bv_") != std::string::npos;
    if (names && exempt_depth == std::string::npos) ++count;
  }
  return count;
}

struct Case {
  const char *label;
  int n, howmany;
  int stride;  // complex elements between points; transforms follow each other
  int offset;  // reals past a 16-byte boundary, input and output
  int sign;
  unsigned flags;
  // vector: the plan names vector kernels (in double only: single takes
  // them for even counts of transforms or columns only)
  enum Expect { vector, vector_in_double, scalar, own_buffers } expect;
};

const Case kCases[] = {
    {"aligned_forward", 64, 1, 1, 0, -1, VREK_ESTIMATE, Case::vector},
    {"aligned_backward", 64, 1, 1, 0, +1, VREK_ESTIMATE, Case::vector},
    {"aligned_loop", 16, 8, 1, 0, -1, VREK_ESTIMATE, Case::vector},
    {"aligned_measured", 256, 1, 1, 0, +1, VREK_MEASURE, Case::vector},
    {"aligned_composite", 960, 1, 1, 0, -1, VREK_ESTIMATE, Case::vector},
    {"nosimd", 256, 1, 1, 0, -1, VREK_ESTIMATE | VREK_NO_SIMD, Case::scalar},
    {"nosimd_measured", 64, 2, 1, 0, +1, VREK_MEASURE | VREK_NO_SIMD, Case::scalar},
    {"unaligned_flag", 1024, 1, 1, 0, -1, VREK_ESTIMATE | VREK_UNALIGNED, Case::own_buffers},
    {"unaligned_flag_backward", 48, 3, 1, 0, +1, VREK_ESTIMATE | VREK_UNALIGNED, Case::own_buffers},
    // one real past the boundary: no complex value is aligned for a vector
    {"misaligned", 64, 1, 1, 1, -1, VREK_ESTIMATE, Case::own_buffers},
    {"misaligned_measured", 128, 2, 1, 1, +1, VREK_MEASURE, Case::own_buffers},
    {"odd_stride", 32, 1, 3, 0, -1, VREK_ESTIMATE, Case::vector},
    {"odd_count", 16, 3, 1, 0, -1, VREK_ESTIMATE, Case::vector_in_double},
    {"odd_count_backward", 12, 5, 3, 0, +1, VREK_MEASURE, Case::vector_in_double},
};

class SimdPlans : public ::testing::TestWithParam<Case> {};

TEST_P(SimdPlans, UseVectorKernelsWhereTheyMayAndComputeTheTransform) {
  const Case &c = GetParam();
  const int n = c.n, dist = n * c.stride;
  const std::size_t reals = 2 * std::size_t(dist) * c.howmany + 4;
  Buffer in(reals, c.offset), out(reals, c.offset);
  VREK_X(forget_wisdom)();
  VREK_X(plan)
  p = VREK_X(plan_many_dft)(1, &n, c.howmany, in.data, nullptr, c.stride, dist, out.data, nullptr,
                            c.stride, dist, c.sign, c.flags);
  ASSERT_NE(p, nullptr) << c.label;
  const std::string plan = printed(p);
  const int outside = vector_lines(plan, c.expect == Case::own_buffers);
  const bool vector = c.expect == Case::vector || c.expect == Case::vector_in_double;
  if (!VREK_SIMD || !vector) {
    EXPECT_EQ(outside, 0) << c.label << "\n" << plan;
  } else if ((c.expect == Case::vector || !VREK_SINGLE) && c.flags == VREK_ESTIMATE) {
    // (a measured plan may time scalar kernels faster, on a loaded machine
    // or under a sanitizer: it only has to compute the transform)
    EXPECT_GT(outside, 0) << c.label << "\n" << plan;
  }

  std::vector<std::complex<ld>> x(std::size_t(n) * c.howmany);
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = {ld(int(i * 7 % 11) - 5) / 4, ld(int(i * 5 % 13) - 6) / 3};
  for (int t = 0; t < c.howmany; ++t)
    for (int j = 0; j < n; ++j) {
      real *e = in.data + 2 * (std::size_t(t) * dist + std::size_t(j) * c.stride);
      e[0] = real(x[std::size_t(t) * n + j].real());
      e[1] = real(x[std::size_t(t) * n + j].imag());
    }
  VREK_X(execute)(p);
  ld err = 0, scale = 0;
  const ld pi = 3.141592653589793238462643383279502884L;
  for (int t = 0; t < c.howmany; ++t)
    for (int k = 0; k < n; ++k) {
      std::complex<ld> s = 0;
      for (int j = 0; j < n; ++j)
        s += x[std::size_t(t) * n + j] *
             std::polar(ld(1), c.sign * 2 * pi * ld((long long)j * k % n) / n);
      const real *y = out.data + 2 * (std::size_t(t) * dist + std::size_t(k) * c.stride);
      err = std::max(err, std::abs(std::complex<ld>(y[0], y[1]) - s));
      scale = std::max(scale, std::abs(s));
    }
  EXPECT_LE(err, 16 * ld(std::numeric_limits<real>::epsilon()) * std::log2(ld(n)) * scale)
      << c.label << "\n"
      << plan;
  VREK_X(destroy_plan)(p);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SimdPlans, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &i) {
                           return std::string(i.param.label);
                         });

}  // namespace
