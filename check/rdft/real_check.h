// Test fixtures for the real-data (rdft) and real-input (rdft2) solvers: a
// problem laid out in one block of memory, a long-double reference of the
// transform's definition, and the checks every case makes: each output
// written (outputs start as NaN) and close to the reference, memory outside
// the arrays left bit for bit, and the input kept unless the plan may
// overwrite it.
#ifndef VREK_CHECK_REAL_CHECK_H
#define VREK_CHECK_REAL_CHECK_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "api/api.h"
#include "dft/dft.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"

namespace real_check {

using namespace VREK_NS;
using ld = long double;
using cld = std::complex<ld>;
using dims = std::vector<tensor_dim>;

const ld kPi = 3.141592653589793238462643383279502884L;

inline cld root(long long jk, long long n, int sign) {
  const ld a = sign * 2 * kPi * static_cast<ld>(jk % n) / static_cast<ld>(n);
  return {std::cos(a), std::sin(a)};
}

inline tensor_ptr make_tensor(const dims &d) {
  tensor_ptr t = tensor_create(static_cast<int>(d.size()));
  for (std::size_t i = 0; i < d.size(); ++i) t->dims[i] = d[i];
  return t;
}

// Row-major dimensions over the lengths, innermost stride s; strides
// (is, os) in reals.
inline dims rowmajor(std::vector<int> n, int is, int os) {
  dims d(n.size());
  for (int k = static_cast<int>(n.size()) - 1; k >= 0; --k) {
    d[k] = {n[k], is, os};
    is *= n[k];
    os *= n[k];
  }
  return d;
}

// What a problem transforms and where its arrays lie.
struct layout {
  bool rdft2 = false;
  dims sz, vecsz;                // strides in reals
  std::vector<rdft_kind> kinds;  // rdft: one per sz dimension
  rdft_kind dir = R2HC;          // rdft2: R2HC (real input) or HC2R
  bool in_place = false;         // rdft: I = O; rdft2: r = rio
  // rdft2: the imaginary parts lie `parts` reals after the real parts, or
  // in a block of their own when 0.
  std::ptrdiff_t parts = 1;
  std::string name;
};

inline layout rdft_layout(std::string name, dims sz, dims vecsz, std::vector<rdft_kind> kinds,
                          bool in_place = false) {
  layout l;
  l.name = std::move(name);
  l.sz = std::move(sz);
  l.vecsz = std::move(vecsz);
  l.kinds = std::move(kinds);
  l.in_place = in_place;
  return l;
}

inline layout rdft2_layout(std::string name, dims sz, dims vecsz, rdft_kind dir,
                           bool in_place = false, std::ptrdiff_t parts = 1) {
  layout l;
  l.rdft2 = true;
  l.name = std::move(name);
  l.sz = std::move(sz);
  l.vecsz = std::move(vecsz);
  l.dir = dir;
  l.in_place = in_place;
  l.parts = parts;
  return l;
}

// The usual layouts of a transform of lengths n: rows of the real array
// padded to 2 (n/2 + 1) reals in place, the complex array interleaved (or
// split, its parts in blocks of their own).  `whole` gets the distance of
// two transforms on the real and on the complex side.
inline dims standard(const std::vector<int> &n, rdft_kind dir, bool in_place, bool split = false,
                     int *rwhole = nullptr, int *cwhole = nullptr) {
  const int h = n.back() / 2 + 1, unit = split ? 1 : 2;
  int rstep = in_place ? std::max(split ? n.back() : 2 * h, unit * h) : n.back();
  int cstep = in_place ? rstep : unit * h;
  dims d(n.size());
  auto oriented = [&](int len, int rs, int cs) {
    return dir == R2HC ? tensor_dim{len, rs, cs} : tensor_dim{len, cs, rs};
  };
  d.back() = oriented(n.back(), 1, unit);
  for (int k = static_cast<int>(n.size()) - 2; k >= 0; --k) {
    d[k] = oriented(n[k], rstep, cstep);
    rstep *= n[k];
    cstep *= n[k];
  }
  if (rwhole) *rwhole = rstep;
  if (cwhole) *cwhole = cstep;
  return d;
}

inline layout r2c(std::string name, std::vector<int> n, bool in_place = false, bool split = false,
                  int howmany = 0) {
  int rw, cw;
  dims sz = standard(n, R2HC, in_place, split, &rw, &cw);
  dims vec;
  if (howmany) vec.push_back({howmany, rw, cw});
  return rdft2_layout(std::move(name), sz, vec, R2HC, in_place, split ? 0 : 1);
}

inline layout c2r(std::string name, std::vector<int> n, bool in_place = false, bool split = false,
                  int howmany = 0) {
  int rw, cw;
  dims sz = standard(n, HC2R, in_place, split, &rw, &cw);
  dims vec;
  if (howmany) vec.push_back({howmany, cw, rw});
  return rdft2_layout(std::move(name), sz, vec, HC2R, in_place, split ? 0 : 1);
}

// Index tuples of the lengths, row-major; nothing when a length is 0.
template <typename F>
void each(const std::vector<int> &n, F f) {
  for (int x : n)
    if (x <= 0) return;
  std::vector<int> idx(n.size(), 0);
  for (;;) {
    f(idx);
    std::size_t d = n.size();
    while (d > 0 && ++idx[d - 1] == n[d - 1]) idx[--d] = 0;
    if (d == 0) return;
  }
}

inline std::vector<int> lengths(const dims &d) {
  std::vector<int> n;
  for (const tensor_dim &x : d) n.push_back(x.n);
  return n;
}

inline long count(const std::vector<int> &n) {
  long c = 1;
  for (int x : n) c *= x;
  return c;
}

// The offset of an index tuple along strides (input or output side).
inline std::ptrdiff_t offset(const dims &d, const std::vector<int> &idx, bool input) {
  std::ptrdiff_t o = 0;
  for (std::size_t k = 0; k < d.size(); ++k)
    o += static_cast<std::ptrdiff_t>(idx[k]) * (input ? d[k].is : d[k].os);
  return o;
}

// Lowest and highest offset a list of dimensions reaches on one side.
inline void span(const dims &a, const dims &b, bool input, std::ptrdiff_t *lo, std::ptrdiff_t *hi) {
  *lo = *hi = 0;
  for (const dims *t : {&a, &b})
    for (const tensor_dim &d : *t) {
      const std::ptrdiff_t s = static_cast<std::ptrdiff_t>(d.n - 1) * (input ? d.is : d.os);
      (s < 0 ? *lo : *hi) += s;
    }
}

// ------------------------------------------------------------ references

// One-dimensional halfcomplex transforms of a line.
inline std::vector<ld> r2hc_1d(const std::vector<ld> &x) {
  const long n = static_cast<long>(x.size());
  std::vector<ld> y(x.size());
  for (long k = 0; 2 * k <= n; ++k) {
    cld s = 0;
    for (long j = 0; j < n; ++j) s += x[j] * root(j * k, n, -1);
    y[k] = s.real();
    if (k > 0 && 2 * k < n) y[n - k] = s.imag();
  }
  return y;
}

inline std::vector<ld> hc2r_1d(const std::vector<ld> &y) {
  const long n = static_cast<long>(y.size());
  std::vector<ld> x(y.size());
  for (long j = 0; j < n; ++j) {
    ld s = y[0];
    for (long k = 1; 2 * k < n; ++k) {
      const cld w = root(j * k, n, 1);
      s += 2 * (y[k] * w.real() - y[n - k] * w.imag());
    }
    if (n % 2 == 0) s += (j % 2 ? -1 : 1) * y[n / 2];
    x[j] = s;
  }
  return x;
}

// Applies f to every line along dimension k of a row-major array of
// lengths n.
template <typename T, typename F>
void along(std::vector<T> &a, const std::vector<int> &n, std::size_t k, F f) {
  long inner = 1;
  for (std::size_t d = k + 1; d < n.size(); ++d) inner *= n[d];
  const long len = n[k], outer = static_cast<long>(a.size()) / (inner * len);
  std::vector<T> line(static_cast<std::size_t>(len));
  for (long o = 0; o < outer; ++o)
    for (long i = 0; i < inner; ++i) {
      for (long j = 0; j < len; ++j) line[j] = a[(o * len + j) * inner + i];
      line = f(line);
      for (long j = 0; j < len; ++j) a[(o * len + j) * inner + i] = line[j];
    }
}

inline std::vector<cld> dft_1d(const std::vector<cld> &x, int sign) {
  const long n = static_cast<long>(x.size());
  std::vector<cld> y(x.size());
  for (long k = 0; k < n; ++k)
    for (long j = 0; j < n; ++j) y[k] += x[j] * root(j * k, n, sign);
  return y;
}

// The Hartley transform and the even and odd kinds by their definitions
// (unnormalised), angles pi num / den with num reduced exactly first.
inline ld cos_pi(long long num, long long den) {
  return std::cos(kPi * ld(num % (2 * den)) / ld(den));
}
inline ld sin_pi(long long num, long long den) {
  return std::sin(kPi * ld(num % (2 * den)) / ld(den));
}

inline std::vector<ld> r2r_1d(rdft_kind kind, const std::vector<ld> &x) {
  const long long n = static_cast<long long>(x.size());
  std::vector<ld> y(x.size());
  for (long long k = 0; k < n; ++k) {
    const ld sign_k = k % 2 ? -1 : 1;
    ld s = 0;
    switch (kind) {
      case DHT:
        for (long long j = 0; j < n; ++j) s += x[j] * (cos_pi(2 * j * k, n) + sin_pi(2 * j * k, n));
        break;
      case REDFT00:
        s = x[0] + sign_k * x[n - 1];
        for (long long j = 1; j + 1 < n; ++j) s += 2 * x[j] * cos_pi(j * k, n - 1);
        break;
      case RODFT00:
        for (long long j = 0; j < n; ++j) s += 2 * x[j] * sin_pi((j + 1) * (k + 1), n + 1);
        break;
      case REDFT01:
        s = x[0];
        for (long long j = 1; j < n; ++j) s += 2 * x[j] * cos_pi(j * (2 * k + 1), 2 * n);
        break;
      case REDFT10:
        for (long long j = 0; j < n; ++j) s += 2 * x[j] * cos_pi((2 * j + 1) * k, 2 * n);
        break;
      case RODFT01:
        s = sign_k * x[n - 1];
        for (long long j = 0; j + 1 < n; ++j) s += 2 * x[j] * sin_pi((j + 1) * (2 * k + 1), 2 * n);
        break;
      case RODFT10:
        for (long long j = 0; j < n; ++j) s += 2 * x[j] * sin_pi((2 * j + 1) * (k + 1), 2 * n);
        break;
      case REDFT11:
        for (long long j = 0; j < n; ++j) s += 2 * x[j] * cos_pi((2 * j + 1) * (2 * k + 1), 4 * n);
        break;
      case RODFT11:
        for (long long j = 0; j < n; ++j) s += 2 * x[j] * sin_pi((2 * j + 1) * (2 * k + 1), 4 * n);
        break;
      default:
        ADD_FAILURE() << "no reference for kind " << kind;
        break;
    }
    y[static_cast<std::size_t>(k)] = s;
  }
  return y;
}

// rdft: the one-dimensional kind of each dimension along it.
inline std::vector<ld> rdft_reference(std::vector<ld> x, const std::vector<int> &n,
                                      const std::vector<rdft_kind> &kinds) {
  for (std::size_t k = 0; k < n.size(); ++k)
    along(x, n, k, [&](const std::vector<ld> &line) {
      switch (kinds[k]) {
        case R2HC:
          return r2hc_1d(line);
        case HC2R:
          return hc2r_1d(line);
        default:
          return r2r_1d(kinds[k], line);
      }
    });
  return x;
}

// rdft2 forward: x real of lengths n, the result of lengths n with the last
// one n/2 + 1.
inline std::vector<cld> r2c_reference(const std::vector<ld> &x, const std::vector<int> &n) {
  const long last = n.back(), half = last / 2 + 1, rows = static_cast<long>(x.size()) / last;
  std::vector<cld> c(static_cast<std::size_t>(rows * half));
  for (long r = 0; r < rows; ++r)
    for (long k = 0; k < half; ++k) {
      cld s = 0;
      for (long j = 0; j < last; ++j) s += x[r * last + j] * root(j * k, last, -1);
      c[r * half + k] = s;
    }
  std::vector<int> nc = n;
  nc.back() = static_cast<int>(half);
  for (std::size_t k = 0; k + 1 < n.size(); ++k)
    along(c, nc, k, [](const std::vector<cld> &line) { return dft_1d(line, -1); });
  return c;
}

// rdft2 backward: the complex array of lengths n with the last one n/2 + 1
// to the real array of lengths n; the imaginary parts of frequency 0 and
// n/2 of the last dimension are not used.
inline std::vector<ld> c2r_reference(std::vector<cld> c, const std::vector<int> &n) {
  const long last = n.back(), half = last / 2 + 1;
  std::vector<int> nc = n;
  nc.back() = static_cast<int>(half);
  for (std::size_t k = 0; k + 1 < n.size(); ++k)
    along(c, nc, k, [](const std::vector<cld> &line) { return dft_1d(line, 1); });
  const long rows = static_cast<long>(c.size()) / half;
  std::vector<ld> x(static_cast<std::size_t>(rows * last));
  for (long r = 0; r < rows; ++r)
    for (long j = 0; j < last; ++j) {
      ld s = c[r * half].real();
      for (long k = 1; 2 * k < last; ++k) s += 2 * (c[r * half + k] * root(j * k, last, 1)).real();
      if (last % 2 == 0) s += (j % 2 ? -1 : 1) * c[r * half + last / 2].real();
      x[r * last + j] = s;
    }
  return x;
}

// ------------------------------------------------------------- instances

// A problem's arrays in one block: every position the layout addresses,
// and guard values everywhere else.
struct instance {
  layout l;
  std::vector<real> mem;
  std::ptrdiff_t I = 0, O = 0;                  // rdft
  std::ptrdiff_t r = 0, rio = 0, iio = 0;       // rdft2
  std::vector<std::ptrdiff_t> in_pos, out_pos;  // every input and output position
  static constexpr real kGuard = real(12345.0);

  explicit instance(layout lay) : l(std::move(lay)) {
    std::ptrdiff_t at = 4;  // guards before the first array
    auto place = [&](bool input, const dims &sz) {
      std::ptrdiff_t lo, hi;
      span(sz, l.vecsz, input, &lo, &hi);
      const std::ptrdiff_t base = at - lo;
      at = base + hi + 4;
      return base;
    };
    if (!l.rdft2) {
      std::ptrdiff_t ilo, ihi, olo, ohi;
      span(l.sz, l.vecsz, true, &ilo, &ihi);
      span(l.sz, l.vecsz, false, &olo, &ohi);
      if (l.in_place) {
        I = O = at - std::min(ilo, olo);
        at = I + std::max(ihi, ohi) + 4;
      } else {
        I = place(true, l.sz);
        O = place(false, l.sz);
      }
    } else {
      const bool fw = l.dir == R2HC;
      // Positions of the real side and of the complex side (last length
      // n/2 + 1), each with its own strides.
      dims csz = l.sz;
      if (!csz.empty()) csz.back().n = csz.back().n / 2 + 1;
      std::ptrdiff_t rlo, rhi, clo, chi;
      span(l.sz, l.vecsz, fw, &rlo, &rhi);
      span(csz, l.vecsz, !fw, &clo, &chi);
      const std::ptrdiff_t extra = l.parts > 0 ? l.parts : 0;
      if (l.in_place) {
        r = rio = at - std::min(rlo, clo);
        at = r + std::max(rhi, chi + extra) + 4;
      } else {
        r = at - rlo;
        at = r + rhi + 4;
        rio = at - clo;
        at = rio + chi + extra + 4;
      }
      if (l.parts > 0) {
        iio = rio + l.parts;
      } else {
        iio = at - clo;
        at = iio + chi + 4;
      }
    }
    mem.assign(static_cast<std::size_t>(at + 4), kGuard);
    positions();
  }

  // The real-side and complex-side strides of a dimension.
  int rs(const tensor_dim &d) const { return l.dir == R2HC ? d.is : d.os; }
  int cs(const tensor_dim &d) const { return l.dir == R2HC ? d.os : d.is; }

  // The real array's positions and the complex arrays' real-part
  // positions, vector-major then row-major.
  std::vector<std::ptrdiff_t> real_positions() const {
    std::vector<std::ptrdiff_t> v;
    each(lengths(l.vecsz), [&](const std::vector<int> &vi) {
      std::ptrdiff_t vo = 0;
      for (std::size_t k = 0; k < vi.size(); ++k) vo += std::ptrdiff_t(vi[k]) * rs(l.vecsz[k]);
      each(lengths(l.sz), [&](const std::vector<int> &si) {
        std::ptrdiff_t o = vo;
        for (std::size_t k = 0; k < si.size(); ++k) o += std::ptrdiff_t(si[k]) * rs(l.sz[k]);
        v.push_back(r + o);
      });
    });
    return v;
  }
  std::vector<std::ptrdiff_t> complex_positions() const {
    std::vector<int> nc = lengths(l.sz);
    if (!nc.empty()) nc.back() = nc.back() / 2 + 1;
    std::vector<std::ptrdiff_t> v;
    each(lengths(l.vecsz), [&](const std::vector<int> &vi) {
      std::ptrdiff_t vo = 0;
      for (std::size_t k = 0; k < vi.size(); ++k) vo += std::ptrdiff_t(vi[k]) * cs(l.vecsz[k]);
      each(nc, [&](const std::vector<int> &si) {
        std::ptrdiff_t o = vo;
        for (std::size_t k = 0; k < si.size(); ++k) o += std::ptrdiff_t(si[k]) * cs(l.sz[k]);
        v.push_back(o);
      });
    });
    return v;
  }
  std::vector<std::ptrdiff_t> side_positions(std::ptrdiff_t base, bool input) const {
    std::vector<std::ptrdiff_t> v;
    each(lengths(l.vecsz), [&](const std::vector<int> &vi) {
      const std::ptrdiff_t vo = offset(l.vecsz, vi, input);
      each(lengths(l.sz),
           [&](const std::vector<int> &si) { v.push_back(base + vo + offset(l.sz, si, input)); });
    });
    return v;
  }

  void positions() {
    if (!l.rdft2) {
      in_pos = side_positions(I, true);
      out_pos = side_positions(O, false);
      return;
    }
    const std::vector<std::ptrdiff_t> rp = real_positions(), cp = complex_positions();
    std::vector<std::ptrdiff_t> c;
    for (std::ptrdiff_t o : cp) c.push_back(rio + o), c.push_back(iio + o);
    (l.dir == R2HC ? in_pos : out_pos) = rp;
    (l.dir == R2HC ? out_pos : in_pos) = c;
  }

  problem *make_problem() {
    real *m = mem.data();
    tensor_ptr sz = make_tensor(l.sz), vecsz = make_tensor(l.vecsz);
    if (!l.rdft2) {
      std::vector<rdft_kind> k = l.kinds;
      if (k.empty()) k.push_back(R2HC);
      return rdft_problem_create_consuming(std::move(sz), std::move(vecsz), m + I, m + O, k.data())
          .release();
    }
    return rdft2_problem_create_consuming(std::move(sz), std::move(vecsz), m + r, m + rio, m + iio,
                                          l.dir)
        .release();
  }

  // Random input, NaN outputs, guards elsewhere; returns the logical
  // input, one vector after another.  A complex input is the spectrum of a
  // random real array (so that every algorithm agrees on it), and for one
  // dimension its imaginary parts at frequencies 0 and n/2, which no plan
  // may read, are NaN.
  std::vector<real> fill(unsigned seed = 1) {
    std::fill(mem.begin(), mem.end(), kGuard);
    const real nan = std::numeric_limits<real>::quiet_NaN();
    for (std::ptrdiff_t o : out_pos) mem[o] = nan;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    std::vector<real> x;
    if (!(l.rdft2 && l.dir == HC2R)) {
      for (std::ptrdiff_t o : in_pos) x.push_back(mem[o] = static_cast<real>(u(rng)));
      return x;
    }
    const std::vector<int> n = lengths(l.sz);
    const long nr = count(n), nvec = count(lengths(l.vecsz));
    const long nc = static_cast<long>(in_pos.size() / 2) / std::max(nvec, 1L);
    for (long v = 0; v < nvec; ++v) {
      std::vector<ld> xr(static_cast<std::size_t>(nr));
      for (ld &e : xr) e = u(rng);
      const std::vector<cld> c = n.empty() ? std::vector<cld>{cld(xr[0], 0)} : r2c_reference(xr, n);
      for (long k = 0; k < nc; ++k) {
        const std::ptrdiff_t pr = in_pos[2 * (v * nc + k)], pi = in_pos[2 * (v * nc + k) + 1];
        x.push_back(mem[pr] = static_cast<real>(c[k].real()));
        x.push_back(mem[pi] = static_cast<real>(c[k].imag()));
        if (n.size() == 1) {
          const long h = n[0] / 2 + 1;
          if (k % h == 0 || (n[0] % 2 == 0 && k % h == h - 1)) mem[pi] = nan;
        }
      }
    }
    return x;
  }

  // The expected outputs, in the order of out_pos (rdft2 forward: real and
  // imaginary part of each element).
  std::vector<ld> expected(const std::vector<real> &x) const {
    std::vector<ld> y;
    const std::vector<int> n = lengths(l.sz);
    const long nvec = std::max(count(lengths(l.vecsz)), 1L);
    const long nin = static_cast<long>(x.size()) / nvec;
    for (long v = 0; v < nvec; ++v) {
      if (!l.rdft2) {
        std::vector<ld> xv(x.begin() + v * nin, x.begin() + (v + 1) * nin);
        for (ld e : rdft_reference(xv, n, l.kinds)) y.push_back(e);
      } else if (l.dir == R2HC) {
        std::vector<ld> xv(x.begin() + v * nin, x.begin() + (v + 1) * nin);
        const std::vector<cld> c =
            n.empty() ? std::vector<cld>{cld(xv[0], 0)} : r2c_reference(xv, n);
        for (const cld &e : c) y.push_back(e.real()), y.push_back(e.imag());
      } else {
        std::vector<cld> c;
        for (long k = 0; k < nin / 2; ++k)
          c.emplace_back(x[v * nin + 2 * k], x[v * nin + 2 * k + 1]);
        if (n.empty()) {
          y.push_back(c[0].real());
        } else {
          for (ld e : c2r_reference(c, n)) y.push_back(e);
        }
      }
    }
    return y;
  }
};

// A few units of roundoff per level of the transform.
inline double bound(long n) {
  const double lg = n > 2 ? std::log2(static_cast<double>(n)) : 1.0;
  return 8 * static_cast<double>(std::numeric_limits<real>::epsilon()) * lg;
}

inline std::string printed(const plan *p) {
  std::string s;
  printer *prt = printer_create_string(&s);
  prt->print("%p", p);
  printer_destroy(prt);
  return s;
}

// Fills the instance, runs `execute` and checks the outcome: every output
// written and within the bound of the reference (relative RMS error), the
// guards and, unless may_destroy, the inputs left as they were.
template <typename Run>
void check_execution(instance &inst, Run execute, bool may_destroy, unsigned seed = 1) {
  const std::vector<real> x = inst.fill(seed);
  const std::vector<real> before = inst.mem;
  execute();

  const std::vector<ld> y = inst.expected(x);
  ASSERT_EQ(y.size(), inst.out_pos.size());
  ld err2 = 0, mag2 = 1e-30L;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const real got = inst.mem[inst.out_pos[i]];
    ASSERT_FALSE(std::isnan(got)) << "output " << i << " not written";
    err2 += (got - y[i]) * (got - y[i]);
    mag2 += y[i] * y[i];
  }
  EXPECT_LE(static_cast<double>(std::sqrt(err2 / mag2)), bound(count(lengths(inst.l.sz))));

  std::set<std::ptrdiff_t> touched(inst.out_pos.begin(), inst.out_pos.end());
  if (may_destroy || inst.l.in_place) touched.insert(inst.in_pos.begin(), inst.in_pos.end());
  for (std::size_t i = 0; i < inst.mem.size(); ++i) {
    if (touched.count(static_cast<std::ptrdiff_t>(i))) continue;
    ASSERT_EQ(std::memcmp(&inst.mem[i], &before[i], sizeof(real)), 0)
        << "position " << i << " changed (input or outside the arrays)";
  }
}

// The same for a plan of the library's own problem on the instance: wake,
// solve, sleep.
inline void check_run(plan *pln, instance &inst, bool may_destroy, unsigned seed = 1) {
  SCOPED_TRACE(inst.l.name + ": " + printed(pln));
  check_execution(
      inst,
      [&] {
        problem_ptr p(inst.make_problem());
        plan_awake(pln, 1);
        pln->solve(p.get());
        plan_awake(pln, 0);
      },
      may_destroy, seed);
}

}  // namespace real_check

#endif
