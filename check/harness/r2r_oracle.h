// Direct sums in long double of every real-to-real kind, applied one
// dimension after the other over strided arrays with a vector loop: the
// stand-in plans of the real-to-real verifier's tests, with faults that a
// test can switch on.
#ifndef VREK_CHECK_R2R_ORACLE_H
#define VREK_CHECK_R2R_ORACLE_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "korrin2/bench.h"

namespace r2r_oracle {

using VREK_BENCH_NS::bench_real;
using VREK_BENCH_NS::bench_tensor_dim;
using ld = long double;

// cos and sin of 2 pi num / den, the argument reduced exactly first.
inline ld lcos(std::int64_t num, std::int64_t den) {
  const std::int64_t r = ((num % den) + den) % den;
  return std::cos(2 * 3.14159265358979323846264338327950288L * r / den);
}
inline ld lsin(std::int64_t num, std::int64_t den) {
  const std::int64_t r = ((num % den) + den) % den;
  return std::sin(2 * 3.14159265358979323846264338327950288L * r / den);
}

// The unnormalised transforms, harness kind numbers; r2hc and hc2r in
// halfcomplex order with the forward sign -1.  `conjugate` flips the sign
// of the halfcomplex imaginary parts (a wrong but self-consistent plan).
inline std::vector<ld> transform_1d(int kind, const std::vector<ld> &x, bool conjugate = false) {
  const std::int64_t n = static_cast<std::int64_t>(x.size());
  std::vector<ld> y(x.size(), 0);
  const ld sg = conjugate ? -1 : 1;
  for (std::int64_t k = 0; k < n; ++k) {
    ld s = 0;
    switch (kind) {
      case VREK_BENCH_NS::R2R_R2HC:
        for (std::int64_t j = 0; j < n; ++j)
          s += 2 * k <= n ? x[j] * lcos(j * k, n) : -sg * x[j] * lsin(j * (n - k), n);
        break;
      case VREK_BENCH_NS::R2R_HC2R:
        s = x[0];
        if (n % 2 == 0) s += (k % 2 ? -1 : 1) * x[n / 2];
        for (std::int64_t h = 1; 2 * h < n; ++h)
          s += 2 * (x[h] * lcos(k * h, n) - sg * x[n - h] * lsin(k * h, n));
        break;
      case VREK_BENCH_NS::R2R_DHT:
        for (std::int64_t j = 0; j < n; ++j) s += x[j] * (lcos(j * k, n) + sg * lsin(j * k, n));
        break;
      case VREK_BENCH_NS::R2R_REDFT00:
        s = x[0] + (k % 2 ? -1 : 1) * x[n - 1];
        for (std::int64_t j = 1; j + 1 < n; ++j) s += 2 * x[j] * lcos(j * k, 2 * (n - 1));
        break;
      case VREK_BENCH_NS::R2R_REDFT01:
        s = x[0];
        for (std::int64_t j = 1; j < n; ++j) s += 2 * x[j] * lcos(j * (2 * k + 1), 4 * n);
        break;
      case VREK_BENCH_NS::R2R_REDFT10:
        for (std::int64_t j = 0; j < n; ++j) s += 2 * x[j] * lcos((2 * j + 1) * k, 4 * n);
        break;
      case VREK_BENCH_NS::R2R_REDFT11:
        for (std::int64_t j = 0; j < n; ++j) s += 2 * x[j] * lcos((2 * j + 1) * (2 * k + 1), 8 * n);
        break;
      case VREK_BENCH_NS::R2R_RODFT00:
        for (std::int64_t j = 0; j < n; ++j) s += 2 * x[j] * lsin((j + 1) * (k + 1), 2 * (n + 1));
        break;
      case VREK_BENCH_NS::R2R_RODFT01:
        s = (k % 2 ? -1 : 1) * x[n - 1];
        for (std::int64_t j = 0; j + 1 < n; ++j) s += 2 * x[j] * lsin((j + 1) * (2 * k + 1), 4 * n);
        break;
      case VREK_BENCH_NS::R2R_RODFT10:
        for (std::int64_t j = 0; j < n; ++j) s += 2 * x[j] * lsin((2 * j + 1) * (k + 1), 4 * n);
        break;
      case VREK_BENCH_NS::R2R_RODFT11:
        for (std::int64_t j = 0; j < n; ++j) s += 2 * x[j] * lsin((2 * j + 1) * (2 * k + 1), 8 * n);
        break;
    }
    y[k] = s;
  }
  return y;
}

struct faults {
  int kind = -1;                   // every dimension computes this kind instead
  bool drop_last = false;          // ignores the last input value of each transform
  bool quadratic = false;          // adds x[1]^2 / 4 to output 0: not additive
  bool cubic = false;              // adds x[1]^3 to output 0: odd, not linear
  bool first_vector_only = false;  // transforms only the first vector element
  bool conjugate = false;          // halfcomplex imaginary parts of the wrong sign
};

// Offsets of every index of dims, row-major, on the input or output side.
inline std::vector<std::ptrdiff_t> offsets(const std::vector<bench_tensor_dim> &dims, bool out) {
  std::vector<std::ptrdiff_t> r{0};
  for (const bench_tensor_dim &d : dims) {
    std::vector<std::ptrdiff_t> next;
    for (std::ptrdiff_t o : r)
      for (int i = 0; i < d.n; ++i)
        next.push_back(o + static_cast<std::ptrdiff_t>(i) * (out ? d.os : d.is));
    r.swap(next);
  }
  return r;
}

// The transform of sz (kinds per dimension) for every index of vec, read
// from I and written to O; in place works, as all input is read first.
inline void transform(const std::vector<bench_tensor_dim> &sz, const std::vector<int> &kinds,
                      const std::vector<bench_tensor_dim> &vec, const bench_real *I, bench_real *O,
                      const faults &f = faults()) {
  const std::vector<std::ptrdiff_t> vin = offsets(vec, false), vout = offsets(vec, true);
  const std::vector<std::ptrdiff_t> sin = offsets(sz, false), sout = offsets(sz, true);
  const std::size_t n = sin.size();
  const std::size_t vecn = f.first_vector_only && !vin.empty() ? 1 : vin.size();
  std::vector<std::vector<ld>> all(vecn);
  for (std::size_t v = 0; v < vecn; ++v) {
    std::vector<ld> &x = all[v];
    for (std::ptrdiff_t o : sin) x.push_back(I[vin[v] + o]);
    const std::vector<ld> x0 = x;
    if (f.drop_last && n > 1) x[n - 1] = 0;
    // one dimension after the other, row-major
    std::size_t nb = 1, na = n;
    for (std::size_t d = 0; d < sz.size(); ++d) {
      const std::size_t m = static_cast<std::size_t>(sz[d].n);
      na /= m;
      const int kind = f.kind >= 0 ? f.kind : kinds[d];
      for (std::size_t ib = 0; ib < nb; ++ib)
        for (std::size_t ia = 0; ia < na; ++ia) {
          std::vector<ld> line(m);
          for (std::size_t i = 0; i < m; ++i) line[i] = x[(ib * m + i) * na + ia];
          line = transform_1d(kind, line, f.conjugate);
          for (std::size_t i = 0; i < m; ++i) x[(ib * m + i) * na + ia] = line[i];
        }
      nb *= m;
    }
    if (n > 1 && f.quadratic) x[0] += x0[1] * x0[1] / 4;
    if (n > 1 && f.cubic) x[0] += x0[1] * x0[1] * x0[1];
  }
  for (std::size_t v = 0; v < vecn; ++v)
    for (std::size_t k = 0; k < n; ++k) O[vout[v] + sout[k]] = static_cast<bench_real>(all[v][k]);
}

}  // namespace r2r_oracle

#endif
