/*
 * Checks tensor sizes, strides, copies, ordering, canonical forms and text, and then the pointer
 * helpers for alignment marks and complex arrays. Most tests build a tensor from a list of (n, is,
 * os) triples, call one function, and turn the result back into a list or a string to compare.
 * Such a list cannot express the infinite rank, so those tensors are created directly and their
 * rank is compared by itself. Rejected input is tested with death tests, which run the failing
 * call in a child process and leave this one's tensors intact. The expected marks and alignments
 * depend on the build macros.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "check/kernel/tensor_check.h"
#include "kernel/kernel.h"
#include "kernel/print.h"
#include "kernel/tensor.h"

using namespace VREK_NS;
using namespace tensor_check;

namespace {

std::string text(const tensor *t) {
  std::string out;
  printer *p = printer_create_string(&out);
  tensor_print(t, p);
  printer_destroy(p);
  return out;
}

std::string text(const dims &d) {
  tensor_ptr t = make(d);
  // The pointer selects the tensor overload above, so this is not a recursion.
  std::string s = text(t.get());
  return s;
}

}  // namespace

TEST(Tensor, RankZeroAndInfiniteRankHaveRoomForOneDimension) {
  tensor_ptr z = tensor_create_0d();
  tensor_ptr m = tensor_create(RNK_MINFTY);
  // Written under the sanitizers: the one dimension must be there.
  z->dims[0] = {1, 2, 3};
  m->dims[0] = {1, 2, 3};
  // The size is a product over the dimensions: 1 when there are none, while the infinite rank
  // counts as no elements at all.
  EXPECT_EQ(tensor_size(z.get()), 1);
  EXPECT_EQ(tensor_size(m.get()), 0);
  EXPECT_TRUE(FINITE_RNK(z->rnk));
  EXPECT_FALSE(FINITE_RNK(m->rnk));
  EXPECT_EQ(text(z.get()), "()");
  EXPECT_EQ(text(m.get()), "rank-minfty");
}

TEST(Tensor, Queries) {
  struct query_case {
    const char *name;
    dims d;
    int size, max_index, min_is, min_os, inplace;
  };
  // The largest index sums (n - 1) times the larger absolute stride: 7 * 3 = 21 for rank1, and 3 *
  // 8 + 2 * 1 = 26 for the negative strides. A zero length is not special there: -1 * 5 + 6 * 1 =
  // 1. The smallest strides are absolute values too, and 0 at rank 0.
  const std::vector<query_case> cases = {
      {"rank0", {}, 1, 0, 0, 0, 1},
      {"rank1", {{8, 2, -3}}, 8, 21, 2, 3, 0},
      {"negative_strides", {{4, -8, -8}, {3, 1, 1}}, 12, 26, 1, 1, 1},
      {"zero_length", {{0, 5, 5}, {7, 1, 1}}, 0, 1, 1, 1, 1},
      {"zero_strides", {{5, 0, 0}}, 5, 0, 0, 0, 1},
  };
  for (const query_case &c : cases) {
    tensor_ptr t = make(c.d);
    EXPECT_EQ(tensor_size(t.get()), c.size) << c.name;
    EXPECT_EQ(tensor_max_index(t.get()), c.max_index) << c.name;
    EXPECT_EQ(tensor_min_istride(t.get()), c.min_is) << c.name;
    EXPECT_EQ(tensor_min_ostride(t.get()), c.min_os) << c.name;
    EXPECT_EQ(tensor_min_stride(t.get()), std::min(c.min_is, c.min_os)) << c.name;
    EXPECT_EQ(tensor_inplace_strides(t.get()), c.inplace) << c.name;
  }

  // One tensor with unequal strides is enough to fail the pair, in either position.
  tensor_ptr a = make({{4, 2, 2}}), b = make({{4, 2, 3}});
  EXPECT_EQ(tensor_inplace_strides2(a.get(), a.get()), 1);
  EXPECT_EQ(tensor_inplace_strides2(a.get(), b.get()), 0);
  EXPECT_EQ(tensor_inplace_strides2(b.get(), a.get()), 0);
}

TEST(Tensor, ToRank1) {
  tensor_ptr r0 = make({}), r1 = make({{8, 2, 3}}), r2 = make({{4, 1, 1}, {2, 4, 4}});
  tensor_ptr m = tensor_create(RNK_MINFTY);
  int n, is, os;
  EXPECT_EQ(tensor_to_rank1(r1.get(), &n, &is, &os), 1);
  EXPECT_EQ(std::vector<int>({n, is, os}), std::vector<int>({8, 2, 3}));
  // Any rank other than 1 in this list gives the triple 1, 0, 0 and still returns 1, so the return
  // value does not reveal a rank 2 tensor. Presetting 99 proves that all three outputs are
  // written.
  for (const tensor *t : {r0.get(), r2.get(), m.get()}) {
    n = is = os = 99;
    EXPECT_EQ(tensor_to_rank1(t, &n, &is, &os), 1);
    EXPECT_EQ(std::vector<int>({n, is, os}), std::vector<int>({1, 0, 0})) << t->rnk;
  }
}

TEST(Tensor, SizesThatOverflowIntAreAnErrorNotAnEmptyLoop) {
  // 65536 * 65536 wraps to 0 in 32 bits.
  tensor_ptr t = make({{65536, 1, 1}, {65536, 70000, 70000}});
  EXPECT_DEATH(tensor_size(t.get()), "assertion failed");
  // No merge applies here, as 65536 * 1 is not 70000. The rank must stay finite too: a wrapped
  // product of 0 would pass for an empty loop.
  tensor_ptr c = tensor_compress_merged(t.get());
  EXPECT_TRUE(FINITE_RNK(c->rnk));
  EXPECT_EQ(c->rnk, 2);

  // Zero strides nest for any length; the merge must not wrap either.
  tensor_ptr z = make({{65536, 0, 0}, {65536, 0, 0}});
  // The strides nest, since 0 = 65536 * 0, but the merged length 2^32 does not fit an int, so the
  // pair stays as it is.
  tensor_ptr zc = tensor_compress_merged(z.get());
  EXPECT_EQ(zc->rnk, 2);
  EXPECT_EQ(zc->dims[0].n, 65536);

  // 65535 * 40000 = 2621400000 is already beyond the largest int, 2147483647, although the size
  // itself, 131072, fits.
  tensor_ptr far = make({{65536, 40000, 1}, {2, 1, 1}});
  EXPECT_DEATH(tensor_max_index(far.get()), "assertion failed");
}

TEST(Tensor, CopiesAndCombinations) {
  tensor_ptr t = make({{2, 10, 20}, {3, 30, 40}, {4, 50, 60}});
  tensor_ptr m = tensor_create(RNK_MINFTY);
  tensor_ptr z = make({});

  tensor_ptr c = tensor_copy(t.get());
  EXPECT_EQ(tensor_equal(c.get(), t.get()), 1);
  // A flag of 1 copies the output strides over the input strides, and 0 does the reverse.
  tensor_ptr keep_os = tensor_copy_same_strides(t.get(), 1);
  EXPECT_EQ(dims_of(keep_os.get()), dims({{2, 20, 20}, {3, 40, 40}, {4, 60, 60}}));
  tensor_ptr keep_is = tensor_copy_same_strides(t.get(), 0);
  EXPECT_EQ(dims_of(keep_is.get()), dims({{2, 10, 10}, {3, 30, 30}, {4, 50, 50}}));
  tensor_ptr mc = tensor_copy_same_strides(m.get(), 1);
  EXPECT_EQ(mc->rnk, RNK_MINFTY);

  tensor_ptr ex = tensor_copy_except(t.get(), 1);
  EXPECT_EQ(dims_of(ex.get()), dims({{2, 10, 20}, {4, 50, 60}}));
  // The arguments are the first dimension and the number of dimensions to take, not an end index.
  tensor_ptr sub = tensor_copy_sub(t.get(), 1, 2);
  EXPECT_EQ(dims_of(sub.get()), dims({{3, 30, 40}, {4, 50, 60}}));

  tensor_ptr first, rest;
  tensor_split(t.get(), &first, 1, &rest);
  EXPECT_EQ(dims_of(first.get()), dims({{2, 10, 20}}));
  EXPECT_EQ(dims_of(rest.get()), dims({{3, 30, 40}, {4, 50, 60}}));
  tensor_ptr joined = tensor_append(first.get(), rest.get());
  EXPECT_EQ(tensor_equal(joined.get(), t.get()), 1);

  // The infinite rank absorbs whatever it is joined with, on either side, even a tensor of rank 0.
  tensor_ptr a1 = tensor_append(t.get(), m.get()), a2 = tensor_append(m.get(), z.get()),
             a3 = tensor_append(z.get(), z.get());
  EXPECT_EQ(a1->rnk, RNK_MINFTY);
  EXPECT_EQ(a2->rnk, RNK_MINFTY);
  EXPECT_EQ(a3->rnk, 0);

  // With rank 3 the valid indices are 0 to 2, so 3 is out of range; 2 + 2 and a split at 4 both
  // reach past the end.
  EXPECT_DEATH(tensor_copy_except(t.get(), 3), "assertion failed");
  EXPECT_DEATH(tensor_copy_sub(t.get(), 2, 2), "assertion failed");
  EXPECT_DEATH(tensor_split(t.get(), &first, 4, &rest), "assertion failed");
}

TEST(Tensor, DestroyAcceptsNull) {
  tensor_destroy(nullptr);
  tensor_destroy2(nullptr, nullptr);
  tensor_ptr none;
  none.reset();
}

TEST(Tensor, Equality) {
  tensor_ptr a = make({{4, 1, 2}}), b = make({{4, 1, 2}}), c = make({{4, 1, 3}});
  // The extra dimension of length 1 adds no elements, yet the tensors differ: equality compares
  // them as stored, without compressing first.
  tensor_ptr d = make({{4, 1, 2}, {1, 1, 1}});
  tensor_ptr m1 = tensor_create(RNK_MINFTY), m2 = tensor_create(RNK_MINFTY);
  m1->dims[0] = {1, 1, 1};
  m2->dims[0] = {2, 2, 2};  // no meaning at infinite rank
  EXPECT_EQ(tensor_equal(a.get(), b.get()), 1);
  EXPECT_EQ(tensor_equal(a.get(), c.get()), 0);
  EXPECT_EQ(tensor_equal(a.get(), d.get()), 0);
  EXPECT_EQ(tensor_equal(m1.get(), m2.get()), 1);
  EXPECT_EQ(tensor_equal(a.get(), m1.get()), 0);
}

TEST(Tensor, DimensionOrder) {
  // Each row: a sorts strictly before b.
  const std::vector<std::pair<tensor_dim, tensor_dim>> before = {
      {{1, 8, 1}, {1, 1, 8}},              // larger input stride first
      {{3, 1, 5}, {3, 1, 2}},              // then larger output stride
      {{2, 1, 1}, {3, 1, 1}},              // then the shorter
      {{1, INT_MAX, 0}, {1, INT_MIN, 0}},  // no overflow at the extremes
      {{1, 0, INT_MAX}, {1, 0, INT_MIN}},
      {{1, -1, 0}, {1, -2, 0}},
  };
  // Both directions are checked because a sort needs a consistent order. In the INT_MAX and
  // INT_MIN rows a comparison by subtraction would overflow and could give the wrong sign.
  for (const auto &c : before) {
    EXPECT_LT(dim_compare(&c.first, &c.second), 0) << c.first.is << " " << c.second.is;
    EXPECT_GT(dim_compare(&c.second, &c.first), 0);
  }
  tensor_dim x{4, 2, 2};
  EXPECT_EQ(dim_compare(&x, &x), 0);
}

TEST(Tensor, CanonicalForms) {
  struct form_case {
    const char *name;
    dims in;
    dims compressed;
    dims merged;  // empty with merged_minfty for the infinite rank
    bool merged_minfty;
  };
  // Compressing drops lengths of 1 and sorts; merging then joins neighbours when the outer stride
  // equals the inner length times the inner stride, for input and output alike. {4, 8, 8} and {8,
  // 1, 1} become {32, 1, 1}, as 8 = 8 * 1; with an output stride of 16 they stay apart. In the
  // chain broken at the bottom, 64 = 4 * 16 joins the outer two, but 16 is not 8 * 1. A length of
  // 0 turns the merged form into the infinite rank.
  const std::vector<form_case> cases = {
      {"rank0", {}, {}, {}, false},
      {"all_length1", {{1, 5, 5}, {1, 2, 3}}, {}, {}, false},
      {"drops_length1_keeps_length0", {{1, 5, 5}, {0, 2, 3}}, {{0, 2, 3}}, {}, true},
      {"row_major_pair", {{4, 8, 8}, {8, 1, 1}}, {{4, 8, 8}, {8, 1, 1}}, {{32, 1, 1}}, false},
      {"output_does_not_nest",
       {{4, 8, 16}, {8, 1, 1}},
       {{4, 8, 16}, {8, 1, 1}},
       {{4, 8, 16}, {8, 1, 1}},
       false},
      {"sorted_before_merging",
       {{8, 1, 1}, {1, 3, 3}, {4, 8, 8}},
       {{4, 8, 8}, {8, 1, 1}},
       {{32, 1, 1}},
       false},
      {"chain_of_three",
       {{2, 32, 32}, {4, 8, 8}, {8, 1, 1}},
       {{2, 32, 32}, {4, 8, 8}, {8, 1, 1}},
       {{64, 1, 1}},
       false},
      {"chain_broken_at_top",
       {{2, 100, 100}, {4, 8, 8}, {8, 1, 1}},
       {{2, 100, 100}, {4, 8, 8}, {8, 1, 1}},
       {{2, 100, 100}, {32, 1, 1}},
       false},
      {"chain_broken_at_bottom",
       {{2, 64, 64}, {4, 16, 16}, {8, 1, 1}},
       {{2, 64, 64}, {4, 16, 16}, {8, 1, 1}},
       {{8, 16, 16}, {8, 1, 1}},
       false},
      {"negative_strides_sort_by_value",
       {{3, -4, -4}, {4, -1, -1}},
       {{4, -1, -1}, {3, -4, -4}},
       {{4, -1, -1}, {3, -4, -4}},
       false},
      {"equal_strides_by_length",
       {{3, 1, 1}, {2, 1, 1}},
       {{2, 1, 1}, {3, 1, 1}},
       {{2, 1, 1}, {3, 1, 1}},
       false},
  };
  for (const form_case &c : cases) {
    tensor_ptr t = make(c.in);
    tensor_ptr comp = tensor_compress(t.get());
    tensor_ptr merged = tensor_compress_merged(t.get());
    EXPECT_EQ(comp->rnk, static_cast<int>(c.compressed.size())) << c.name;
    EXPECT_EQ(dims_of(comp.get()), c.compressed) << c.name;
    // dims_of returns an empty list for the infinite rank as well as for rank 0, so only the rank
    // can tell these two apart.
    if (c.merged_minfty) {
      EXPECT_EQ(merged->rnk, RNK_MINFTY) << c.name;
    } else {
      EXPECT_EQ(merged->rnk, static_cast<int>(c.merged.size())) << c.name;
      EXPECT_EQ(dims_of(merged.get()), c.merged) << c.name;
    }
  }

  tensor_ptr m = tensor_create(RNK_MINFTY);
  tensor_ptr mm = tensor_compress_merged(m.get());
  EXPECT_EQ(mm->rnk, RNK_MINFTY);
}

TEST(Tensor, Print) {
  EXPECT_EQ(text(dims{}), "()");
  EXPECT_EQ(text(dims{{8, 1, 1}}), "((8 1 1))");
  EXPECT_EQ(text(dims{{8, 1, 1}, {4, -8, 8}}), "((8 1 1) (4 -8 8))");
}

namespace {

// The marks live in the two lowest address bits, which are zero in the unmarked, 16-byte aligned
// blocks used here.
std::uintptr_t marks(const real *p) { return reinterpret_cast<std::uintptr_t>(p) & 3; }

}  // namespace

TEST(Tensor, MisalignmentMarksPerBuild) {
  alignas(16) static real block[8];
  real *p = block;
  // Expected marks for strides -3 .. 8 in this build.
  std::vector<std::uintptr_t> expected;
  for (int s = -3; s <= 8; ++s) {
#if VREK_SIMD && !VREK_SINGLE
    expected.push_back(s % 2 ? 3u : 0u);
#elif VREK_SIMD && VREK_SINGLE
    // An odd stride sets both bits, an even one that is no multiple of 4 sets only the second: 3
    // gives 3, 2 gives 2, 4 gives 0. A negative odd stride leaves a remainder of -1, which still
    // counts as true.
    expected.push_back((s % 2 ? 1u : 0u) | (s % 4 ? 2u : 0u));
#else
    expected.push_back(0u);
#endif
  }
  for (int s = -3; s <= 8; ++s) {
    real *q = misalign_mark(p, s);
    // Adding 3 maps strides -3 to 8 onto indices 0 to 11.
    EXPECT_EQ(marks(q), expected[static_cast<std::size_t>(s + 3)]) << "stride " << s;
    EXPECT_EQ(misalign_unmark(q), p);
  }
  EXPECT_EQ(misalign_mark(p, 0), p);
#if VREK_SIMD && VREK_SINGLE
  EXPECT_EQ(marks(misalign_mark(p, 2)), 2u);
  // Marks already present stay.
  EXPECT_EQ(marks(misalign_mark(misalign_mark(p, 2), 4)), 2u);
#endif

  real *a = reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(p) | 1);
  real *b = reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(p) | 2);
  // Joining keeps the marks of both pointers, 1 | 2 = 3, and the array comparison ignores marks. A
  // pointer one real further on differs in the address itself.
  EXPECT_EQ(marks(misalign_mark_join(a, b)), 3u);
  EXPECT_TRUE(misalign_same_array(a, b));
  EXPECT_FALSE(misalign_same_array(a, p + 1));
}

TEST(Tensor, AddressAlignmentIncludesMarks) {
  alignas(16) static real block[8];
  // Without SIMD the unit is one real, so every whole-element offset below has alignment 0.
  const int unit = VREK_SIMD ? 16 : static_cast<int>(sizeof(real));
  EXPECT_EQ(ADDRESS_ALIGNMENT_UNIT, unit);
  EXPECT_EQ(address_alignment(block), 0);
  EXPECT_EQ(address_alignment(block + 1), static_cast<int>(sizeof(real)) % unit);
  EXPECT_EQ(address_alignment(block + 3), static_cast<int>(3 * sizeof(real)) % unit);
  // The marks are not stripped before the remainder is taken: with SIMD and 8-byte reals, 8 + 3
  // gives 11.
  real *marked = reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(block + 1) | 3);
  EXPECT_EQ(address_alignment(marked), static_cast<int>(sizeof(real) + 3) % unit);
}

TEST(Tensor, ComplexArraySplit) {
  real block[2];
  real *re, *im;
  complex_array_split(-1, block, &re, &im);
  EXPECT_EQ(re, block);
  EXPECT_EQ(im, block + 1);
  // Only -1 selects the stored order; 0 and 2 swap the two pointers just as 1 does.
  for (int sign : {1, 0, 2}) {
    complex_array_split(sign, block, &re, &im);
    EXPECT_EQ(re, block + 1) << sign;
    EXPECT_EQ(im, block) << sign;
  }
}
