/*
 * Splits a real transform of size n = r m into r transforms of size m and a pass over the columns,
 * for both directions, each either directly on the array or through a small buffer. make_plan asks
 * the variant whether it applies, plans the three children it describes, fills the shared record
 * and leaves stride tables and operation counts to finish. Forward plans run the main child first
 * and then rework the output's columns in place; backward plans rework the input's columns first.
 * A plan must be awake before apply, since W is null otherwise. Apply writes nothing into the
 * plan, so its scratch memory is local.
 */
#include "rdft/hc2hc.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "kernel/scratch.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "rdft/codelet.h"

namespace VREK_NS {

namespace {

// Whether every multiple of the stride up to (n - 1) s is an int: the step
// makes strides and stride-table entries of such multiples.
bool reach_fits(int n, int s) {
  // Widened before the multiplication, which could overflow as int. With n = 65536 a stride of
  // 32768 gives 2147450880 and passes, while 32769 gives 2147516415 and fails. Negative strides
  // are held to the same magnitude.
  const std::int64_t reach = std::int64_t(n - 1) * s;
  return reach <= std::numeric_limits<int>::max() &&
         reach >= -std::int64_t(std::numeric_limits<int>::max());
}

// The divisor hc2hc_counts applies to the number of column pairs, as the descriptor's operation
// counts cover this many pairs at once.
int traits_vl(const rdft_hc2hc_solver *s) { return s->desc->traits->vl; }

// Here ios is the distance between the points of a column and dist the distance between
// neighbouring pairs. The count m follows the codelet's convention: m stands for (m - 1) / 2
// pairs, so 2 q + 1 asks for exactly q.
bool twiddle_ok(const rdft_hc2hc_solver *s, const real *A, const real *B, int ios, int vs, int m,
                int dist) {
  const rdft_twiddle_desc *d = s->desc;
  return d->traits->test(d, A, B, ios, vs, m, dist, nullptr);
}

// The planner-flag rules shared by rdft-dit and rdft-dif.
bool unbuffered_flags_ok(const rdft_hc2hc_solver *s, const rdft_problem *p, const planner *plnr) {
  // Rank 1 counts as a loop even if its length is 1; only a rank-0 vecsz passes under this flag.
  if ((plnr->planner_flags & CT_NO_VECTOR_LOOP) && p->vecsz->rnk > 0) return 0;
  if (plnr->planner_flags & PRUNE_POOR) {
    if (ct_split_is_poor(16, p->sz->dims[0].n, s->desc->radix)) return 0;
    // Nested under PRUNE_POOR, so PRUNE_UNTHREADED alone rejects nothing here. The buffered solver
    // has no such rule.
    if ((plnr->planner_flags & PRUNE_UNTHREADED) && plnr->nthr > 1) return 0;
  }
  return 1;
}

// The codelet test on the column pairs of the halfcomplex array at X
// (stride s, the first vector and the second) of an applicable problem.
bool columns_ok(const rdft_hc2hc_solver *s, const rdft_problem *p, real *X, int stride, int vs) {
  // Must see the same pointers, strides and m that apply hands to the codelet. For n = 32, r = 4,
  // stride 1, m is 8: the first pair has its points at 1, 9, 17, 25 going up from A and at 31, 23,
  // 15, 7 going down from B.
  const int n = p->sz->dims[0].n, m = n / s->desc->radix;
  const std::ptrdiff_t last = std::ptrdiff_t(n - 1) * stride;
  real *X2 = ptr_add_reals(X, vs);
  return twiddle_ok(s, ptr_add_reals(X, stride), ptr_add_reals(X, last), m * stride, 0, m,
                    stride) &&
         twiddle_ok(s, ptr_add_reals(X2, stride), ptr_add_reals(X2, last), m * stride, 0, m,
                    stride);
}

}  // namespace

// ------------------------------------------------------------ the framework

void hc2hc_plan::do_awake(int flag) {
  plan_awake(cld.get(), flag);
  plan_awake(cld0.get(), flag);
  plan_awake(cldm.get(), flag);
  if (flag) {
    // Columns 0 to (m - 1) / 2 are stored, which is (m + 1) / 2 of them: four for m = 7 and for m
    // = 8. The middle column of an even m needs none, because its shifted transform kind accounts
    // for them.
    const twiddle_program prog = slv->desc->program;
    twiddle_acquire(&td, prog, n, r, (m + 1) / 2);
    W = td->W + twiddle_length(r, prog);  // column 0 has no twiddles to apply
  } else {
    twiddle_release(&td);
    W = nullptr;
  }
}

void hc2hc_plan::print(printer *p) const {
  const rdft_twiddle_desc *d = slv->desc;
  p->print("(%s-%d/%d%v \"%s\"%(%p%)%(%p%)%(%p%))", slv->name, r, twiddle_length(r, d->program), vl,
           d->name, cld0.get(), cldm.get(), cld.get());
}

bool rdft_hc2hc_applicable(const rdft_hc2hc_solver *s, const problem *p_) {
  if (!problem_is_rdft(p_)) return 0;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  // A loop of rank 0 or 1 is what tensor_to_rank1 can reduce to the single vl, ivs, ovs of the
  // plan record; deeper loops are refused here.
  if (p->sz->rnk != 1 || !(p->vecsz->rnk == 0 || p->vecsz->rnk == 1)) return 0;
  if (p->kind[0] != s->desc->traits->kind) return 0;
  const tensor_dim &d = p->sz->dims[0];
  const int r = s->desc->radix;
  // Requiring r < n together with divisibility leaves m >= 2, so the main child is never a
  // transform of size 1.
  if (d.n % r != 0 || r >= d.n) return 0;
  // This also covers the later int products m * is and m * os, since m <= n - 1. The loop strides
  // are not checked, and apply multiplies those as ptrdiff_t.
  return reach_fits(d.n, d.is) && reach_fits(d.n, d.os);
}

// Children are planned one by one and the first failure ends the attempt; the handles already held
// then release their plans.
plan_ptr rdft_hc2hc_solver::make_plan(const problem *p_, planner *plnr) const {
  if (!applicable(p_, plnr)) return nullptr;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  const tensor_dim &d = p->sz->dims[0];

  problem_ptr pmain, pfirst, pmiddle;
  child_problems(p, &pmain, &pfirst, &pmiddle);
  plan_ptr cld = planner_make_plan_consuming(plnr, std::move(pmain));
  if (!cld) return nullptr;
  plan_ptr cld0 = planner_make_plan_consuming(plnr, std::move(pfirst));
  if (!cld0) return nullptr;
  plan_ptr cldm = planner_make_plan_consuming(plnr, std::move(pmiddle));
  if (!cldm) return nullptr;

  // The variant chooses the concrete record, and with it the apply that will run; everything set
  // from here to finish is common to the variants.
  plan_handle<hc2hc_plan> pln = plan_create();
  pln->slv = this;
  pln->k = codelet;
  pln->cld = plan_cast<rdft_plan>(std::move(cld));
  pln->cld0 = plan_cast<rdft_plan>(std::move(cld0));
  pln->cldm = plan_cast<rdft_plan>(std::move(cldm));
  pln->n = d.n;
  pln->r = desc->radix;
  pln->m = d.n / desc->radix;
  pln->is = d.is;
  pln->os = d.os;
  tensor_to_rank1(p->vecsz, &pln->vl, &pln->ivs, &pln->ovs);
  // Has to come last: finish reads r, m, the strides, vl, slv and the children's operation counts.
  finish(pln.get(), plnr);
  return pln;
}

// For n = 32, r = 4 and unit strides the main child is four transforms of size 8, number j reading
// I[j], I[j + 4], ... and writing O[8 j] to O[8 j + 7]. The first column is then O[0], O[8],
// O[16], O[24] and the middle one O[4], O[12], O[20], O[28].
void hc2hc_dit_child_problems(const rdft_hc2hc_solver *s, const rdft_problem *p, problem_ptr *main,
                              problem_ptr *first, problem_ptr *middle) {
  const tensor_dim &d = p->sz->dims[0];
  const int r = s->desc->radix, m = d.n / r;
  const tensor_ptr radix(tensor_create_1d(r, d.is, m * d.os));
  *main = rdft_problem_create_consuming(tensor_create_1d(m, r * d.is, d.os),
                                        tensor_append(radix.get(), p->vecsz), p->I, p->O, p->kind);
  const tensor_ptr column(tensor_create_1d(r, m * d.os, m * d.os)), none(tensor_create_0d());
  *first = rdft_problem_create_1(column.get(), none.get(), p->O, p->O, R2HC);
  // For odd m the division rounds down and no middle column exists. The rank-0 problem planned
  // instead lets apply call cldm without testing the parity of m.
  real *mid = ptr_add_reals(p->O, std::ptrdiff_t(m / 2) * d.os);
  *middle =
      rdft_problem_create_1(m % 2 == 0 ? column.get() : none.get(), none.get(), mid, mid, R2HC01);
}

// For n = 32, r = 4 and unit strides the columns are I[0], I[8], I[16], I[24] and I[4], I[12],
// I[20], I[28], and main transform j then reads I[8 j] to I[8 j + 7] and writes O[j], O[j + 4],
// and so on.
void hc2hc_dif_child_problems(const rdft_hc2hc_solver *s, const rdft_problem *p, problem_ptr *main,
                              problem_ptr *first, problem_ptr *middle) {
  const tensor_dim &d = p->sz->dims[0];
  const int r = s->desc->radix, m = d.n / r;
  const tensor_ptr radix(tensor_create_1d(r, m * d.is, d.os));
  *main = rdft_problem_create_consuming(tensor_create_1d(m, d.is, r * d.os),
                                        tensor_append(radix.get(), p->vecsz), p->I, p->O, p->kind);
  const tensor_ptr column(tensor_create_1d(r, m * d.is, m * d.is)), none(tensor_create_0d());
  *first = rdft_problem_create_1(column.get(), none.get(), p->I, p->I, HC2R);
  real *mid = ptr_add_reals(p->I, std::ptrdiff_t(m / 2) * d.is);
  *middle =
      rdft_problem_create_1(m % 2 == 0 ? column.get() : none.get(), none.get(), mid, mid, HC2R10);
}

// The column children are scaled by vl because apply calls them once per vector, whereas the main
// child's problem already contains the vector loop.
void hc2hc_counts(hc2hc_plan *pln) {
  op_counts *o = &pln->ops;
  op_counts_zero(o);
  op_counts_madd_to(pln->vl, &pln->cld0->ops, o);
  op_counts_madd_to(pln->vl, &pln->cldm->ops, o);
  op_counts_add_to(&pln->cld->ops, o);
  // Multiplying before dividing keeps the rounding to one step: m = 8, vl = 10 and a codelet
  // vector length of 2 give 3 * 10 / 2 = 15, while dividing first would give 10.
  op_counts_madd_to(((pln->m - 1) / 2) * pln->vl / traits_vl(pln->slv), &pln->slv->desc->ops, o);
}

// --------------------------------------------------------- rdft-dit, -dif

namespace {

// The codelet's pairs, the first column and the middle column touch disjoint elements of a vector.
// What matters is that the main child has filled the whole output before any of them runs.
struct dit_plan final : hc2hc_plan {
  void apply(real *I, real *O) override {
    cld->apply(I, O);
    // These locals are ptrdiff_t copies that hide the int members, so offsets such as v * ovs are
    // computed in the wide type. The codelet call goes back to this->os for the int.
    const std::ptrdiff_t os = this->os, ovs = this->ovs, last = std::ptrdiff_t(n - 1) * os,
                         mid = std::ptrdiff_t(m / 2) * os;
    for (int v = 0; v < vl; ++v) {
      real *P = O + v * ovs;
      cld0->apply(P, P);
      k(P + os, P + last, W, tab.get(), m, this->os);
      cldm->apply(P + mid, P + mid);
    }
  }
};

// Every vector's columns must be finished before the main child starts, because that child runs
// the whole vector loop itself and reads what they leave in I.
struct dif_plan final : hc2hc_plan {
  void apply(real *I, real *O) override {
    const std::ptrdiff_t is = this->is, ivs = this->ivs, last = std::ptrdiff_t(n - 1) * is,
                         mid = std::ptrdiff_t(m / 2) * is;
    for (int v = 0; v < vl; ++v) {
      real *P = I + v * ivs;
      cld0->apply(P, P);
      k(P + is, P + last, W, tab.get(), m, this->is);
      cldm->apply(P + mid, P + mid);
    }
    cld->apply(I, O);
  }
};

}  // namespace

bool rdft_dit_solver::applicable(const problem *p_, const planner *plnr) const {
  // Goes first: the code below casts to rdft_problem, reads dims[0] and forms m * stride as an
  // int, all of which rely on this check.
  if (!rdft_hc2hc_applicable(this, p_)) return 0;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  int vl, ivs, ovs;
  tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
  if (!columns_ok(this, p, p->O, p->sz->dims[0].os, ovs)) return 0;
  return unbuffered_flags_ok(this, p, plnr);
}

void rdft_dit_solver::child_problems(const rdft_problem *p, problem_ptr *main, problem_ptr *first,
                                     problem_ptr *middle) const {
  hc2hc_dit_child_problems(this, p, main, first, middle);
}

plan_handle<hc2hc_plan> rdft_dit_solver::plan_create() const {
  return plan_handle<hc2hc_plan>(new dit_plan);
}

void rdft_dit_solver::finish(hc2hc_plan *pln, const planner *) const {
  // The distance between the points of a column is m os, as the r blocks of size m lie one after
  // another in the output.
  pln->tab.reset(stride_table_create(pln->r, pln->m * pln->os));
  hc2hc_counts(pln);
}

bool rdft_dif_solver::applicable(const problem *p_, const planner *plnr) const {
  if (!rdft_hc2hc_applicable(this, p_)) return 0;
  const rdft_problem *p = static_cast<const rdft_problem *>(p_);
  // The input is overwritten.
  if (p->I != p->O && !(plnr->problem_flags & DESTROY_INPUT)) return 0;
  int vl, ivs, ovs;
  tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
  if (!columns_ok(this, p, p->I, p->sz->dims[0].is, ivs)) return 0;
  return unbuffered_flags_ok(this, p, plnr);
}

void rdft_dif_solver::child_problems(const rdft_problem *p, problem_ptr *main, problem_ptr *first,
                                     problem_ptr *middle) const {
  hc2hc_dif_child_problems(this, p, main, first, middle);
}

plan_handle<hc2hc_plan> rdft_dif_solver::plan_create() const {
  return plan_handle<hc2hc_plan>(new dif_plan);
}

void rdft_dif_solver::finish(hc2hc_plan *pln, const planner *) const {
  // Built from is, not os: the columns lie in the input.
  pln->tab.reset(stride_table_create(pln->r, pln->m * pln->is));
  hc2hc_counts(pln);
}

// ------------------------------------------------- rdft-ditbuf, -difbuf

namespace {

// The scratch sizes, the codelet tests and the loop in pairs all derive from this value, so they
// change together.
constexpr int buf_batch = 4;  // column pairs per codelet call

// The buffer lives on the stack up to this radix (the largest twiddle
// codelet's); one plan may run on several threads at once, so the buffer
// cannot live in the plan record.
constexpr int buf_stack_radix = 64;

// The probe address of a buffer that does not exist yet: 16-byte aligned,
// never written or read.
alignas(16) real buffer_probe[2];

// The column pairs of one vector, a batch at a time through buf: the
// halfcomplex array at P of stride s.  Pair u of a batch of q pairs has
// point j's real part at A[j S + u s] and its imaginary part at
// B[-j S - u s]; they go to buf[u r + j] and buf[2 q r - 1 - u r - j], where
// the codelet finds them with A = buf, B = buf + 2 q r - 1, point stride 1
// and pair distance r.
struct buffered_plan : hc2hc_plan {
  void pairs(real *P, std::ptrdiff_t s, real *buf) const {
    // For m = 12 there are 5 pairs, run as a batch of 4 and a batch of 1. For m = 2 there are
    // none, the loop does not run and the codelet is never called.
    const int r = this->r, npairs = (m - 1) / 2;
    const std::ptrdiff_t S = pair_stride, last = std::ptrdiff_t(n - 1) * s;
    const int *t = buftab.get();
    const real *w = W;
    for (int done = 0; done < npairs; done += buf_batch) {
      const int q = imin(npairs - done, buf_batch);
      // Reals fill the buffer upwards from 0 and imaginary parts downwards from top, meeting
      // without overlap. With r = 4 and q = 3, top is 23 and pair 1 takes 4 to 7 and 19 to 16; the
      // halves are 0 to 11 and 12 to 23.
      const std::ptrdiff_t top = 2 * std::ptrdiff_t(q) * r - 1;
      // Both ends move inwards by the pairs already done, A upwards and B downwards.
      real *A = P + s + done * s, *B = P + last - done * s;
      for (int u = 0; u < q; ++u)
        for (int j = 0; j < r; ++j) {
          buf[u * r + j] = A[j * S + u * s];
          buf[top - u * r - j] = B[-j * S - u * s];
        }
      // The returned pointer is where the next batch's twiddles begin, so batches must run in
      // ascending order and w has to be carried over.
      w = k(buf, buf + top, w, t, 2 * q + 1, r);
      for (int u = 0; u < q; ++u)
        for (int j = 0; j < r; ++j) {
          A[j * S + u * s] = buf[u * r + j];
          B[-j * S - u * s] = buf[top - u * r - j];
        }
    }
  }
};

struct ditbuf_plan final : buffered_plan {
  void apply(real *I, real *O) override {
    cld->apply(I, O);
    // Taken only after the main child has returned, so it is not held during that child's
    // recursion. It has room for a full batch of 2 * 4 * r reals, and a shorter last batch uses
    // only the front.
    apply_scratch<2 * buf_batch * buf_stack_radix> buf(std::size_t(2 * buf_batch) * r);
    const std::ptrdiff_t os = this->os, ovs = this->ovs, mid = std::ptrdiff_t(m / 2) * os;
    for (int v = 0; v < vl; ++v) {
      real *P = O + v * ovs;
      cld0->apply(P, P);
      pairs(P, os, buf.get());
      cldm->apply(P + mid, P + mid);
    }
  }
};

struct difbuf_plan final : buffered_plan {
  void apply(real *I, real *O) override {
    {
      // The inner scope ends the buffer's life before the main child runs.
      apply_scratch<2 * buf_batch * buf_stack_radix> buf(std::size_t(2 * buf_batch) * r);
      const std::ptrdiff_t is = this->is, ivs = this->ivs, mid = std::ptrdiff_t(m / 2) * is;
      for (int v = 0; v < vl; ++v) {
        real *P = I + v * ivs;
        cld0->apply(P, P);
        pairs(P, is, buf.get());
        cldm->apply(P + mid, P + mid);
      }
    }
    cld->apply(I, O);
  }
};

// rdft-ditbuf (forward) and rdft-difbuf (backward).
class buf_solver final : public rdft_hc2hc_solver {
 public:
  buf_solver(const char *nam, rdft_twiddle_codelet k, const rdft_twiddle_desc *d)
      : rdft_hc2hc_solver(nam, k, d) {}

 private:
  // Depends on the forward kinds being numbered below HC2R in the enum. The children, the plan
  // record and the pair stride are all chosen by this one test, which keeps them consistent with
  // each other.
  bool forward() const { return desc->traits->kind < HC2R; }

  bool applicable_basic(const problem *p_, const planner *plnr) const {
    if (!rdft_hc2hc_applicable(this, p_)) return 0;
    const rdft_problem *p = static_cast<const rdft_problem *>(p_);
    // The backward step overwrites its input.
    if (p->kind[0] != R2HC && p->I != p->O && !(plnr->problem_flags & DESTROY_INPUT)) return 0;
    const int r = desc->radix, m = p->sz->dims[0].n / r;
    if (m < 4) return 1;
    // The size of the last, shorter batch: m = 16 has 7 pairs, so a batch of 4 is followed by one
    // of 3. Both sizes are tested, since the codelet is called with either count.
    const int q = ((m - 1) / 2) % buf_batch;
    real *b = buffer_probe;
    const int full = 2 * buf_batch * r - 1;
    // The problem's own strides do not enter: the codelet only sees the buffer, with point stride
    // 1 and pair distance r.
    return twiddle_ok(this, b, ptr_add_reals(b, full), 1, 0, 2 * buf_batch + 1, r) &&
           twiddle_ok(this, b, ptr_add_reals(b, 2 * q * r - 1), 1, 0, 2 * q + 1, r);
  }

  bool applicable(const problem *p_, const planner *plnr) const override {
    if (!applicable_basic(p_, plnr)) return 0;
    const rdft_problem *p = static_cast<const rdft_problem *>(p_);
    if ((plnr->planner_flags & CT_NO_VECTOR_LOOP) && p->vecsz->rnk > 0) return 0;
    if ((plnr->planner_flags & PRUNE_POOR) && ct_split_is_poor(512, p->sz->dims[0].n, desc->radix))
      return 0;
    return 1;
  }

  void child_problems(const rdft_problem *p, problem_ptr *main, problem_ptr *first,
                      problem_ptr *middle) const override {
    if (forward())
      hc2hc_dit_child_problems(this, p, main, first, middle);
    else
      hc2hc_dif_child_problems(this, p, main, first, middle);
  }

  plan_handle<hc2hc_plan> plan_create() const override {
    if (forward()) return plan_handle<hc2hc_plan>(new ditbuf_plan);
    return plan_handle<hc2hc_plan>(new difbuf_plan);
  }

  // The buffer's point table (r, 1) and the pair stride; the counts of the
  // unbuffered step and four moves per real of every pair as other
  // operations.
  void finish(hc2hc_plan *pln, const planner *) const override {
    // pairs steps between the points of a column in the user's array with this, while the codelet
    // steps through the buffer with buftab; tab stays unset in buffered plans.
    pln->pair_stride = pln->m * (forward() ? pln->os : pln->is);
    pln->buftab.reset(stride_table_create(pln->r, 1));
    hc2hc_counts(pln);
    // A pair holds 2 r reals and each is copied twice, into the buffer and back, hence 4 r per
    // pair. The 64-bit factor comes early so that the whole product is formed in that width.
    pln->ops.other += double(4 * std::int64_t(pln->r) * ((pln->m - 1) / 2) * pln->vl);
  }
};

}  // namespace

solver *rdft_dit_solver_create(rdft_twiddle_codelet k, const rdft_twiddle_desc *desc) {
  return new rdft_dit_solver(k, desc);
}

solver *rdft_ditbuf_solver_create(rdft_twiddle_codelet k, const rdft_twiddle_desc *desc) {
  // The same class serves both buffered variants. The name is just a label; the direction follows
  // from the kind in the descriptor.
  return new buf_solver("rdft-ditbuf", k, desc);
}

solver *rdft_dif_solver_create(rdft_twiddle_codelet k, const rdft_twiddle_desc *desc) {
  return new rdft_dif_solver(k, desc);
}

solver *rdft_difbuf_solver_create(rdft_twiddle_codelet k, const rdft_twiddle_desc *desc) {
  return new buf_solver("rdft-difbuf", k, desc);
}

}  // namespace VREK_NS
