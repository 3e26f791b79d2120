// Test fixtures for complex solvers: a problem layout over one or two
// buffers, a naive long-double reference, a leaf solver computing any
// one-dimensional transform the slow way, and a planner configured with a
// given solver table.
#ifndef VREK_CHECK_DFT_CHECK_H
#define VREK_CHECK_DFT_CHECK_H

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"

namespace dft_check {

using namespace VREK_NS;

// The complex structural solvers, for planners that add the solvers or
// codelets under test to them.
inline const solver_table_entry dft_structural_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_indirect_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank0_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_rank_geq2_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_vrank_geq1_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_nop_register)),
    VREK_SOLVER_TABLE_END,
};

// Where a problem's four pointers point: offsets in reals into the input
// buffer and the output buffer (the same buffer when in place).
struct layout {
  std::vector<tensor_dim> sz, vecsz;
  std::ptrdiff_t ri, ii, ro, io;
  bool one_buffer;
};

// Interleaved complex layout of strides given in complex elements.
inline layout interleaved(std::vector<tensor_dim> sz, std::vector<tensor_dim> vecsz,
                          bool in_place) {
  for (auto *t : {&sz, &vecsz})
    for (tensor_dim &d : *t) d.is *= 2, d.os *= 2;
  return {sz, vecsz, 0, 1, 0, 1, in_place};
}

// Split arrays: real parts at 0, imaginary parts at `gap`, in two buffers.
inline layout split(std::vector<tensor_dim> sz, std::vector<tensor_dim> vecsz, std::ptrdiff_t gap) {
  return {sz, vecsz, 0, gap, 0, gap, false};
}

inline tensor_ptr make_tensor(const std::vector<tensor_dim> &dims) {
  tensor_ptr t = tensor_create(static_cast<int>(dims.size()));
  for (std::size_t i = 0; i < dims.size(); ++i) t->dims[i] = dims[i];
  return t;
}

// Largest offset reached from a base of the layout (strides may be negative:
// the base is placed past the lowest reach).
inline std::ptrdiff_t reach(const std::vector<tensor_dim> &a, const std::vector<tensor_dim> &b,
                            bool input, std::ptrdiff_t *low) {
  std::ptrdiff_t hi = 0, lo = 0;
  for (const auto *t : {&a, &b})
    for (const tensor_dim &d : *t) {
      std::ptrdiff_t s = static_cast<std::ptrdiff_t>(input ? d.is : d.os) * (d.n - 1);
      (s > 0 ? hi : lo) += s;
    }
  *low = -lo;
  return hi - lo;
}

// Buffers, pointers and the expected output of one problem.
struct instance {
  layout l;
  std::vector<real> in, out;  // out unused when one buffer
  std::vector<real> in0;      // the input as filled
  std::ptrdiff_t base_in = 0, base_out = 0;

  explicit instance(const layout &lay) : l(lay) {
    std::ptrdiff_t lo_in, lo_out;
    std::ptrdiff_t n_in = reach(l.sz, l.vecsz, true, &lo_in) + std::max(l.ri, l.ii) + 1;
    std::ptrdiff_t n_out = reach(l.sz, l.vecsz, false, &lo_out) + std::max(l.ro, l.io) + 1;
    base_in = lo_in, base_out = lo_out;
    if (l.one_buffer) {
      base_in = base_out = std::max(lo_in, lo_out);
      n_in = n_out = base_in + std::max(n_in - lo_in, n_out - lo_out);
    }
    const real nan = std::numeric_limits<real>::quiet_NaN();
    in.assign(static_cast<std::size_t>(base_in + n_in + 2), nan);
    if (!l.one_buffer) out.assign(static_cast<std::size_t>(base_out + n_out + 2), nan);
    fill();
  }

  real *ri() { return &in[base_in + l.ri]; }
  real *ii() { return &in[base_in + l.ii]; }
  real *obuf() { return l.one_buffer ? in.data() : out.data(); }
  real *ro() { return obuf() + base_out + l.ro; }
  real *io() { return obuf() + base_out + l.io; }

  template <typename F>
  void each(const std::vector<tensor_dim> &dims, F f) const {
    for (const tensor_dim &d : dims)
      if (d.n <= 0) return;
    std::vector<int> idx(dims.size(), 0);
    for (;;) {
      f(idx);
      std::size_t d = dims.size();
      while (d > 0 && ++idx[d - 1] == dims[d - 1].n) idx[--d] = 0;
      if (d == 0) return;
    }
  }
  static std::ptrdiff_t off(const std::vector<tensor_dim> &dims, const std::vector<int> &idx,
                            bool input) {
    std::ptrdiff_t o = 0;
    for (std::size_t d = 0; d < dims.size(); ++d)
      o += static_cast<std::ptrdiff_t>(idx[d]) * (input ? dims[d].is : dims[d].os);
    return o;
  }

  // Input filled again and outputs NaN (planning by measurement runs plans
  // on the arrays).
  void refill() {
    std::fill(in.begin(), in.end(), std::numeric_limits<real>::quiet_NaN());
    std::fill(out.begin(), out.end(), std::numeric_limits<real>::quiet_NaN());
    fill();
  }

  void fill() {
    unsigned seed = 12345;
    each(l.vecsz, [&](const std::vector<int> &v) {
      each(l.sz, [&](const std::vector<int> &j) {
        std::ptrdiff_t o = off(l.vecsz, v, true) + off(l.sz, j, true);
        seed = seed * 1103515245u + 12345u;
        ri()[o] = static_cast<real>((seed >> 8) % 2001) / 1000 - 1;
        seed = seed * 1103515245u + 12345u;
        ii()[o] = static_cast<real>((seed >> 8) % 2001) / 1000 - 1;
      });
    });
    in0 = in;
  }

  problem *make_problem() {
    return dft_problem_create(make_tensor(l.sz).get(), make_tensor(l.vecsz).get(), ri(), ii(), ro(),
                              io())
        .release();
  }

  // Largest error against the naive transform, relative to the largest
  // output; NaN when an output was not written.
  double error() const {
    const real *ri0 = &in0[base_in + l.ri], *ii0 = &in0[base_in + l.ii];
    const real *obase = (l.one_buffer ? in.data() : out.data()) + base_out;
    double err = 0, mag = 1e-30;
    // Roots of unity per dimension: exp(-2 pi i m / n).
    std::vector<std::vector<std::complex<long double>>> roots;
    for (const tensor_dim &d : l.sz) {
      roots.emplace_back();
      for (int m = 0; m < d.n; ++m) {
        long double a = -2 * 3.141592653589793238462643383279L * m / d.n;
        roots.back().emplace_back(std::cos(a), std::sin(a));
      }
    }
    each(l.vecsz, [&](const std::vector<int> &v) {
      each(l.sz, [&](const std::vector<int> &k) {
        std::complex<long double> sum = 0;
        each(l.sz, [&](const std::vector<int> &j) {
          std::complex<long double> w = 1;
          for (std::size_t d = 0; d < l.sz.size(); ++d)
            w *=
                roots[d][static_cast<std::size_t>(static_cast<long long>(j[d]) * k[d] % l.sz[d].n)];
          std::ptrdiff_t o = off(l.vecsz, v, true) + off(l.sz, j, true);
          sum += std::complex<long double>(ri0[o], ii0[o]) * w;
        });
        std::ptrdiff_t o = off(l.vecsz, v, false) + off(l.sz, k, false);
        double er = static_cast<double>(obase[l.ro + o] - sum.real());
        double ei = static_cast<double>(obase[l.io + o] - sum.imag());
        if (std::isnan(er) || std::isnan(ei)) err = std::numeric_limits<double>::quiet_NaN();
        if (!std::isnan(err)) err = std::max(err, std::max(std::fabs(er), std::fabs(ei)));
        mag = std::max(mag, static_cast<double>(std::abs(sum)));
      });
    });
    return err / mag;
  }
};

inline double tolerance() { return sizeof(real) == sizeof(float) ? 2e-5 : 1e-12; }

inline std::string print_plan(const plan *p) {
  std::string s;
  printer *prt = printer_create_string(&s);
  prt->print("%p", p);
  printer_destroy(prt);
  return s;
}

// A problem on the pointers bench plans with before its arrays exist: the
// input null, the output the same (in place) or 8 MiB past it, the
// imaginary parts one real on (formed through integers, never reached).
inline problem *placeholder_problem(const std::vector<tensor_dim> &sz,
                                    const std::vector<tensor_dim> &vecsz, bool in_place) {
  real *in = nullptr;
  real *out = in_place ? in : reinterpret_cast<real *>(std::uintptr_t{8388608});
  real *ri, *ii, *ro, *io;
  complex_array_split(-1, in, &ri, &ii);
  complex_array_split(-1, out, &ro, &io);
  return dft_problem_create_consuming(make_tensor(sz), make_tensor(vecsz), ri, ii, ro, io)
      .release();
}

// Runs a plan on an instance: wake, solve, sleep.
inline void run(plan *pln, instance &inst) {
  problem *p = inst.make_problem();
  plan_awake(pln, 1);
  pln->solve(p);
  plan_awake(pln, 0);
  problem_destroy(p);
}

// Every one-dimensional transform with at most one loop, computed the slow
// way, as a leaf for the structural solvers.
struct naive_solver final : solver {
  plan_ptr make_plan(const problem *p_, planner *) const override;
};

struct naive_plan final : dft_plan {
  int n, is, os, vl, ivs, ovs;
  void apply(real *ri, real *ii, real *ro, real *io) override {
    std::vector<long double> tr(static_cast<std::size_t>(n)), ti(static_cast<std::size_t>(n));
    for (int v = 0; v < vl; ++v) {
      const std::ptrdiff_t vi = static_cast<std::ptrdiff_t>(v) * ivs,
                           vo = static_cast<std::ptrdiff_t>(v) * ovs;
      for (int k = 0; k < n; ++k) {
        std::complex<long double> s = 0;
        for (int j = 0; j < n; ++j) {
          long double a = -2 * 3.141592653589793238462643383279L *
                          static_cast<long double>(static_cast<long long>(j) * k % n) / n;
          s += std::complex<long double>(ri[vi + j * is], ii[vi + j * is]) *
               std::complex<long double>(std::cos(a), std::sin(a));
        }
        tr[k] = s.real(), ti[k] = s.imag();
      }
      for (int k = 0; k < n; ++k) {
        ro[vo + k * os] = static_cast<real>(tr[k]);
        io[vo + k * os] = static_cast<real>(ti[k]);
      }
    }
  }
  void print(printer *p) const override { p->print("(test-naive-%d%v)", n, vl); }
};

inline plan_ptr naive_solver::make_plan(const problem *p_, planner *) const {
  if (!problem_is_dft(p_)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (p->sz->rnk != 1 || p->vecsz->rnk > 1) return nullptr;
  naive_plan *pln = new naive_plan;
  pln->n = p->sz->dims[0].n, pln->is = p->sz->dims[0].is, pln->os = p->sz->dims[0].os;
  tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
  pln->ops.add = 1e6 * pln->n * pln->n * pln->vl;  // dearer than any real plan
  return plan_ptr(pln);
}

inline void naive_register(planner *plnr) { solver_register(plnr, new naive_solver); }

// The solver registered under (name, id).
inline const solver *find_solver(const planner *plnr, const char *name, int id) {
  for (unsigned i = 0; i < plnr->nsolvers; ++i)
    if (std::string(plnr->registry[i].reg_nam) == name && plnr->registry[i].reg_id == id)
      return plnr->registry[i].slv;
  ADD_FAILURE() << "no solver " << name << " " << id;
  return nullptr;
}

}  // namespace dft_check

#endif
