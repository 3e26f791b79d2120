// Test fixtures for the real-data solvers: the arrays of one rank-1 rdft
// problem, the unnormalised r2hc, hc2r and Hartley transforms summed in long
// double over a table of roots (every output, or a sample of them), and a
// leaf solver that computes any rank-1 r2hc, hc2r or Hartley transform (or
// a rank-0 copy) with at most one loop the slow way, dearer than any real
// plan, so that a planner holding it plans every child problem.
#ifndef VREK_CHECK_RDFT_CHECK_H
#define VREK_CHECK_RDFT_CHECK_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"

namespace rdft_check {

using namespace VREK_NS;
using ld = long double;

// cos and sin of 2 pi k / n for k = 0 .. n - 1: computed up to n / 8 (n a
// multiple of 8) or n / 2, the rest by the symmetries of the circle, so
// that long tables stay cheap.
struct roots {
  explicit roots(int n_) : n(n_), c(static_cast<std::size_t>(n_)), s(static_cast<std::size_t>(n_)) {
    const int direct = n % 8 == 0 ? n / 8 : n / 2;
    for (int k = 0; k <= direct && k < n; ++k) {
      const ld a = 2 * 3.141592653589793238462643383279502884L * k / n;
      c[k] = std::cos(a);
      s[k] = std::sin(a);
    }
    if (n % 8 == 0) {
      const int q = n / 4;
      for (int k = direct + 1; k <= q; ++k) c[k] = s[q - k], s[k] = c[q - k];
      for (int k = q + 1; k <= 2 * q; ++k) c[k] = -s[k - q], s[k] = c[k - q];
    }
    for (int k = n / 2 + 1; k < n; ++k) c[k] = c[n - k], s[k] = -s[n - k];
  }
  ld cos(std::int64_t a) const { return c[static_cast<std::size_t>(a % n)]; }
  ld sin(std::int64_t a) const { return s[static_cast<std::size_t>(a % n)]; }
  int n;
  std::vector<ld> c, s;
};

// Output k of the transform of x: r2hc in halfcomplex order (Re X[k] at k,
// Im X[n - k] at n - k), hc2r of the halfcomplex x, the Hartley transform.
inline ld transform_at(rdft_kind kind, const std::vector<ld> &x, const roots &w, int k) {
  const int n = static_cast<int>(x.size());
  ld sum = 0;
  switch (kind) {
    case R2HC:
      if (2 * k <= n)
        for (int j = 0; j < n; ++j) sum += x[j] * w.cos(static_cast<std::int64_t>(j) * k);
      else
        for (int j = 0; j < n; ++j) sum -= x[j] * w.sin(static_cast<std::int64_t>(j) * (n - k));
      break;
    case HC2R:
      sum = x[0];
      if (n % 2 == 0) sum += (k % 2 ? -1 : 1) * x[n / 2];
      for (int f = 1; 2 * f < n; ++f) {
        const std::int64_t a = static_cast<std::int64_t>(f) * k;
        sum += 2 * (x[f] * w.cos(a) - x[n - f] * w.sin(a));
      }
      break;
    default:  // DHT
      for (int j = 0; j < n; ++j) {
        const std::int64_t a = static_cast<std::int64_t>(j) * k;
        sum += x[j] * (w.cos(a) + w.sin(a));
      }
      break;
  }
  return sum;
}

// The outputs checked: all of them, or 0, n - 1, n / 2 and `samples` more
// spread over the range.
inline std::vector<int> checked_outputs(int n, int samples) {
  std::vector<int> ks;
  if (samples == 0 || samples + 3 >= n) {
    for (int k = 0; k < n; ++k) ks.push_back(k);
    return ks;
  }
  ks = {0, n - 1, n / 2};
  for (int s = 1; s <= samples; ++s)
    ks.push_back(static_cast<int>(static_cast<std::int64_t>(n) * s * 7919 / (samples + 1) % n));
  return ks;
}

inline double log2n(int n) { return n > 1 ? std::log2(static_cast<double>(n)) : 1.0; }

// A few units of roundoff per level of the transform.
inline double accuracy_bound(int n) {
  return 4 * static_cast<double>(std::numeric_limits<real>::epsilon()) * log2n(n);
}

// The arrays of an rdft problem of rank 1 without a loop: n points at
// stride is in, at stride os out, in one buffer when in place.  The input
// is filled with values in [-1, 1], everything else with NaN.
struct arrays {
  int n, is, os;
  bool in_place;
  std::vector<real> in, out;
  std::ptrdiff_t base_in = 0, base_out = 0;
  std::vector<real> x0;  // the input as filled

  arrays(int n_, int is_, int os_, bool in_place_) : n(n_), is(is_), os(os_), in_place(in_place_) {
    const std::ptrdiff_t ri = static_cast<std::ptrdiff_t>(n - 1) * std::abs(is);
    const std::ptrdiff_t ro = static_cast<std::ptrdiff_t>(n - 1) * std::abs(os);
    base_in = is < 0 ? ri : 0;
    base_out = os < 0 ? ro : 0;
    if (in_place) base_in = base_out = std::max(base_in, base_out);
    const real nan = std::numeric_limits<real>::quiet_NaN();
    in.assign(static_cast<std::size_t>(in_place ? 2 * std::max(ri, ro) + 2 : ri + 2), nan);
    if (!in_place) out.assign(static_cast<std::size_t>(ro + 2), nan);
    unsigned seed = 2024u + static_cast<unsigned>(n);
    x0.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      seed = seed * 1103515245u + 12345u;
      x0[k] = static_cast<real>((seed >> 8) % 2001) / 1000 - 1;
      I()[k * static_cast<std::ptrdiff_t>(is)] = x0[k];
    }
  }

  real *I() { return in.data() + base_in; }
  real *O() { return (in_place ? in.data() : out.data()) + base_out; }

  problem *make(rdft_kind kind) {
    return rdft_problem_create_1_consuming(tensor_create_1d(n, is, os), tensor_create_0d(), I(),
                                           O(), kind)
        .release();
  }

  std::vector<ld> input() const { return std::vector<ld>(x0.begin(), x0.end()); }

  bool input_unchanged() {
    for (int k = 0; k < n; ++k)
      if (!(I()[k * static_cast<std::ptrdiff_t>(is)] == x0[k])) return false;
    return true;
  }

  // Relative L2 error of the output against the transform of the input
  // (infinity when a checked output was not written).
  double error(rdft_kind kind, int samples = 0) {
    const std::vector<ld> x = input();
    const roots w(n);
    ld err2 = 0, mag2 = 1e-60L;
    for (int k : checked_outputs(n, samples)) {
      const ld want = transform_at(kind, x, w, k);
      const real got = O()[k * static_cast<std::ptrdiff_t>(os)];
      if (std::isnan(got)) return std::numeric_limits<double>::infinity();
      err2 += (got - want) * (got - want);
      mag2 += want * want;
    }
    return static_cast<double>(std::sqrt(err2 / mag2));
  }
};

inline std::string printed(const plan *p) {
  std::string s;
  printer *prt = printer_create_string(&s);
  prt->print("%p", p);
  printer_destroy(prt);
  return s;
}

// Wake, solve, sleep.
inline void run(plan *pln, const problem *p) {
  plan_awake(pln, 1);
  pln->solve(p);
  plan_awake(pln, 0);
}

// ------------------------------------------------------------- the leaf

struct naive_plan final : rdft_plan {
  int n = 1, is = 0, os = 0, vl = 1, ivs = 0, ovs = 0;
  rdft_kind kind = R2HC;
  void apply(real *I, real *O) override {
    const roots w(n);
    std::vector<std::vector<ld>> y(static_cast<std::size_t>(vl));
    for (int v = 0; v < vl; ++v) {
      std::vector<ld> x(static_cast<std::size_t>(n));
      for (int j = 0; j < n; ++j)
        x[j] = I[v * static_cast<std::ptrdiff_t>(ivs) + j * static_cast<std::ptrdiff_t>(is)];
      for (int k = 0; k < n; ++k) y[v].push_back(n == 1 ? x[0] : transform_at(kind, x, w, k));
    }
    // Every input read before the first output is written: in place too.
    for (int v = 0; v < vl; ++v)
      for (int k = 0; k < n; ++k)
        O[v * static_cast<std::ptrdiff_t>(ovs) + k * static_cast<std::ptrdiff_t>(os)] =
            static_cast<real>(y[v][k]);
  }
  void print(printer *p) const override {
    p->print("(test-naive-%s-%d%v)", rdft_kind_name(kind), n, vl);
  }
};

struct naive_solver final : solver {
  plan_ptr make_plan(const problem *p_, planner *) const override {
    if (!problem_is_rdft(p_)) return nullptr;
    const rdft_problem *p = static_cast<const rdft_problem *>(p_);
    if (p->sz->rnk > 1 || !FINITE_RNK(p->vecsz->rnk) || p->vecsz->rnk > 1) return nullptr;
    naive_plan *pln = new naive_plan;
    if (p->sz->rnk == 1) {
      const rdft_kind k = p->kind[0];
      if (k != R2HC && k != HC2R && k != DHT) {
        plan_destroy(pln);
        return nullptr;
      }
      pln->kind = k;
      pln->n = p->sz->dims[0].n, pln->is = p->sz->dims[0].is, pln->os = p->sz->dims[0].os;
    }
    tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
    pln->ops.other = 1e6 * (static_cast<double>(pln->n) * pln->n + 1) * pln->vl;
    return plan_ptr(pln);
  }
};

inline void naive_register(planner *plnr) {
  plnr->cur_reg_nam = "test-naive";
  plnr->cur_reg_id = 0;
  solver_register(plnr, new naive_solver);
  plnr->cur_reg_nam = nullptr;
}

}  // namespace rdft_check

#endif
