// dft-vrank>=1: an explicit loop over one dimension of the loop tensor
// around a child planned once for the rest of the problem.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <numeric>

#include "dft/dft.h"
#include "dft/solvers.h"
#include "dft/kind_desc.h"
#include "kernel/vrank_geq1-inl.h"

namespace VREK_NS {

namespace {

// Lowest and highest offset, in reals, that a tensor reaches on one side,
// and the greatest common divisor of its strides: every offset it reaches
// is a multiple of g.
struct reach {
  std::int64_t lo = 0, hi = 0, g = 0;
  void add(std::int64_t n, std::int64_t stride) {
    const std::int64_t step = (n - 1) * stride;
    (step < 0 ? lo : hi) += step;
    g = std::gcd(g, stride);
  }
};

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

// x with a x = 1 modulo m, for a and m coprime, m > 1 (extended Euclid,
// keeping r = t a modulo m).
std::int64_t inverse_mod(std::int64_t a, std::int64_t m) {
  std::int64_t r0 = m, r1 = ((a % m) + m) % m, t0 = 0, t1 = 1;
  while (r1 != 0) {
    const std::int64_t q = r0 / r1;
    const std::int64_t r2 = r0 - q * r1, t2 = t0 - q * t1;
    r0 = r1, r1 = r2;
    t0 = t1, t1 = t2;
  }
  return ((t0 % m) + m) % m;
}

// Whether some k in [k1, k2] puts k s at c + d for an offset difference d
// in [a, b] that is a multiple of g (g = 0: d = 0).
bool some_turn_meets(std::int64_t s, std::int64_t c, std::int64_t a, std::int64_t b, std::int64_t g,
                     std::int64_t k1, std::int64_t k2) {
  std::int64_t lo = s > 0 ? ceil_div(a + c, s) : ceil_div(b + c, s);
  std::int64_t hi = s > 0 ? floor_div(b + c, s) : floor_div(a + c, s);
  lo = std::max(lo, k1);
  hi = std::min(hi, k2);
  if (lo > hi) return false;
  if (g == 0) return true;  // only d = 0, which the range already holds
  // k s = c modulo g: solvable when gcd(s, g) divides c, then for k = k0
  // modulo g / gcd(s, g).
  const std::int64_t h = std::gcd(s, g);
  if (c % h != 0) return false;
  const std::int64_t m = g / h;
  if (m == 1) return true;
  const std::int64_t k0 = (((c / h) % m + m) % m) * inverse_mod(s / h, m) % m;
  const std::int64_t k = lo + (((k0 - lo) % m) + m) % m;
  return k <= hi;
}

}  // namespace

// The turns of an in-place loop over dimension d run on one array, each
// its child in place at d's stride s.  They are apart when every stride of
// the problem is equal on both sides: each turn then writes exactly what it
// read.  Otherwise a loop dimension of equal strides is safe only when no
// turn writes where a turn after it reads (ordered false: any other turn,
// so that turns may also run at once), real or imaginary part: a loop
// around a child whose strides differ would else overwrite input still to
// be read.  Turn i writes at i s + w and turn j reads at j s + r, w and r
// offsets of the child's output and input: they meet when w - r = (j - i) s,
// which is looked for among the differences the child's extents and the
// greatest common divisor of its strides allow.
bool dft_kind_desc::loop_dim_in_place(const dft_problem *p, int d, bool ordered) {
  if (tensor_inplace_strides2(p->sz, p->vecsz)) return true;
  const tensor_dim &v = p->vecsz->dims[d];
  if (v.is != v.os) return false;
  reach in, out;
  for (const tensor *t : {p->sz, p->vecsz})
    for (int i = 0; i < t->rnk; ++i) {
      if (t == p->vecsz && i == d) continue;
      in.add(t->dims[i].n, t->dims[i].is);
      out.add(t->dims[i].n, t->dims[i].os);
    }
  const std::int64_t s = v.is, turns = v.n - 1;
  const std::int64_t a = out.lo - in.hi, b = out.hi - in.lo, g = std::gcd(in.g, out.g);
  // The imaginary parts lie delta reals from the real parts.  When the two
  // parts' regions over the whole loop lie apart, only a part meets itself.
  const std::int64_t delta = ptr_diff_reals(misalign_unmark(p->ii), misalign_unmark(p->ri));
  const std::int64_t whole =
      turns * (s < 0 ? -s : s) + std::max(in.hi, out.hi) - std::min(in.lo, out.lo);
  const bool parts_apart = (delta < 0 ? -delta : delta) > whole;
  for (std::int64_t c : {std::int64_t{0}, delta, -delta}) {
    if (c != 0 && parts_apart) continue;
    if (some_turn_meets(s, c, a, b, g, 1, turns)) return false;
    if (!ordered && some_turn_meets(s, c, a, b, g, -turns, -1)) return false;
  }
  return true;
}

void VREK_X(dft_vrank_geq1_register)(planner *plnr) { vrank_geq1_register<dft_kind_desc>(plnr); }

}  // namespace VREK_NS
