/*
 * Builds and runs the radix-r step that, with a child plan for the r transforms of size m, makes
 * up a transform of size n = r m. make_plan checks the problem, plans the child, fills the shared
 * plan fields and then lets the variant's finish add stride tables and costs. A plan must be awake
 * before apply, because the twiddle table it reads is made by do_awake. The dit and ditbuf
 * variants run the child first and then twiddle its output in place, while ditf twiddles the input
 * first and runs the child on the result.
 */
#include "dft/ct.h"

#include <cstdint>
#include <utility>

#include "kernel/scratch.h"
#include "kernel/planner.h"
#include "kernel/print.h"

namespace VREK_NS {

// ------------------------------------------------------------ the framework

void ct_plan::do_awake(int flag) {
  // The same flag goes to the child and the twiddle table, so both are ready, or both released,
  // together.
  plan_awake(cld.get(), flag);
  twiddle_awake(flag, &td, slv->desc->program, r * m, r, m);
}

void ct_plan::print(printer *p) const {
  const dft_twiddle_desc *d = slv->desc;
  p->print("(%s-%d/%d%v \"%s\"%(%p%))", slv->name, r, twiddle_length(r, d->program), vl, d->name,
           cld.get());
}

// With min_n 16, n = 64 and r = 16 is poor because only 4 points are left for the child, while r =
// 8 leaves 8 and passes. A size such as 48, not a power of two, is judged by min_n alone.
bool ct_split_is_poor(int min_n, int n, int r) {
  return n <= min_n || (n > 0 && (n & (n - 1)) == 0 && n / r <= 4);
}

bool dft_ct_applicable(const dft_ct_solver *s, const problem *p_) {
  if (!problem_is_dft(p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if (!(p->sz->rnk == 1 && p->vecsz->rnk <= 1 && p->sz->dims[0].n % s->desc->radix == 0)) return 0;
  // The strides of the child and of the columns, r is and m os, must be
  // strides a tensor can hold.
  const tensor_dim &d = p->sz->dims[0];
  // r and m are 64-bit so that the products are formed before they are range-checked. The child
  // problem and the stride tables later form the same products in int and rely on this test.
  const std::int64_t r = s->desc->radix, m = d.n / r;
  return fits_int(r * d.is) && fits_int(m * d.os);
}

plan_ptr dft_ct_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable(p_, plnr)) return nullptr;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim &d = p->sz->dims[0];
  const int r = desc->radix, m = d.n / r;

  // The child is planned before the record is made, so a failure here just returns null.
  plan_ptr cld = planner_make_plan_consuming(plnr, child_problem(p));
  if (!cld) return nullptr;

  plan_handle<ct_plan> pln = plan_create();
  // The plan keeps a plain pointer to its solver and reads the descriptor through it when waking
  // and printing, so the solver must outlive the plan.
  pln->slv = this;
  pln->cld = plan_cast<dft_plan>(std::move(cld));
  pln->r = r;
  pln->m = m;
  pln->is = d.is;
  pln->os = d.os;
  tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
  // finish comes last because it reads r, m, the strides, vl and the child's operation counts.
  finish(pln.get(), plnr);
  return pln;
}

problem_ptr dft_ct_solver::child_problem(const dft_problem *p) const {
  return dft_dit_child_problem(this, p);
}

// For n = 12, r = 3 and unit strides, m = 4: three 4-point transforms read from inputs 0, 1 and 2
// with stride 3 and write to outputs 0, 4 and 8 with stride 1. Point i of every sub-transform then
// lies m os apart, which is the column the codelet combines.
problem_ptr dft_dit_child_problem(const dft_ct_solver *s, const dft_problem *p) {
  const tensor_dim &d = p->sz->dims[0];
  const int r = s->desc->radix, m = d.n / r;
  const tensor_ptr radix(tensor_create_1d(r, d.is, m * d.os));
  return dft_problem_create_consuming(tensor_create_1d(m, r * d.is, d.os),
                                      tensor_append(radix.get(), p->vecsz), p->ri, p->ii, p->ro,
                                      p->io);
}

namespace {

int traits_vl(const ct_plan *pln) { return pln->slv->desc->traits->vl; }

bool twiddle_ok(const dft_ct_solver *s, const real *rio, const real *iio, int ios, int vs, int m,
                int dist, const planner *plnr) {
  const dft_twiddle_desc *d = s->desc;
  return d->traits->test(d, rio, iio, ios, vs, m, dist, plnr);
}

// The codelet's counts for (vl m / traits vl) steps, plus the child's.
void dit_counts(ct_plan *pln) {
  // With vl = 3, m = 8 and a kernel that takes 2 columns per step, the codelet's counts are added
  // 12 times.
  op_counts_madd((pln->vl * pln->m) / traits_vl(pln), &pln->slv->desc->ops, &pln->cld->ops,
                 &pln->ops);
}

// The probe address of a buffer that does not exist yet: 16-byte aligned,
// never written.
alignas(16) real buffer_probe[2];

}  // namespace

// ------------------------------------------------------------------ dft-dit

namespace {

struct dit_plan final : ct_plan {
  explicit dit_plan(dft_twiddle_codelet c) : k(c) {}

  void apply(real *ri, real *ii, real *ro, real *io) override {
    cld->apply(ri, ii, ro, io);
    const dft_twiddle_codelet k = this->k;
    const real *W = td->W;
    const int *t = tab1.get();
    const std::ptrdiff_t ovs = this->ovs;
    // The kernel walks all m columns itself, os apart, and each vector element starts again at the
    // head of W because the factors depend only on row and column.
    for (int v = 0, n = vl; v < n; ++v) k(ro + v * ovs, io + v * ovs, W, t, m, os);
  }

  const dft_twiddle_codelet k;
};

// The traits test receives the array pointers as well as the strides, so it is asked about the
// first vector element and the one ovs further on.
bool dit_applicable_basic(const dft_ct_solver *s, const problem *p_, const planner *plnr) {
  if (!dft_ct_applicable(s, p_)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  const tensor_dim &d = p->sz->dims[0];
  const int m = d.n / s->desc->radix;
  int vl, ivs, ovs;
  tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
  // The second vector element is only looked at, never reached: the
  // arrays may be placeholders.
  return twiddle_ok(s, p->ro, p->io, m * d.os, 0, m, d.os, plnr) &&
         twiddle_ok(s, ptr_add_reals(p->ro, ovs), ptr_add_reals(p->io, ovs), m * d.os, 0, m, d.os,
                    plnr);
}

}  // namespace

bool dft_dit_solver::applicable(const problem *p_, const planner *plnr) const {
  if (!dit_applicable_basic(this, p_, plnr)) return 0;
  const dft_problem *p = static_cast<const dft_problem *>(p_);
  if ((plnr->planner_flags & CT_NO_VECTOR_LOOP) && p->vecsz->rnk > 0) return 0;
  if (plnr->planner_flags & PRUNE_POOR) {
    if (ct_split_is_poor(16, p->sz->dims[0].n, desc->radix)) return 0;
    // Under this flag a planner with several threads leaves the problem to other solvers.
    if ((plnr->planner_flags & PRUNE_UNTHREADED) && plnr->nthr > 1) return 0;
  }
  return 1;
}

plan_handle<ct_plan> dft_dit_solver::plan_create() const {
  return plan_handle<ct_plan>(new dit_plan(codelet));
}

void dft_dit_solver::finish(ct_plan *pln, const planner *) const {
  pln->tab1.reset(stride_table_create(pln->r, pln->m * pln->os));
  dit_counts(pln);
}

// --------------------------------------------------------------- dft-ditbuf

namespace {

constexpr int ditbuf_batch = 4;

// The batch buffer lives on the stack up to this radix (the largest twiddle
// codelet's); plans run concurrently on several threads may share a plan, so
// the buffer cannot live in the plan record.
constexpr int ditbuf_stack_radix = 64;

// Columns j0 .. j0 + nb - 1 of one vector element, each r points of stride
// cs, into or out of the interleaved buffer (column b at 2 b r).
// The buffer never overlaps the arrays.
inline void ditbuf_gather(real *__restrict bb, const real *cr, const real *ci, int r,
                          std::ptrdiff_t cs) {
  // Point q goes to reals 2q and 2q + 1, so a column fills 2r neighbouring reals however large cs
  // is.
  for (int q = 0; q < r; ++q) {
    bb[2 * q] = cr[q * cs];
    bb[2 * q + 1] = ci[q * cs];
  }
}

inline void ditbuf_scatter(const real *__restrict bb, real *cr, real *ci, int r,
                           std::ptrdiff_t cs) {
  for (int q = 0; q < r; ++q) {
    cr[q * cs] = bb[2 * q];
    ci[q * cs] = bb[2 * q + 1];
  }
}

struct ditbuf_plan final : ct_plan {
  explicit ditbuf_plan(dft_twiddle_codelet c) : k(c) {}

  void apply(real *ri, real *ii, real *ro, real *io) override {
    cld->apply(ri, ii, ro, io);
    // Four columns of r complex points need 8r reals, or 512 at radix 64.
    apply_scratch<8 * ditbuf_stack_radix> buf(static_cast<std::size_t>(8) * r);
    columns(ro, io, buf.get());
  }

  // The twiddle pass over every column, a batch at a time through buf.
  void columns(real *ro, real *io, real *buf) const {
    const int r = this->r, m = this->m, vl = this->vl;
    const std::ptrdiff_t os = this->os, cs = this->ios, ovs = this->ovs;
    const dft_twiddle_codelet k = this->k;
    const int *t = tab2.get();
    const real *const W0 = td->W;
    // The distance in reals between buffered columns; the same 2 r is passed to the kernel as its
    // column distance.
    const std::ptrdiff_t bs = 2 * static_cast<std::ptrdiff_t>(r);

    for (int v = 0; v < vl; ++v) {
      real *pr = ro + v * ovs, *pi = io + v * ovs;
      // W restarts for each vector element but runs on from batch to batch. With m = 10, full
      // batches start at columns 0 and 4, and the last 2 columns start at 8.
      const real *W = W0;
      int j0 = 0;
      // Full batches.
      for (; j0 + ditbuf_batch <= m; j0 += ditbuf_batch) {
        real *cr = pr + j0 * os, *ci = pi + j0 * os;
        for (int b = 0; b < ditbuf_batch; ++b)
          ditbuf_gather(buf + b * bs, cr + b * os, ci + b * os, r, cs);
        // The kernel returns the twiddle pointer moved past the columns it handled, and the next
        // batch must start from it. The imaginary parts begin at buf + 1 because the buffer is
        // interleaved.
        W = k(buf, buf + 1, W, t, ditbuf_batch, 2 * r);
        for (int b = 0; b < ditbuf_batch; ++b)
          ditbuf_scatter(buf + b * bs, cr + b * os, ci + b * os, r, cs);
      }
      // The rest of fewer than a batch.
      if (j0 < m) {
        const int nb = m - j0;
        real *cr = pr + j0 * os, *ci = pi + j0 * os;
        for (int b = 0; b < nb; ++b) ditbuf_gather(buf + b * bs, cr + b * os, ci + b * os, r, cs);
        k(buf, buf + 1, W, t, nb, 2 * r);
        for (int b = 0; b < nb; ++b) ditbuf_scatter(buf + b * bs, cr + b * os, ci + b * os, r, cs);
      }
    }
  }

  const dft_twiddle_codelet k;
};

class ditbuf_solver final : public dft_ct_solver {
 public:
  ditbuf_solver(dft_twiddle_codelet k, const dft_twiddle_desc *d)
      : dft_ct_solver("dft-ditbuf", d), codelet(k) {}

 private:
  bool applicable_basic(const problem *p_, const planner *plnr) const {
    if (!dft_ct_applicable(this, p_)) return 0;
    const dft_problem *p = static_cast<const dft_problem *>(p_);
    const int r = desc->radix, m = p->sz->dims[0].n / r;
    const real *b = buffer_probe;
    // The kernel sees only the buffer, so the test uses its strides, not those of the problem: 2
    // between points and 2 r between columns. Both batch lengths must pass; m = 10 asks about 4
    // and then 2, m = 3 only about 3.
    if (m >= ditbuf_batch && !twiddle_ok(this, b, b + 1, 2, 0, ditbuf_batch, 2 * r, plnr)) return 0;
    return twiddle_ok(this, b, b + 1, 2, 0, m % ditbuf_batch, 2 * r, plnr);
  }

  bool applicable(const problem *p_, const planner *plnr) const override {
    if (!applicable_basic(p_, plnr)) return 0;
    const dft_problem *p = static_cast<const dft_problem *>(p_);
    if ((plnr->planner_flags & CT_NO_VECTOR_LOOP) && p->vecsz->rnk > 0) return 0;
    // The size limit is 512 here against 16 in dft-dit, so under PRUNE_POOR the copying variant is
    // kept for larger transforms.
    if ((plnr->planner_flags & PRUNE_POOR) && ct_split_is_poor(512, p->sz->dims[0].n, desc->radix))
      return 0;
    return 1;
  }

  plan_handle<ct_plan> plan_create() const override {
    return plan_handle<ct_plan>(new ditbuf_plan(codelet));
  }

  // As dft-dit, with the second stride table (r, 2) of the buffer and four
  // moves per real counted as other operations.
  void finish(ct_plan *pln, const planner *) const override {
    // columns takes this as the stride between the points of a column when it gathers and
    // scatters.
    pln->ios = pln->m * pln->os;
    pln->tab2.reset(stride_table_create(pln->r, 2));
    dit_counts(pln);
    // Each of the r m vl complex points is two reals, each copied in and copied out, which gives
    // the 4.
    pln->ops.other += 4.0 * pln->r * pln->m * pln->vl;
  }

  const dft_twiddle_codelet codelet;
};

}  // namespace

// ----------------------------------------------------------------- dft-ditf

namespace {

struct ditf_plan final : ct_plan {
  explicit ditf_plan(dft_ditf_codelet c) : k(c) {}

  // The output pointers go unused because applicable demands ri == ro. The codelet must run before
  // the child, which transforms the values it leaves in the array.
  void apply(real *ri, real *ii, real *, real *) override {
    k(ri, ii, td->W, tab1.get(), tab2.get(), m, is);
    cld->apply(ri, ii, ri, ii);
  }

  const dft_ditf_codelet k;
};

class ditf_solver final : public dft_ct_solver {
 public:
  ditf_solver(dft_ditf_codelet k, const dft_twiddle_desc *d)
      : dft_ct_solver("dft-ditf", d), codelet(k) {}

 private:
  bool applicable(const problem *p_, const planner *plnr) const override {
    if (!dft_ct_applicable(this, p_)) return 0;
    const dft_problem *p = static_cast<const dft_problem *>(p_);
    const tensor_dim &d = p->sz->dims[0];
    const int r = desc->radix, m = d.n / r;
    if (p->ri != p->ro || p->vecsz->rnk != 1) return 0;
    const tensor_dim &v = p->vecsz->dims[0];
    // For r = 4, n = 16 and v.is = 1 this demands 4 vectors with d.os = 1, d.is = 4 and v.os = 16.
    // The 64-bit products keep the comparisons exact for large strides.
    if (!(v.n == r && v.is == d.os && d.is == std::int64_t{r} * v.is &&
          v.os == std::int64_t{d.n} * v.is))
      return 0;
    // v.os serves as the distance between the codelet's points because it equals m d.is under the
    // layout just checked: 4 * 4 = 16 in that case.
    return twiddle_ok(this, p->ri, p->ii, v.os, v.is, m, d.is, plnr);
  }

  // The m-point transforms of the rows, in place on the output.
  problem_ptr child_problem(const dft_problem *p) const override {
    const tensor_dim &d = p->sz->dims[0];
    const tensor_dim &v = p->vecsz->dims[0];
    const int r = desc->radix, m = d.n / r;
    // With those numbers the child does 4-point transforms of stride 4, looped over 4 vectors 16
    // apart and 4 rows 1 apart. Input and output strides agree in every dimension, so it runs in
    // place.
    return dft_problem_create_consuming(tensor_create_1d(m, d.is, d.is),
                                        tensor_create_2d(v.n, v.os, v.os, r, v.is, v.is), p->ro,
                                        p->io, p->ro, p->io);
  }

  plan_handle<ct_plan> plan_create() const override {
    return plan_handle<ct_plan>(new ditf_plan(codelet));
  }

  // Point and row stride tables of the loop's strides; the codelet's counts
  // for every block plus the child's.
  void finish(ct_plan *pln, const planner *) const override {
    pln->tab1.reset(stride_table_create(pln->r, pln->ovs));
    pln->tab2.reset(stride_table_create(pln->r, pln->ivs));
    // vl is left out of the count because one codelet step already covers all r vectors of the
    // square.
    op_counts_madd(pln->m / traits_vl(pln), &pln->slv->desc->ops, &pln->cld->ops, &pln->ops);
  }

  const dft_ditf_codelet codelet;
};

}  // namespace

// The caller receives a new solver that keeps desc by pointer, without copying it.
solver *dft_dit_solver_create(dft_twiddle_codelet k, const dft_twiddle_desc *desc) {
  return new dft_dit_solver(k, desc);
}

solver *dft_ditbuf_solver_create(dft_twiddle_codelet k, const dft_twiddle_desc *desc) {
  return new ditbuf_solver(k, desc);
}

solver *dft_ditf_solver_create(dft_ditf_codelet k, const dft_twiddle_desc *desc) {
  return new ditf_solver(k, desc);
}

}  // namespace VREK_NS
