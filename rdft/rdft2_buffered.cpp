// rdft2-buffered: a one-dimensional real-input transform with at most one
// loop, computed a batch of vectors at a time by an rdft child into a
// contiguous skewed buffer of halfcomplex vectors, which are unpacked into
// the split complex arrays (forward); backward, the complex vectors are
// packed into the buffer and an rdft child transforms it into the real
// array.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "kernel/buffered-inl.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"

namespace VREK_NS {

namespace {

const buffered_params rdft2_buffered_params = {8, BUFFERED_MAX_BUFFER, 8, 5, "rdft2-buffered"};

std::int64_t abs64(std::int64_t v) { return v < 0 ? -v : v; }

// The halfcomplex vector b of length n into the complex arrays at stride
// cs: n / 2 + 1 values, the imaginary parts of frequency 0 and (even n)
// n / 2 zero.  The k loop does its first (m - 1) mod 4 turns one by one
// and the rest four at a time, m = (n + 1) / 2.
void unpack(const real *b, real *rio, real *iio, int n, std::ptrdiff_t cs) {
  rio[0] = b[0];
  iio[0] = 0;
  const int m = (n + 1) / 2;
  int k = 1;
  for (const int k1 = 1 + (m - 1) % 4; k < k1; ++k) {
    rio[k * cs] = b[k];
    iio[k * cs] = b[n - k];
  }
  for (; k < m; k += 4) {
    rio[k * cs] = b[k];
    iio[k * cs] = b[n - k];
    rio[(k + 1) * cs] = b[k + 1];
    iio[(k + 1) * cs] = b[n - k - 1];
    rio[(k + 2) * cs] = b[k + 2];
    iio[(k + 2) * cs] = b[n - k - 2];
    rio[(k + 3) * cs] = b[k + 3];
    iio[(k + 3) * cs] = b[n - k - 3];
  }
  if (n % 2 == 0) {
    rio[(n / 2) * cs] = b[n / 2];
    iio[(n / 2) * cs] = 0;
  }
}

// The mirror: the imaginary parts of frequency 0 and (even n) n / 2 are not
// read.
void pack(const real *rio, const real *iio, real *b, int n, std::ptrdiff_t cs) {
  b[0] = rio[0];
  const int m = (n + 1) / 2;
  int k = 1;
  for (const int k1 = 1 + (m - 1) % 4; k < k1; ++k) {
    b[k] = rio[k * cs];
    b[n - k] = iio[k * cs];
  }
  for (; k < m; k += 4) {
    b[k] = rio[k * cs];
    b[n - k] = iio[k * cs];
    b[k + 1] = rio[(k + 1) * cs];
    b[n - k - 1] = iio[(k + 1) * cs];
    b[k + 2] = rio[(k + 2) * cs];
    b[n - k - 2] = iio[(k + 2) * cs];
    b[k + 3] = rio[(k + 3) * cs];
    b[n - k - 3] = iio[(k + 3) * cs];
  }
  if (n % 2 == 0) b[n / 2] = rio[(n / 2) * cs];
}

struct buffered_solver_2;

template <bool Forward>
struct buffered_plan_2 final : rdft2_plan {
  void apply(real *r, real *rio, real *iio) override {
    const kernel_array<real> buffer(
        kernel_new_array<real>(static_cast<std::size_t>(nbuf) * bufdist));
    real *const buf = buffer.get();
    rdft_plan *const batch = cld.get();
    int done = 0;
    if constexpr (Forward) {
      // r advances by a batch, the complex arrays by a vector.
      for (; done + nbuf <= vl; done += nbuf) {
        batch->apply(r, buf);
        for (int j = 0; j < nbuf; ++j) {
          unpack(buf + static_cast<std::ptrdiff_t>(j) * bufdist, rio, iio, n, cs);
          rio = ptr_add_reals(rio, out_step);
          iio = ptr_add_reals(iio, out_step);
        }
        r = ptr_add_reals(r, in_step);
      }
      cldrest->apply(r, buf);
      for (int j = 0; j < vl - done; ++j) {
        unpack(buf + static_cast<std::ptrdiff_t>(j) * bufdist, rio, iio, n, cs);
        rio = ptr_add_reals(rio, out_step);
        iio = ptr_add_reals(iio, out_step);
      }
    } else {
      // The complex arrays advance by a vector, r by a batch.
      for (; done + nbuf <= vl; done += nbuf) {
        for (int j = 0; j < nbuf; ++j) {
          pack(rio, iio, buf + static_cast<std::ptrdiff_t>(j) * bufdist, n, cs);
          rio = ptr_add_reals(rio, in_step);
          iio = ptr_add_reals(iio, in_step);
        }
        batch->apply(buf, r);
        r = ptr_add_reals(r, out_step);
      }
      for (int j = 0; j < vl - done; ++j) {
        pack(rio, iio, buf + static_cast<std::ptrdiff_t>(j) * bufdist, n, cs);
        rio = ptr_add_reals(rio, in_step);
        iio = ptr_add_reals(iio, in_step);
      }
      cldrest->apply(buf, r);
    }
  }

  void print(printer *p) const override;

  plan_handle<rdft_plan> cld;      // one batch
  plan_handle<rdft_plan> cldrest;  // the vectors after the last whole batch
  int n = 0, vl = 0, nbuf = 0, bufdist = 0;
  std::ptrdiff_t cs = 0;  // the complex element stride
  std::ptrdiff_t in_step = 0,
                 out_step = 0;  // a batch on the real side, a vector on the complex side
  const buffered_solver_2 *slv = nullptr;

 protected:
  void do_awake(int flag) override { plan_awake_children2(cld.get(), cldrest.get(), flag); }
};

struct buffered_solver_2 final : buffered_solver {
  using buffered_solver::buffered_solver;

  // The least batch of an in-place problem: unpacking (or transforming
  // into the real array) a batch must not overwrite input of a later
  // vector that is not read yet.  0 when it would not fit an int.
  //
  // When each vector fits in its stride on both sides, vectors that are
  // written step no faster than the vectors read never reach a later
  // vector's input, whatever the batch.  Written vectors that step faster
  // run ahead into the input of the vectors after them, by more with every
  // vector: only one batch of all the vectors reads everything first.
  static int min_nbuf(const rdft2_problem *p, int n, int vl) {
    if (!rdft2_kind_desc::in_place(p) || rdft2_inplace_strides(p, RNK_MINFTY)) return 1;
    int rs, cs, rvs, cvs;
    rdft2_strides(p->kind, &p->sz->dims[0], &rs, &cs);
    rdft2_strides(p->kind, &p->vecsz->dims[0], &rvs, &cvs);
    const std::int64_t parts = ptr_diff_reals(misalign_unmark(p->iio), misalign_unmark(p->rio));
    if (abs64(rvs) >= n * abs64(rs) && abs64(cvs) >= (n / 2 + 1) * abs64(cs) &&
        abs64(cs) >= abs64(parts) && rvs > 0 && cvs > 0) {
      const int written = p->kind == R2HC ? cvs : rvs, read = p->kind == R2HC ? rvs : cvs;
      if (written > read) return vl;
      const std::int64_t lo = std::min(rvs, cvs), hi = std::max(rvs, cvs);
      const std::int64_t k = ((hi - lo) * vl + lo - 1) / lo;
      return k <= INT_MAX ? static_cast<int>(k) : 0;
    }
    return vl;
  }

  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    const rdft2_problem *p = problem_of_kind<rdft2_kind_desc>(p_);
    if (!p || !buffered_applicable_basic<rdft2_kind_desc>(this, p, plnr)) return nullptr;

    const tensor_dim &d = p->sz->dims[0];
    const int n = d.n;
    int vl, ivs, ovs;
    tensor_to_rank1(p->vecsz, &vl, &ivs, &ovs);
    const int least = min_nbuf(p, n, vl);
    if (least == 0) return nullptr;
    const int nbuf = imax(buffered_nbuf(n, vl, this), least);
    if (!buffered_fits_int(n, nbuf, 1, adt)) return nullptr;
    const int bufdist = buffered_bufdist(n, vl, adt);
    const bool forward = p->kind == R2HC;
    const int q = vl / nbuf, rest = vl % nbuf;
    const std::ptrdiff_t batch_r = static_cast<std::ptrdiff_t>(forward ? ivs : ovs) * nbuf;
    real *const r_rest = ptr_add_reals(p->r, batch_r * q);

    // The children are planned on memory of the alignment apply will use.
    kernel_array<real> buffer(kernel_new_array<real>(static_cast<std::size_t>(nbuf) * bufdist));
    real *const buf = buffer.get();
    plan_handle<rdft_plan> cld, cldrest;
    if (forward) {
      cld = plan_cast<rdft_plan>(planner_make_plan_consuming(
          plnr, rdft_problem_create_1_consuming(tensor_create_1d(n, d.is, 1),
                                                tensor_create_1d(nbuf, ivs, bufdist),
                                                misalign_mark_step(p->r, batch_r), buf, R2HC)));
      if (!cld) return nullptr;
      cldrest = plan_cast<rdft_plan>(planner_make_plan_consuming(
          plnr, rdft_problem_create_1_consuming(tensor_create_1d(n, d.is, 1),
                                                tensor_create_1d(rest, ivs, bufdist), r_rest, buf,
                                                R2HC)));
    } else {
      // The children overwrite only the buffer, which is theirs.
      plnr->problem_flags |= DESTROY_INPUT;
      cld = plan_cast<rdft_plan>(planner_make_plan_consuming(
          plnr, rdft_problem_create_1_consuming(tensor_create_1d(n, 1, d.os),
                                                tensor_create_1d(nbuf, bufdist, ovs), buf,
                                                misalign_mark_step(p->r, batch_r), HC2R)));
      if (!cld) return nullptr;
      cldrest = plan_cast<rdft_plan>(planner_make_plan_consuming(
          plnr, rdft_problem_create_1_consuming(tensor_create_1d(n, 1, d.os),
                                                tensor_create_1d(rest, bufdist, ovs), buf, r_rest,
                                                HC2R)));
    }
    if (!cldrest) return nullptr;

    auto fill = [&](auto b) -> plan_ptr {
      op_counts_zero(&b->ops);
      op_counts_madd(q, &cld->ops, &cldrest->ops, &b->ops);
      b->ops.other += (forward ? n + 2.0 : static_cast<double>(n)) * vl;
      b->cld = std::move(cld);
      b->cldrest = std::move(cldrest);
      b->n = n;
      b->vl = vl;
      b->nbuf = nbuf;
      b->bufdist = bufdist;
      b->cs = forward ? d.os : d.is;
      b->in_step = forward ? batch_r : ivs;
      b->out_step = forward ? ovs : batch_r;
      b->slv = this;
      return b;
    };
    if (forward) return fill(plan_create<buffered_plan_2<true>>());
    return fill(plan_create<buffered_plan_2<false>>());
  }
};

template <bool Forward>
void buffered_plan_2<Forward>::print(printer *p) const {
  p->print("(%s-%s-%d%v/%d-%d%(%p%)%(%p%))", slv->adt->name, Forward ? "r2hc" : "hc2r", n, nbuf, vl,
           bufdist % n, static_cast<const plan *>(cld.get()),
           static_cast<const plan *>(cldrest.get()));
}

}  // namespace

void VREK_X(rdft2_buffered_register)(planner *plnr) {
  solver_register(plnr, new buffered_solver_2(&rdft2_buffered_params));
}

}  // namespace VREK_NS
