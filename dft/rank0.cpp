// dft-rank0: problems with nothing to transform (sz of rank 0), that is
// copies of one complex value or of a vector of them, never in place.
#include <cstdint>
#include <cstring>

#include "dft/dft.h"
#include "dft/solvers.h"
#include "kernel/planner.h"
#include "kernel/print.h"

namespace VREK_NS {

namespace {

struct rank0_plan;
using rank0_apply = void (*)(const rank0_plan *pln, real *ri, real *ii, real *ro, real *io);

struct rank0_variant {
  rank0_apply apply;
  int (*applicable)(const dft_problem *p);
  const char *name;
};

struct rank0_solver final : solver {
  explicit rank0_solver(const rank0_variant *v) : adt(v) {}
  plan *make_plan(const problem *p, planner *plnr) const override;
  const rank0_variant *adt;
};

struct rank0_plan final : dft_plan {
  void apply(real *ri, real *ii, real *ro, real *io) override { copy(this, ri, ii, ro, io); }
  void print(printer *p) const override { rank0_print(p, slv->adt->name, vl); }

  rank0_apply copy = nullptr;  // the variant's copy, held here to save a load per call
  int vl = 1, ivs = 0, ovs = 0;
  const rank0_solver *slv = nullptr;
};

// One pointer exactly one real after another, compared as stored.
bool one_real_after(const real *a, const real *b) {
  return reinterpret_cast<std::uintptr_t>(a) ==
         reinterpret_cast<std::uintptr_t>(b) + sizeof(real);
}

int applicable_cpy1(const dft_problem *p) { return p->vecsz->rnk == 0; }

int applicable_vec(const dft_problem *p) { return p->vecsz->rnk == 1 && p->ro != p->ri; }

int applicable_io1(const dft_problem *p) {
  return applicable_vec(p) && p->vecsz->dims[0].is == 1 && p->vecsz->dims[0].os == 1;
}

int applicable_io2r(const dft_problem *p) {
  return applicable_vec(p) && p->vecsz->dims[0].is == 2 && p->vecsz->dims[0].os == 2 &&
         one_real_after(p->ii, p->ri) && one_real_after(p->io, p->ro);
}

int applicable_io2i(const dft_problem *p) {
  return applicable_vec(p) && p->vecsz->dims[0].is == 2 && p->vecsz->dims[0].os == 2 &&
         one_real_after(p->ri, p->ii) && one_real_after(p->ro, p->io);
}

void apply_cpy1(const rank0_plan *, real *ri, real *ii, real *ro, real *io) {
  real r = ri[0], i = ii[0];
  ro[0] = r;
  io[0] = i;
}

void apply_vec(const rank0_plan *pln, real *ri, real *ii, real *ro, real *io) {
  const std::ptrdiff_t ivs = pln->ivs, ovs = pln->ovs;
  const int vl = pln->vl;
  for (int k = 0; k < vl; ++k) {
    // Both parts are read before either is written: the output real part
    // may alias the input imaginary part.
    real r = ri[k * ivs], i = ii[k * ivs];
    ro[k * ovs] = r;
    io[k * ovs] = i;
  }
}

// The block copies: the two arrays are distinct (never in place), but a
// caller may hand partly overlapping blocks, which memmove keeps defined.
void apply_io1(const rank0_plan *pln, real *ri, real *ii, real *ro, real *io) {
  std::memmove(ro, ri, sizeof(real) * static_cast<std::size_t>(pln->vl));
  std::memmove(io, ii, sizeof(real) * static_cast<std::size_t>(pln->vl));
}

void apply_io2r(const rank0_plan *pln, real *ri, real *, real *ro, real *) {
  std::memmove(ro, ri, sizeof(real) * 2 * static_cast<std::size_t>(pln->vl));
}

void apply_io2i(const rank0_plan *pln, real *, real *ii, real *, real *io) {
  std::memmove(io, ii, sizeof(real) * 2 * static_cast<std::size_t>(pln->vl));
}

const rank0_variant rank0_variants[] = {
    {apply_cpy1, applicable_cpy1, "dft-rank0-cpy1"},
    {apply_vec, applicable_vec, "dft-rank0-vec"},
    {apply_io1, applicable_io1, "dft-rank0-io1-memcpy"},
    {apply_io2r, applicable_io2r, "dft-rank0-io2r-memcpy"},
    {apply_io2i, applicable_io2i, "dft-rank0-io2i-memcpy"},
};

plan *rank0_solver::make_plan(const problem *p_, planner *) const {
  if (!problem_is_dft(p_)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (p->ri == p->ro || p->sz->rnk != 0 || !adt->applicable(p)) return nullptr;

  rank0_plan *pln = new rank0_plan;
  tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
  pln->slv = this;
  pln->copy = adt->apply;
  op_counts_zero(&pln->ops);
  pln->ops.other = 4.0 * pln->vl;
  return pln;
}

}  // namespace

void rank0_print(printer *p, const char *name, int vl) { p->print("(%s%v)", name, vl); }

void VREK_X(dft_rank0_register)(planner *plnr) {
  for (const rank0_variant &v : rank0_variants) solver_register(plnr, new rank0_solver(&v));
}

}  // namespace VREK_NS
