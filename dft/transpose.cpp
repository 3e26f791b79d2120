/*
 * Carries out in-place complex transposes with one of three plans that share the sizes, strides
 * and offset held in their base. transpose_plan_create picks the plan type first and then fills
 * these fields from the two dimensions, so a plan is complete only once that function returns. The
 * swap plan works on separate real and imaginary pointers along the problem's strides, while the
 * other two hand the kernel routines one array of reals, with 2 * vl reals to an element.
 */
#include "dft/transpose.h"

#include "kernel/scratch.h"
#include "kernel/print.h"
#include "kernel/transpose.h"

namespace VREK_NS {

namespace {

struct transpose_plan : dft_plan {
  void print(printer *p) const override {
    if (how == transpose_print::values)
      p->print("(dft-transpose-%dx%d)", n, m);
    else
      p->print("(dft-transpose-%dx%d%v)", n, m, vl);
  }

  int n = 0;
  int vl = 1;
  int is = 0, os = 0;  // strides of the first transposed dimension
  int s = 0;           // stride of the tuple dimension
  int m = 0;
  int offset = 0;  // -1 when the imaginary part comes first
  int nd = 0, md = 0, d = 0;
  transpose_print how = transpose_print::values;
};

struct swap_plan final : transpose_plan {
  void apply(real *ri, real *ii, real *, real *) override {
    const std::ptrdiff_t is = this->is, os = this->os, ts = s;
    for (int i = 1; i < n; ++i)
      for (int j = 0; j < i; ++j)
        for (int t = 0; t < vl; ++t) {
          // With j < i each mirrored pair is swapped once and the diagonal stays; letting j run up
          // to n would swap everything back. With is = 2 and os = 6, element (2, 1) exchanges
          // offsets 14 and 10.
          const std::ptrdiff_t a = i * os + j * is + t * ts, b = i * is + j * os + t * ts;
          const real r = ri[a], im = ii[a];
          ri[a] = ri[b];
          ii[a] = ii[b];
          ri[b] = r;
          ii[b] = im;
        }
  }
};

struct gcd_plan final : transpose_plan {
  void apply(real *ri, real *, real *, real *) override {
    const kernel_array<real> buf(
        kernel_new_array<real>(2 * static_cast<std::size_t>(nd) * md * d * vl));
    transpose_gcd(ri + offset, nd, md, d, 2 * vl, buf.get());
  }
};

struct cycles_plan final : transpose_plan {
  void apply(real *ri, real *, real *, real *) override {
    const int move_size = (n + m) / 2;
    // Two elements of vl complex values; on the stack for single values.
    apply_scratch<4> elems(4 * static_cast<std::size_t>(vl));
    const kernel_array<char> move(kernel_new_array<char>(static_cast<std::size_t>(move_size)));
    transpose_cycles(ri + offset, n, m, 2 * vl, move.get(), move_size, elems.get());
  }
};

}  // namespace

plan_ptr transpose_plan_create(const dft_problem *p, const tensor_dim *a, const tensor_dim *b,
                               int vl, int s, transpose_print how) {
  plan_handle<transpose_plan> pln;
  if (transpose_is_simple(a, b, vl, s, p->ri, p->ii))
    pln = plan_create<swap_plan>();
  else if (transpose_is_slow(a, b, 2 * vl))
    pln = plan_create<cycles_plan>();
  else
    pln = plan_create<gcd_plan>();

  transpose_dims(a, b, &pln->n, &pln->m, &pln->d, &pln->nd, &pln->md);
  // Loop dimensions of length 1 are dropped, so no side is shorter than 2;
  // cycle following would not end on one.
  VREK_ASSERT(pln->n >= 2 && pln->m >= 2);
  pln->offset = ptr_diff_reals(misalign_unmark(p->ri), misalign_unmark(p->ii)) == 1 ? -1 : 0;
  pln->vl = vl;
  pln->is = a->is;
  pln->os = a->os;
  pln->s = s;
  pln->how = how;
  op_counts_zero(&pln->ops);
  // Four per complex value moved, two loads and two stores: a 3x3 matrix of single values gives 4
  // * 3 * 2 = 24, which is three swaps of 8. It reads n and m, so it must follow transpose_dims.
  pln->ops.other = 4.0 * vl * pln->n * (pln->m - 1);
  return pln;
}

}  // namespace VREK_NS
