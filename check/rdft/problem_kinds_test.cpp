/*
 * Checks what happens to DFT, real-DFT and half-complex problems from creation to use: the
 * canonical form their constructors give them, their hash feed, printed text and zeroing, plus
 * some rdft2 stride helpers and how a plan's solve reaches apply. Most tests walk a table: literal
 * dims become tensors, a create call turns them into a problem, release() hands over the raw
 * pointer, and problem_destroy ends the row. Pointers carry marks in their two lowest bits, which
 * creation, solve and zero treat differently. Only the zeroing tests use real memory, through
 * guarded; the others work on made-up addresses, so nothing there may read or write through a
 * problem's pointers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "check/kernel/tensor_check.h"
#include "dft/dft.h"
#include "kernel/kernel.h"
#include "kernel/md5.h"
#include "kernel/planner.h"
#include "kernel/print.h"
#include "kernel/tensor.h"
#include "rdft/rdft.h"

using namespace VREK_NS;
using namespace tensor_check;

namespace {

// Signed, so that products and quotients with it, such as 3 * R, convert without fuss to the int
// values that the feeds and printed texts hold.
constexpr int R = static_cast<int>(sizeof(real));
// address_alignment of an aligned address plus one real.
constexpr int A1 = VREK_SIMD ? R : 0;

// Array addresses for problems that are only hashed and printed: made from
// integers, 16-byte aligned, never dereferenced.
real *addr(std::uintptr_t a) { return reinterpret_cast<real *>(a); }
// Both have their low four bits clear, which leaves the two lowest free for marks such as IN | 3.
// They lie 0x800000 bytes apart, so with 8-byte reals the distance is 1048576 reals and still fits
// an int when printed.
constexpr std::uintptr_t IN = 0x100000, OUT = 0x900000;

// The bytes a problem feeds into its signature, built by hand.
struct stream {
  std::vector<uint8_t> bytes;
  // The terminating zero is part of the feed: s("dft") adds four bytes, not three.
  stream &s(const char *str) {
    bytes.insert(bytes.end(), str, str + std::strlen(str) + 1);
    return *this;
  }
  // Appends four bytes, lowest first, whatever the byte order of the host. Going through uint32_t
  // makes the shifts well defined for negative values: -1 becomes four 0xff bytes.
  stream &i(int v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
    return *this;
  }
  // Rank first, then n, is and os per dimension, so {{8, 2, 2}} takes 16 bytes and {} takes 4.
  // dims cannot express the infinite rank; such a tensor is fed with i(RNK_MINFTY) instead.
  stream &t(const dims &d) {
    i(static_cast<int>(d.size()));
    for (const tensor_dim &x : d) i(x.n).i(x.is).i(x.os);
    return *this;
  }
};

// Compares the hash feed of p with the expected bytes: byte for byte while
// the feed fits in the MD5 block, and always by digest.
void expect_stream(const problem *p, const stream &expected, const char *name) {
  // a receives the feed of the problem, b the hand-built bytes. The raw bytes in a.c have to be
  // looked at before md5_end, which pads and processes the block.
  md5 a, b;
  md5_begin(&a);
  p->hash(&a);
  // On a mismatch ASSERT_EQ leaves only this helper, not the calling test, so the caller still
  // goes on to destroy its problem.
  ASSERT_EQ(a.l, expected.bytes.size()) << name;
  // A full block of 64 bytes is digested and its buffer reused, so the raw comparison, which shows
  // exactly which byte differs, holds only below that. dft_in_place_8 feeds 4 + 7 * 4 + 16 + 4 =
  // 52 bytes.
  if (a.l < 64) {
    EXPECT_EQ(std::vector<uint8_t>(a.c, a.c + a.l), expected.bytes) << name;
  }
  md5_begin(&b);
  md5_putb(&b, expected.bytes.data(), expected.bytes.size());
  md5_end(&a);
  md5_end(&b);
  EXPECT_EQ(std::memcmp(a.s, b.s, sizeof a.s), 0) << name;
}

// Gives the text that p->print writes, starting from the given indentation. The string is declared
// before the printer and returned after the printer's destruction, because the printer writes into
// it through the pointer.
std::string printed(const problem *p, int indent = 0) {
  std::string out;
  printer *prt = printer_create_string(&out);
  prt->indent = indent;
  p->print(prt);
  printer_destroy(prt);
  return out;
}

// These three casts are unchecked: the caller has to know the kind of problem, from the create
// call it used or from the problem_is_ predicates.
const dft_problem *as_dft(const problem *p) { return static_cast<const dft_problem *>(p); }
const rdft_problem *as_rdft(const problem *p) { return static_cast<const rdft_problem *>(p); }
const rdft2_problem *as_rdft2(const problem *p) { return static_cast<const rdft2_problem *>(p); }

// Shows the address with its marks as an integer, so a test can compare both at once.
std::uintptr_t bits(const real *p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

// --------------------------------------------------------------- canonical

TEST(DftProblem, CanonicalForm) {
  // want_vecsz is compared only when vecsz_minfty is false; an infinite rank has no dimensions to
  // list.
  struct dft_case {
    const char *name;
    dims sz, vecsz, want_sz, want_vecsz;
    bool vecsz_minfty;
  };
  // A dimension of length 1 vanishes, and the rest are ordered by falling stride. Only vecsz is
  // merged: 2 steps of 16 inside 3 steps of 32 = 2 * 16 become one loop of 6 steps of 16. A loop
  // of length 0 anywhere turns the whole vecsz into rank minus infinity, whatever its other
  // dimensions are.
  const std::vector<dft_case> cases = {
      {"length1_everywhere", {{1, 2, 2}}, {{1, 8, 8}}, {}, {}, false},
      {"sz_sorted_not_merged", {{8, 2, 2}, {4, 16, 16}}, {}, {{4, 16, 16}, {8, 2, 2}}, {}, false},
      {"vecsz_merged", {{8, 2, 2}}, {{2, 16, 16}, {3, 32, 32}}, {{8, 2, 2}}, {{6, 16, 16}}, false},
      {"empty_loop", {{8, 2, 2}}, {{3, 16, 16}, {0, 1, 1}}, {{8, 2, 2}}, {}, true},
  };
  for (const dft_case &c : cases) {
    tensor_ptr sz = make(c.sz), vecsz = make(c.vecsz);
    // release() gives up the smart pointer's ownership, so problem_destroy at the end of the loop
    // body has to free the problem. sz and vecsz stay owned by this test, as this variant does not
    // consume them.
    problem *p =
        dft_problem_create(sz.get(), vecsz.get(), addr(IN), addr(IN + R), addr(OUT), addr(OUT + R))
            .release();
    // The caller's tensors are untouched.
    EXPECT_EQ(dims_of(sz.get()), c.sz) << c.name;
    // Exactly one of the three predicates may hold, which is what makes the unchecked casts below
    // valid.
    EXPECT_TRUE(problem_is_dft(p) && !problem_is_rdft(p) && !problem_is_rdft2(p));
    EXPECT_EQ(dims_of(as_dft(p)->sz), c.want_sz) << c.name;
    EXPECT_EQ(as_dft(p)->sz->rnk, static_cast<int>(c.want_sz.size())) << c.name;
    if (c.vecsz_minfty)
      EXPECT_EQ(as_dft(p)->vecsz->rnk, RNK_MINFTY) << c.name;
    else
      EXPECT_EQ(dims_of(as_dft(p)->vecsz), c.want_vecsz) << c.name;
    problem_destroy(p);
  }
}

// The arguments run ri, ii, ro, io. In the first problem ri carries mark 1 and ro mark 2 on the
// same address, so both end up with 1 | 2 = 3; ii has mark 2 and io none, so both get 2. In the
// second, input and output addresses differ and the marks stay as given.
TEST(DftProblem, PointersToOneArrayShareTheirMarks) {
  // In place: ri and ro joined, ii and io joined; out of place untouched.
  problem *p =
      dft_problem_create_consuming(tensor_create_1d(8, 2, 2), tensor_create_0d(), addr(IN | 1),
                                   addr((IN + R) | 2), addr(IN | 2), addr(IN + R))
          .release();
  const dft_problem *d = as_dft(p);
  EXPECT_EQ(bits(d->ri), IN | 3);
  EXPECT_EQ(bits(d->ro), IN | 3);
  EXPECT_EQ(bits(d->ii), (IN + R) | 2);
  EXPECT_EQ(bits(d->io), (IN + R) | 2);
  problem_destroy(p);

  p = dft_problem_create_consuming(tensor_create_1d(8, 2, 2), tensor_create_0d(), addr(IN | 1),
                                   addr(IN + R), addr(OUT | 2), addr(OUT + R))
          .release();
  EXPECT_EQ(bits(as_dft(p)->ri), IN | 1);
  EXPECT_EQ(bits(as_dft(p)->ro), OUT | 2);
  problem_destroy(p);
}

namespace {

// kinds[i] belongs to sz[i], and want_kinds[i] to want_sz[i], so both pairs of lists need equal
// lengths.
struct rdft_case {
  const char *name;
  dims sz;
  std::vector<rdft_kind> kinds;
  dims want_sz;
  std::vector<rdft_kind> want_kinds;
};

// Creates one problem with a rank-0 loop, separate input and output, and the kinds of the case,
// then compares dimensions and kinds together.
void check_rdft(const rdft_case &c) {
  tensor_ptr sz = make(c.sz), vecsz = tensor_create_0d();
  problem *p =
      rdft_problem_create(sz.get(), vecsz.get(), addr(IN), addr(OUT), c.kinds.data()).release();
  const rdft_problem *r = as_rdft(p);
  EXPECT_TRUE(problem_is_rdft(p) && !problem_is_dft(p) && !problem_is_rdft2(p));
  EXPECT_EQ(dims_of(r->sz), c.want_sz) << c.name;
  // The problem's rank gives the length of its kind array. When all dimensions were dropped the
  // range is empty and matches an empty want_kinds.
  EXPECT_EQ(std::vector<rdft_kind>(r->kind, r->kind + r->sz->rnk), c.want_kinds) << c.name;
  problem_destroy(p);
}

}  // namespace

TEST(RdftProblem, CanonicalForm) {
  // Sorting must move a kind along with its dimension, otherwise the problem would describe
  // another transform. At length 2, R2HC, HC2R, DHT and REDFT00 all map (a, b) to (a + b, a - b),
  // so they share one form; at length 4 the half-complex layout sets HC2R apart and it stays.
  const std::vector<rdft_case> cases = {
      {"length1_r2hc_dropped", {{1, 8, 8}, {8, 1, 1}}, {R2HC, R2HC}, {{8, 1, 1}}, {R2HC}},
      {"length1_redft10_kept",
       {{1, 8, 8}, {8, 1, 1}},
       {REDFT10, R2HC},
       {{1, 8, 8}, {8, 1, 1}},
       {REDFT10, R2HC}},
      {"kinds_move_with_dimensions",
       {{8, 1, 1}, {4, 8, 8}},
       {REDFT01, RODFT11},
       {{4, 8, 8}, {8, 1, 1}},
       {RODFT11, REDFT01}},
      {"sz_not_merged", {{4, 8, 8}, {8, 1, 1}}, {R2HC, R2HC}, {{4, 8, 8}, {8, 1, 1}}, {R2HC, R2HC}},
      // Equal dimensions with different kinds: the exchange procedure on
      // [B1, B2, A] gives [A, B2, B1], which no stable sort would.
      {"equal_dimensions_exchange_order",
       {{4, 1, 1}, {4, 1, 1}, {4, 8, 8}},
       {REDFT10, RODFT10, DHT},
       {{4, 8, 8}, {4, 1, 1}, {4, 1, 1}},
       {DHT, RODFT10, REDFT10}},
      {"length2_hc2r_dht_redft00_are_r2hc",
       {{2, 100, 100}, {2, 10, 10}, {2, 1, 1}},
       {HC2R, DHT, REDFT00},
       {{2, 100, 100}, {2, 10, 10}, {2, 1, 1}},
       {R2HC, R2HC, R2HC}},
      {"other_length2_kinds_stay",
       {{2, 10, 10}, {2, 1, 1}},
       {HC2R01, REDFT10},
       {{2, 10, 10}, {2, 1, 1}},
       {HC2R01, REDFT10}},
      {"hc2r_at_length4_stays", {{4, 1, 1}}, {HC2R}, {{4, 1, 1}}, {HC2R}},
  };
  for (const rdft_case &c : cases) check_rdft(c);
}

// Dropping a length-1 dimension is right only if its transform returns the input as it is. In the
// usual unnormalised definitions REDFT01 of a single x gives x, while REDFT10 gives 2 * x * cos(0)
// = 2x and so has to survive.
TEST(RdftProblem, LengthOneKeepsExactlyTheKindsThatAreNoIdentity) {
  const std::vector<rdft_kind> kept = {R2HC11,  HC2R11,  REDFT00, REDFT10,
                                       REDFT11, RODFT00, RODFT10, RODFT11};
  // Walks the enumerators as integers, which relies on R2HC being the first kind, RODFT11 the
  // last, and no gaps between them.
  for (int k = R2HC; k <= RODFT11; ++k) {
    rdft_kind kind = static_cast<rdft_kind>(k);
    bool keep = std::find(kept.begin(), kept.end(), kind) != kept.end();
    // The two empty lists at the end expect the dimension to be dropped; they are filled in below
    // for the kinds that keep it.
    rdft_case c{rdft_kind_name(kind), {{1, 1, 1}}, {kind}, {}, {}};
    if (keep) {
      c.want_sz = {{1, 1, 1}};
      c.want_kinds = {kind};
    }
    check_rdft(c);
  }
}

// The loop dimensions arrive outer first: 3 steps of 16 span 48, the stride of the other one, so
// they merge into 6 steps of 16. Input and output are one array, so marks 1 and 2 join to 3 on
// both pointers.
TEST(RdftProblem, VecszMergedAndMarksJoined) {
  const rdft_kind k = R2HC;
  problem *p = rdft_problem_create_1_consuming(tensor_create_1d(8, 1, 1),
                                               tensor_create_2d(2, 48, 48, 3, 16, 16), addr(IN | 1),
                                               addr(IN | 2), k)
                   .release();
  const rdft_problem *r = as_rdft(p);
  EXPECT_EQ(dims_of(r->vecsz), dims({{6, 16, 16}}));
  EXPECT_EQ(bits(r->I), IN | 3);
  EXPECT_EQ(bits(r->O), IN | 3);
  problem_destroy(p);
}

// The last dimension is the one halved on the complex side, so it may not trade places with the
// others: {8, 1, 1}, {4, 8, 8} stays put though its strides rise. Only the leading ones are sorted
// and lose their length-1 members. A last dimension of length 1 stays while another dimension
// remains, and goes once nothing else is left.
TEST(Rdft2Problem, CanonicalFormKeepsTheHalfcomplexDimensionLast) {
  struct rdft2_case {
    const char *name;
    dims sz, want;
  };
  const std::vector<rdft2_case> cases = {
      {"last_length1_kept", {{4, 8, 8}, {1, 1, 1}}, {{4, 8, 8}, {1, 1, 1}}},
      {"first_length1_dropped", {{1, 8, 8}, {8, 1, 1}}, {{8, 1, 1}}},
      {"all_length1", {{1, 8, 8}, {1, 1, 1}}, {}},
      {"rank1_length1", {{1, 1, 1}}, {}},
      {"last_not_sorted_in", {{8, 1, 1}, {4, 8, 8}}, {{8, 1, 1}, {4, 8, 8}}},
      {"leading_sorted", {{2, 1, 1}, {3, 10, 10}, {5, 1, 1}}, {{3, 10, 10}, {2, 1, 1}, {5, 1, 1}}},
  };
  for (const rdft2_case &c : cases) {
    tensor_ptr sz = make(c.sz), vecsz = tensor_create_0d();
    problem *p =
        rdft2_problem_create(sz.get(), vecsz.get(), addr(IN), addr(OUT), addr(OUT + R), R2HC)
            .release();
    EXPECT_TRUE(problem_is_rdft2(p) && !problem_is_dft(p) && !problem_is_rdft(p));
    EXPECT_EQ(dims_of(as_rdft2(p)->sz), c.want) << c.name;
    EXPECT_EQ(as_rdft2(p)->sz->rnk, static_cast<int>(c.want.size())) << c.name;
    problem_destroy(p);
  }
}

// The real array may coincide with the real or the imaginary part of the complex side. The pair
// that shares an address gets the union of its marks, 1 | 2 = 3, and the remaining pointer keeps
// its bits, here none.
TEST(Rdft2Problem, RealArrayJoinedWithEitherComplexPart) {
  problem *p = rdft2_problem_create_consuming(tensor_create_1d(8, 1, 1), tensor_create_0d(),
                                              addr(IN | 1), addr(IN | 2), addr(OUT), R2HC)
                   .release();
  EXPECT_EQ(bits(as_rdft2(p)->r), IN | 3);
  EXPECT_EQ(bits(as_rdft2(p)->rio), IN | 3);
  EXPECT_EQ(bits(as_rdft2(p)->iio), OUT);
  problem_destroy(p);

  p = rdft2_problem_create_consuming(tensor_create_1d(8, 1, 1), tensor_create_0d(), addr(IN | 1),
                                     addr(OUT), addr(IN | 2), HC2R)
          .release();
  EXPECT_EQ(bits(as_rdft2(p)->r), IN | 3);
  EXPECT_EQ(bits(as_rdft2(p)->iio), IN | 3);
  EXPECT_EQ(bits(as_rdft2(p)->rio), OUT);
  problem_destroy(p);
}

// -------------------------------------------------------------- hash feeds

TEST(ProblemHash, ExactByteStreams) {
  // Each case owns its problem through the raw pointer; the loop at the end of the test destroys
  // it after the comparison.
  struct hash_case {
    const char *name;
    problem *p;
    stream want;
  };
  // In creation order. The dimension of length 6 has the larger strides and moves to the front, so
  // the stream expects HC2R before REDFT10.
  const rdft_kind kinds2[2] = {REDFT10, HC2R};
  const rdft_kind hc2r = HC2R, r2hc = R2HC;
  std::vector<hash_case> cases;

  // A dft feed holds its name, whether input and output coincide, the distances ii - ri and io -
  // ro in reals, the alignments of the four pointers, then sz and vecsz. The addresses themselves
  // stay out, so equal problems on other arrays with the same layout hash alike.
  cases.push_back({"dft_in_place_8",
                   dft_problem_create_consuming(tensor_create_1d(8, 2, 2), tensor_create_0d(),
                                                addr(IN), addr(IN + R), addr(IN), addr(IN + R))
                       .release(),
                   stream().s("dft").i(1).i(1).i(1).i(0).i(A1).i(0).i(A1).t({{8, 2, 2}}).t({})});
  // sz and vecsz of length 1 hash like a single element.
  cases.push_back(
      {"dft_single_element",
       dft_problem_create_consuming(tensor_create_1d(1, 2, 2), tensor_create_1d(1, 2, 2), addr(IN),
                                    addr(IN + R), addr(OUT), addr(OUT + R))
           .release(),
       stream().s("dft").i(0).i(1).i(1).i(0).i(A1).i(0).i(A1).t({}).t({})});
  // The infinite rank feeds one int and no dimension.
  cases.push_back(
      {"dft_empty_loop",
       dft_problem_create_consuming(tensor_create_1d(4, 1, 1), tensor_create_1d(0, 8, 8), addr(IN),
                                    addr(IN + R), addr(OUT), addr(OUT + R))
           .release(),
       stream().s("dft").i(0).i(1).i(1).i(0).i(A1).i(0).i(A1).t({{4, 1, 1}}).i(RNK_MINFTY)});
  // Pointer differences beyond 32 bits keep their low 32 bits.
  const std::uintptr_t far = IN + (std::uintptr_t{1} << 32) * R + 5 * R;
  // The parts lie 2^32 + 5 reals apart, of which the feed keeps 5. Forming that address needs a
  // uintptr_t wider than 32 bits. The offset of 5 reals is no plain A1 case, so the expected
  // alignment is computed from the address.
  cases.push_back({"dft_split_arrays_far_apart",
                   dft_problem_create_consuming(tensor_create_1d(4, 1, 1), tensor_create_0d(),
                                                addr(IN), addr(far), addr(IN), addr(far))
                       .release(),
                   stream()
                       .s("dft")
                       .i(1)
                       .i(5)
                       .i(5)
                       .i(0)
                       .i(address_alignment(addr(far)))
                       .i(0)
                       .i(address_alignment(addr(far)))
                       .t({{4, 1, 1}})
                       .t({})});
  // In an rdft feed the kinds follow the in-place flag and come before the two alignments. There
  // is one per remaining dimension, in sorted order.
  cases.push_back(
      {"rdft_rank2_kinds_in_dimension_order",
       rdft_problem_create_consuming(tensor_create_2d(4, 1, 1, 6, 4, 4), tensor_create_0d(),
                                     addr(IN), addr(OUT), kinds2)
           .release(),
       stream().s("rdft").i(0).i(HC2R).i(REDFT10).i(0).i(0).t({{6, 4, 4}, {4, 1, 1}}).t({})});
  // A rank-0 sz feeds no kind at all.
  cases.push_back({"rdft_rank0",
                   rdft_problem_create_1_consuming(tensor_create_0d(), tensor_create_1d(3, 1, 1),
                                                   addr(IN), addr(IN), hc2r)
                       .release(),
                   stream().s("rdft").i(1).i(0).i(0).t({}).t({{3, 1, 1}})});
  // The kind is already canonical when it is hashed, so a length-2 HC2R problem gets the same
  // signature as its R2HC twin.
  cases.push_back({"rdft_length2_hc2r_as_r2hc",
                   rdft_problem_create_1_consuming(tensor_create_1d(2, 1, 1), tensor_create_0d(),
                                                   addr(IN), addr(OUT + R), hc2r)
                       .release(),
                   stream().s("rdft").i(0).i(R2HC).i(0).i(A1).t({{2, 1, 1}}).t({})});
  // Unlike in the rdft feed, the single kind stands after the alignments, just before the tensors.
  cases.push_back(
      {"rdft2_r2hc",
       rdft2_problem_create_consuming(tensor_create_1d(8, 1, 2), tensor_create_0d(), addr(IN),
                                      addr(OUT), addr(OUT + R), r2hc)
           .release(),
       stream().s("rdft2").i(0).i(0).i(1).i(0).i(0).i(A1).i(R2HC).t({{8, 1, 2}}).t({})});
  cases.push_back(
      {"rdft2_hc2r_in_place",
       rdft2_problem_create_consuming(tensor_create_1d(8, 2, 1), tensor_create_0d(), addr(IN),
                                      addr(IN), addr(IN + R), hc2r)
           .release(),
       stream().s("rdft2").i(1).i(0).i(1).i(0).i(0).i(A1).i(HC2R).t({{8, 2, 1}}).t({})});

  for (hash_case &c : cases) {
    expect_stream(c.p, c.want, c.name);
    problem_destroy(c.p);
  }
}

// Pins the final signature words, so a change in field order, canonical form or integer width
// shows up here even if the hand-built streams are adapted to it. Without SIMD the dft feed is the
// same for both precisions, as A1 is 0, yet the two tables differ: planner_signature takes in more
// than the problem's own feed.
TEST(ProblemHash, SignaturesOfSize8ComplexProblems) {
  // Signature words of the forward size-8 problem on 16-byte aligned arrays,
  // in place and out of place, for this build.
  struct sig_case {
    bool in_place;
    uint32_t words[4];
  };
#if VREK_SIMD && !VREK_SINGLE
  const sig_case cases[] = {{true, {0xb3f91069, 0x23ac1dbe, 0xb5d70386, 0x2c77fa88}},
                            {false, {0xd3208ca4, 0xaed93fc4, 0x51865e3e, 0xefec3205}}};
#elif VREK_SIMD && VREK_SINGLE
  const sig_case cases[] = {{true, {0x38e65e59, 0x5b876379, 0x132330fe, 0xf8c34e80}},
                            {false, {0x2bb7ae5a, 0x1c7f9f39, 0x33a5caaa, 0x548fa5e9}}};
#elif VREK_SINGLE
  const sig_case cases[] = {{true, {0x847d5ddf, 0xd85cc19b, 0xe32ce50c, 0xe8839398}},
                            {false, {0x38573ae0, 0x18183cf0, 0x95912a72, 0x18d1a949}}};
#else
  const sig_case cases[] = {{true, {0x7f89c2f6, 0xb94616e4, 0x37635b28, 0xbfa301ac}},
                            {false, {0x8b65b012, 0x02ccdae7, 0xb425670e, 0x24c69282}}};
#endif
  // One planner serves all the signatures of this test, including those in the SIMD block below,
  // and is destroyed last.
  planner *plnr = planner_create();
  for (const sig_case &c : cases) {
    const std::uintptr_t out = c.in_place ? IN : OUT;
    problem *p = dft_problem_create_consuming(tensor_create_1d(8, 2, 2), tensor_create_0d(),
                                              addr(IN), addr(IN + R), addr(out), addr(out + R))
                     .release();
    problem_signature sig = planner_signature(plnr, p);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(sig.s[k], c.words[k]) << c.in_place << " word " << k;
    problem_destroy(p);
  }

#if VREK_SIMD
  // Every pointer marked as for unaligned planning.
  const uint32_t unaligned[4] =
#if VREK_SINGLE
      {0xace51c54, 0x504884de, 0xdb041784, 0x0b31260a};
#else
      {0xf2968f71, 0xfd822acc, 0x078b15e8, 0x4fbd75e4};
#endif
  // The problem matches the in-place case above except for the marks, so the different words come
  // from the marks alone. Both pairs are passed as input and output, which leaves nothing for the
  // joining of marks to change.
  real *ri = misalign_mark(addr(IN), 1), *ii = misalign_mark(addr(IN + R), 1);
  problem *p =
      dft_problem_create_consuming(tensor_create_1d(8, 2, 2), tensor_create_0d(), ri, ii, ri, ii)
          .release();
  problem_signature sig = planner_signature(plnr, p);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(sig.s[k], unaligned[k]) << "word " << k;
  problem_destroy(p);
#endif
  planner_destroy(plnr);
}

// ----------------------------------------------------------------- prints

TEST(ProblemPrint, Formats) {
  const rdft_kind hc2r = HC2R, redft10 = REDFT10;
  struct print_case {
    const char *name;
    problem *p;
    int indent;
    std::string want;
  };
  // The dft text gives the in-place flag, the alignments of ri and ro, then ii - ri and io - ro.
  // Swapping real and imaginary parts, as in the backward case, makes both distances -1. Kinds
  // appear as numbers: the length-2 HC2R prints 0 because it has become R2HC, while the rdft2
  // problem prints 4 for HC2R.
  std::vector<print_case> cases = {
      {"dft_in_place",
       dft_problem_create_consuming(tensor_create_1d(8, 2, 2), tensor_create_0d(), addr(IN),
                                    addr(IN + R), addr(IN), addr(IN + R))
           .release(),
       0, "(dft 1 0 0 1 1 ((8 2 2)) ())"},
      {"dft_backward_out_of_place",
       dft_problem_create_consuming(tensor_create_1d(8, 2, 2), tensor_create_1d(0, 1, 1),
                                    addr(IN + R), addr(IN), addr(OUT + R), addr(OUT))
           .release(),
       0,
       "(dft 0 " + std::to_string(A1) + " " + std::to_string(A1) + " -1 -1 ((8 2 2)) rank-minfty)"},
      {"rdft_length2_hc2r",
       rdft_problem_create_1_consuming(tensor_create_1d(2, 1, 1), tensor_create_0d(), addr(IN),
                                       addr(IN), hc2r)
           .release(),
       0, "(rdft 0 0 ((2 1 1)) () 0)"},
      {"rdft_rank0_prints_no_kind",
       rdft_problem_create_1_consuming(tensor_create_0d(), tensor_create_0d(), addr(IN), addr(OUT),
                                       redft10)
           .release(),
       0, "(rdft 0 " + std::to_string((OUT - IN) / R) + " () ())"},
      // Three calls, each starting at the indentation.
      {"rdft_indented",
       rdft_problem_create_1_consuming(tensor_create_1d(2, 1, 1), tensor_create_0d(), addr(IN),
                                       addr(IN), hc2r)
           .release(),
       2, "  (rdft 0 0   (  (2 1 1)  )   (  )   0  )"},
      {"rdft2",
       rdft2_problem_create_consuming(tensor_create_1d(8, 1, 2), tensor_create_1d(3, 8, 10),
                                      addr(IN), addr(IN), addr(IN + R), HC2R)
           .release(),
       0, "(rdft2 0 0 1 4 ((8 1 2)) ((3 8 10)))"},
  };
  // Each row's problem is freed right after its text is compared; a failed EXPECT_EQ does not skip
  // that.
  for (print_case &c : cases) {
    EXPECT_EQ(printed(c.p, c.indent), c.want) << c.name;
    problem_destroy(c.p);
  }
}

// ----------------------------------------------------------------- zeroing

namespace {

// A block of reals with guard zones on both sides, filled with a mark.
struct guarded {
  // The middle is index 128, so offsets from -128 to 127 are valid. The strides of a test have to
  // stay well inside that range for stray writes to land in the guard zones.
  static constexpr int size = 256;
  alignas(16) real v[size];
  // The fill has to differ from zero, or an untouched element would look cleared.
  guarded() { std::fill(v, v + size, real(7)); }
  // No bounds check: the offset may be negative but has to stay within the range of the block.
  real *at(int offset) { return v + size / 2 + offset; }
  // Offsets from the middle that hold zero.
  std::vector<int> zeroed() const {
    // Collected in ascending order, the order that offsets() sorts into, so the two lists compare
    // directly. An element that is neither zero nor the mark is reported as a failure on the spot
    // and left out of the list.
    std::vector<int> z;
    for (int i = 0; i < size; ++i) {
      if (v[i] == 0)
        z.push_back(i - size / 2);
      else
        EXPECT_EQ(v[i], real(7)) << "offset " << i - size / 2;
    }
    return z;
  }
};

// Sets both mark bits. The address has to be unmarked again before any access, as it no longer
// points at a real.
real *marked(real *p) { return reinterpret_cast<real *>(reinterpret_cast<std::uintptr_t>(p) | 3); }

// Lists the input offsets a tensor reaches, using is and ignoring os. It starts with offset 0 and
// replaces the list by its sums with each multiple of the stride: {3, -4, 0}, {2, 9, 0} gives -8,
// -4, 0, 1, 5, 9. Rank 0 gives {0}. Duplicates are kept, so a test needs strides that reach each
// element once.
std::vector<int> offsets(const dims &d) {
  std::vector<int> out = {0};
  for (const tensor_dim &x : d) {
    std::vector<int> next;
    for (int o : out)
      for (int i = 0; i < x.n; ++i) next.push_back(o + i * x.is);
    out = next;
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Both input parts must hold zeros at exactly the offsets spanned by sz and vecsz together, and
// both outputs must remain filled. Rank 0 still clears one element, whereas an empty loop clears
// none.
TEST(ProblemZero, DftClearsExactlyTheInput) {
  struct zero_case {
    const char *name;
    dims sz, vecsz;
    std::vector<int> want;
  };
  const std::vector<zero_case> cases = {
      {"negative_strides", {{3, -4, 1}}, {{2, 9, 3}}, offsets({{3, -4, 0}, {2, 9, 0}})},
      {"rank2_loop_rank2",
       {{2, 1, 1}, {3, -10, 2}},
       {{2, 40, 1}, {2, -7, 1}},
       offsets({{2, 40, 0}, {2, -7, 0}, {2, 1, 0}, {3, -10, 0}})},
      {"rank0", {}, {}, {0}},
      {"empty_loop", {{4, 1, 1}}, {{0, 5, 5}}, {}},
  };
  for (const zero_case &c : cases) {
    // Fresh blocks per case, so zeros left by one row cannot satisfy the next.
    guarded ri, ii, ro, io;
    // Marked pointers: zero clears the marks before writing.
    problem *p = dft_problem_create_consuming(make(c.sz), make(c.vecsz), marked(ri.at(0)),
                                              marked(ii.at(0)), ro.at(0), io.at(0))
                     .release();
    p->zero();
    EXPECT_EQ(ri.zeroed(), c.want) << c.name;
    EXPECT_EQ(ii.zeroed(), c.want) << c.name;
    EXPECT_TRUE(ro.zeroed().empty()) << c.name;
    EXPECT_TRUE(io.zeroed().empty()) << c.name;
    problem_destroy(p);
  }
}

TEST(ProblemZero, RdftClearsTheInputArray) {
  guarded in, out;
  // REDFT10 at length 1 is not an identity, so the second dimension stays in the problem. It
  // contributes only index 0, and the element at its stride of 50 must keep the mark.
  const rdft_kind kinds[2] = {R2HC, REDFT10};
  problem *p =
      rdft_problem_create_consuming(tensor_create_2d(4, 3, 1, 1, 50, 50),
                                    tensor_create_1d(2, -20, 0), marked(in.at(0)), out.at(0), kinds)
          .release();
  p->zero();
  // Two runs of four elements, 3 apart: -20, -17, -14, -11 and 0, 3, 6, 9.
  EXPECT_EQ(in.zeroed(), offsets({{2, -20, 0}, {4, 3, 0}}));
  EXPECT_TRUE(out.zeroed().empty());
  problem_destroy(p);
}

TEST(ProblemZero, Rdft2ClearsTheRealOrTheHalfComplexSide) {
  // r2hc: n reals of the real array.
  {
    guarded r, c;
    problem *p = rdft2_problem_create_consuming(tensor_create_1d(5, -1, 2), tensor_create_0d(),
                                                r.at(0), c.at(0), c.at(1), R2HC)
                     .release();
    p->zero();
    // The input stride is -1, so the five reals lie at offsets -4 to 0.
    EXPECT_EQ(r.zeroed(), offsets({{5, -1, 0}}));
    EXPECT_TRUE(c.zeroed().empty());
    problem_destroy(p);
  }
  // hc2r on a 3 x 6 transform: the input is 3 x 4 interleaved complex
  // values at the start of c, 24 reals; nothing after them is touched.
  {
    guarded r, c;
    problem *p = rdft2_problem_create_consuming(tensor_create_2d(3, 8, 6, 6, 2, 1),
                                                tensor_create_0d(), r.at(0), c.at(0), c.at(1), HC2R)
                     .release();
    p->zero();
    // A row of 6 reals has 6 / 2 + 1 = 4 complex values, or 8 interleaved reals, which equals the
    // row stride of 8. Three rows therefore fill offsets 0 to 23 without a hole.
    std::vector<int> want(24);
    for (int i = 0; i < 24; ++i) want[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(c.zeroed(), want);
    EXPECT_TRUE(r.zeroed().empty());
    problem_destroy(p);
  }
  // hc2r of odd length 5 over a loop with a negative stride: 3 complex values
  // per transform, in split arrays.
  {
    guarded r, cr, ci;
    problem *p =
        rdft2_problem_create_consuming(tensor_create_1d(5, 1, 1), tensor_create_1d(2, -10, -10),
                                       r.at(0), marked(cr.at(0)), ci.at(0), HC2R)
            .release();
    p->zero();
    // Integer division gives 5 / 2 + 1 = 3 values per transform, so the length in the expected
    // tensor is 3, not 5. Each part is cleared at -10, -9, -8, 0, 1 and 2.
    const std::vector<int> want = offsets({{2, -10, 0}, {3, 1, 0}});
    EXPECT_EQ(cr.zeroed(), want);
    EXPECT_EQ(ci.zeroed(), want);
    EXPECT_TRUE(r.zeroed().empty());
    problem_destroy(p);
  }
}

// ------------------------------------------------------------ rdft2 helpers

TEST(Rdft2Strides, StridesAndMaxIndex) {
  // Input and output strides differ, so the test can tell which one is returned as real stride rs
  // and which as complex stride cs. The real side is the input for R2HC and the output for HC2R.
  tensor_dim d{8, 3, 5};
  int rs, cs;
  rdft2_strides(R2HC, &d, &rs, &cs);
  EXPECT_EQ(std::vector<int>({rs, cs}), std::vector<int>({3, 5}));
  rdft2_strides(HC2R, &d, &rs, &cs);
  EXPECT_EQ(std::vector<int>({rs, cs}), std::vector<int>({5, 3}));

  struct max_case {
    dims sz;
    rdft_kind kind;
    int want;
  };
  // In the last dimension the real side reaches (n - 1) * rs and the complex side (n / 2) * cs,
  // and the larger counts. A leading dimension adds n - 1 times the larger absolute stride, so -20
  // outweighs 10. Rank 0 reaches only index 0.
  const std::vector<max_case> cases = {
      {{{8, 1, 1}}, R2HC, 7},                 // max(7, 4)
      {{{8, 1, 2}}, R2HC, 8},                 // max(7, 8)
      {{{8, 2, 1}}, HC2R, 8},                 // complex side is the input
      {{{4, 10, -20}, {8, 1, 2}}, R2HC, 68},  // 3 * 20 + max(7, 8)
      {{}, R2HC, 0},
  };
  for (const max_case &c : cases) {
    tensor_ptr t = make(c.sz);
    EXPECT_EQ(rdft2_tensor_max_index(t.get(), c.kind), c.want) << c.sz.size();
  }
}

// An in-place loop works when one step clears a whole transform on both sides: with strides 1 and
// 2, 8 reals need 8 and 5 complex values need 5 * 2 = 10, so a step of 8 fails and 10 passes.
// Input and output steps have to be equal too, and so do the strides of leading transform
// dimensions, even when there is no loop.
TEST(Rdft2Strides, InplaceStrides) {
  struct inplace_case {
    const char *name;
    dims sz, vecsz;
    // Index into the loop dimensions of the canonical problem, or RNK_MINFTY to require that every
    // one of them passes.
    int vdim;
    int want;
  };
  // r2hc of 8: 8 reals, 5 complex values per transform.
  const std::vector<inplace_case> cases = {
      {"loop_clears_both_sides", {{8, 1, 1}}, {{3, 8, 8}}, 0, 1},
      {"loop_too_short_for_reals", {{8, 1, 1}}, {{3, 5, 5}}, 0, 0},
      {"complex_side_counts", {{8, 1, 2}}, {{3, 8, 8}}, 0, 0},
      {"complex_side_fits", {{8, 1, 2}}, {{3, 10, 10}}, 0, 1},
      {"loop_strides_differ", {{8, 1, 1}}, {{3, 8, 10}}, 0, 0},
      {"every_dimension_passes", {{8, 1, 1}}, {{2, 100, 100}, {3, 8, 8}}, RNK_MINFTY, 1},
      {"one_dimension_fails", {{8, 1, 1}}, {{2, 100, 100}, {3, 6, 6}}, RNK_MINFTY, 0},
      {"no_loop", {{8, 1, 1}}, {}, RNK_MINFTY, 1},
      {"leading_dimension_not_in_place", {{4, 16, 20}, {8, 1, 1}}, {}, RNK_MINFTY, 0},
      {"rank0_transform", {}, {{3, 2, 2}}, 0, 1},
      {"rank0_transform_strides_differ", {}, {{3, 2, 1}}, 0, 0},
  };
  for (const inplace_case &c : cases) {
    problem *p = rdft2_problem_create_consuming(make(c.sz), make(c.vecsz), addr(IN), addr(IN),
                                                addr(IN + R), R2HC)
                     .release();
    EXPECT_EQ(rdft2_inplace_strides(as_rdft2(p), c.vdim), c.want) << c.name;
    problem_destroy(p);
  }
}

// Fixes the numeric order of the kinds as well as their names. Hash feeds and printed problems
// contain these numbers, so reordering the enumerators would change both.
TEST(RdftKind, Names) {
  const char *names[17] = {"r2hc",    "r2hc01",  "r2hc10",  "r2hc11",  "hc2r",    "hc2r01",
                           "hc2r10",  "hc2r11",  "dht",     "redft00", "redft01", "redft10",
                           "redft11", "rodft00", "rodft01", "rodft10", "rodft11"};
  for (int k = 0; k < 17; ++k) EXPECT_STREQ(rdft_kind_name(static_cast<rdft_kind>(k)), names[k]);
}

// ------------------------------------------------------------ kind plans

namespace {

// Keeps the pointers handed to apply instead of computing anything. An empty got after solve means
// that apply was not called, and the comparison with the expected list then fails.
struct recording_dft_plan : dft_plan {
  void apply(real *ri, real *ii, real *ro, real *io) override { got = {ri, ii, ro, io}; }
  void print(printer *) const override {}
  std::vector<real *> got;
};

// Same recording for the two-pointer apply: input first, then output.
struct recording_rdft_plan : rdft_plan {
  void apply(real *I, real *O) override { got = {I, O}; }
  void print(printer *) const override {}
  std::vector<real *> got;
};

// Records the real array first, then the real and imaginary parts, an order that does not depend
// on the direction of the transform.
struct recording_rdft2_plan : rdft2_plan {
  void apply(real *r, real *rio, real *iio) override { got = {r, rio, iio}; }
  void print(printer *) const override {}
  std::vector<real *> got;
};

}  // namespace

// For each problem kind, solve has to fetch the pointers from the problem, strip their marks and
// pass them to apply in the right order. The problem itself may still hold marked pointers.
TEST(KindPlans, SolveClearsTheMarksAndCallsApply) {
  // Four different addresses, so swapped arguments would show. Multiples of R keep the mark bits
  // clear, and as no input equals an output, creation joins no marks.
  const std::uintptr_t a = IN, b = IN + 3 * R, c = OUT, d = OUT + 5 * R;
  const std::vector<real *> four = {addr(a), addr(b), addr(c), addr(d)};

  problem *p = dft_problem_create_consuming(tensor_create_1d(4, 1, 1), tensor_create_0d(),
                                            addr(a | 1), addr(b | 2), addr(c | 3), addr(d))
                   .release();
  recording_dft_plan dp;
  // solve is called through the plan base, the way code that does not know the kind of problem
  // would call it.
  plan *as_plan = &dp;
  as_plan->solve(p);
  EXPECT_EQ(dp.got, four);
  problem_destroy(p);

  const rdft_kind k = R2HC;
  p = rdft_problem_create_1_consuming(tensor_create_1d(4, 1, 1), tensor_create_0d(), addr(a | 3),
                                      addr(c | 1), k)
          .release();
  recording_rdft_plan rp;
  as_plan = &rp;
  as_plan->solve(p);
  EXPECT_EQ(rp.got, std::vector<real *>({addr(a), addr(c)}));
  problem_destroy(p);

  // The kind is HC2R, so the complex parts are the input here, yet the expected order stays r,
  // rio, iio.
  p = rdft2_problem_create_consuming(tensor_create_1d(4, 1, 1), tensor_create_0d(), addr(a | 2),
                                     addr(c | 1), addr(d | 3), HC2R)
          .release();
  recording_rdft2_plan r2p;
  as_plan = &r2p;
  as_plan->solve(p);
  EXPECT_EQ(r2p.got, std::vector<real *>({addr(a), addr(c), addr(d)}));
  problem_destroy(p);
}
