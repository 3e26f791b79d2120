/*
 * Holds the in-place transposition routines to a plain out-of-place reference and tests the
 * predicates that judge a pair of dimensions. Matrices are filled with consecutive numbers, so a
 * single misplaced real shows up when whole vectors are compared. An expected result that is
 * derived from the input is built before the call, because the routine overwrites that input.
 * Guard values behind the move table and the block buffer catch writes past the stated sizes,
 * which comparing the matrix alone would miss.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "kernel/tensor.h"
#include "kernel/transpose.h"

using namespace VREK_NS;

namespace {

// An n x m matrix of N-real elements whose reals are numbered 0, 1, ...
std::vector<real> numbered(int n, int m, int N) {
  // The cast comes first so that the whole product is computed in size_t. The largest matrix used
  // here, 1000 x 999 x 2, ends at 1997999, which single precision still holds exactly, so all
  // values stay distinct.
  std::vector<real> a(static_cast<std::size_t>(n) * m * N);
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<real>(k);
  return a;
}

// Element (r, c) of the n x m input lands at (c, r) of an m x n result, its N reals kept together
// and in order. For 3 x 4 with N = 2, element (1, 2) has index 1 * 4 + 2 = 6 and moves to 2 * 3 +
// 1 = 7, so reals 12 and 13 go to places 14 and 15.
std::vector<real> transposed(const std::vector<real> &a, int n, int m, int N) {
  std::vector<real> t(a.size());
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < m; ++c)
      for (int k = 0; k < N; ++k)
        t[(static_cast<std::size_t>(c) * n + r) * N + k] =
            a[(static_cast<std::size_t>(r) * m + c) * N + k];
  return t;
}

}  // namespace

TEST(TransposeCycles, MatchesTheReferenceForEveryShapeAndTableSize) {
  for (int N : {1, 2, 3}) {
    for (int n = 1; n <= 24; ++n) {
      for (int m = 1; m <= 24; ++m) {
        // The table size may affect how the work is done but not the result, so sizes from no
        // table at all up to one entry per matrix element must agree.
        for (int move_size : {0, 1, 3, (n + m) / 2, n * m}) {
          std::vector<real> a = numbered(n, m, N);
          const std::vector<real> want = transposed(a, n, m, N);
          // One byte more than the routine is told about. It serves as the guard and also gives
          // data() a real element to point to when move_size is 0.
          std::vector<char> move(static_cast<std::size_t>(move_size) + 1, 7);
          std::vector<real> buffer(2 * N);
          transpose_cycles(a.data(), n, m, N, move.data(), move_size, buffer.data());
          ASSERT_EQ(a, want) << n << "x" << m << " N=" << N << " move_size=" << move_size;
          ASSERT_EQ(move[move_size], 7) << "table overrun";
        }
      }
    }
  }
}

TEST(TransposeCycles, LargeNonSquare) {
  const int n = 1000, m = 999, N = 2;
  std::vector<real> a = numbered(n, m, N);
  const std::vector<real> want = transposed(a, n, m, N);
  // (1000 + 999) / 2 = 999 entries, far fewer than the 999000 elements, so most elements have no
  // entry of their own.
  std::vector<char> move((n + m) / 2);
  real buffer[4];
  transpose_cycles(a.data(), n, m, N, move.data(), static_cast<int>(move.size()), buffer);
  EXPECT_EQ(a, want);
}

// The matrix is n * d by m * d, while the routine receives the reduced n and m with d apart. The
// loops include pairs such as n = m = 2, so the reduced sizes need not be coprime.
TEST(TransposeGcd, MatchesTheReference) {
  for (int N : {1, 2, 6}) {
    for (int n = 1; n <= 6; ++n) {
      for (int m = 1; m <= 6; ++m) {
        for (int d = 1; d <= 6; ++d) {
          std::vector<real> a = numbered(n * d, m * d, N);
          const std::vector<real> want = transposed(a, n * d, m * d, N);
          // Exactly one block row of buffer, with a guard after it.
          std::vector<real> buffer(static_cast<std::size_t>(n) * m * d * N + 1, -1);
          // For n = 2, m = 3, d = 2 the matrix is 4 x 6 and the buffer holds 2 * 3 * 2 = 12
          // elements, half of it. The guard of -1 cannot be mistaken for matrix data, which is
          // never negative.
          transpose_gcd(a.data(), n, m, d, N, buffer.data());
          ASSERT_EQ(a, want) << n << "x" << m << " d=" << d << " N=" << N;
          ASSERT_EQ(buffer.back(), -1) << "buffer overrun";
        }
      }
    }
  }
}

TEST(TransposeGcd, ThreeByFourExample) {
  // Elements 0 .. 11 of two reals each, in row order.
  std::vector<real> a(24);
  for (int k = 0; k < 12; ++k) a[2 * k] = a[2 * k + 1] = static_cast<real>(k);
  std::vector<real> cyc = a;
  std::vector<real> buffer(24);
  transpose_gcd(a.data(), 3, 4, 1, 2, buffer.data());
  char move[3];
  transpose_cycles(cyc.data(), 3, 4, 2, move, 3, buffer.data());
  // The 4 x 3 result in row order, which is the input's columns read downwards: 0, 4, 8, then 1,
  // 5, 9.
  const int want[] = {0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11};
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(a[2 * k], want[k]) << k;
    EXPECT_EQ(cyc[2 * k], want[k]) << k;
  }
}

TEST(TransposeRec, SquareBlockInsideAWiderMatrix) {
  // The n x n block at element (1, 2) of a rows x s matrix: only it changes.
  for (int N : {1, 2, 5}) {
    for (int n : {1, 2, 3, 5, 8, 9, 17, 33}) {
      // The margins leave one row above the block and two below, two columns to its left and three
      // to its right, so a write outside the block changes a value that want still holds.
      const int s = n + 5, rows = n + 3;
      std::vector<real> a = numbered(rows, s, N), want = a;
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
          for (int k = 0; k < N; ++k)
            want[((1 + r) * s + 2 + c) * N + k] = a[((1 + c) * s + 2 + r) * N + k];
      transpose_rec_square(a.data() + (1 * s + 2) * N, n, s, N);
      ASSERT_EQ(a, want) << n << " N=" << N;
    }
  }
}

TEST(TransposeRec, SwapAndCopyOnOddBlocks) {
  for (int N : {1, 2, 3}) {
    for (int rows : {1, 3, 7, 19}) {
      for (int cols : {1, 5, 9, 21}) {
        // Swap: block I at (0, 0) against the transposed block O below it,
        // both in one matrix with row stride s.
        const int s = rows + cols + 2;
        const int total_rows = rows + cols + 1;
        std::vector<real> a = numbered(total_rows, s, N), want = a;
        const std::size_t o = static_cast<std::size_t>(rows + 1) * s * N;
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < cols; ++c)
            for (int k = 0; k < N; ++k)
              std::swap(want[(r * s + c) * N + k], want[o + (c * s + r) * N + k]);
        transpose_rec_swap(a.data(), a.data() + o, rows, cols, s, N);
        ASSERT_EQ(a, want) << "swap " << rows << "x" << cols << " N=" << N;

        // Copy with strides wider than the block; the rest of O stays.
        const int is = cols + 3, os = rows + 2;
        std::vector<real> in = numbered(rows, is, N);
        // The -1 fill never occurs in the input, so the two spare elements at the end of each
        // output row reveal a stray write.
        std::vector<real> out(static_cast<std::size_t>(cols) * os * N, -1), want_out = out;
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < cols; ++c)
            for (int k = 0; k < N; ++k) want_out[(c * os + r) * N + k] = in[(r * is + c) * N + k];
        transpose_rec_copy(in.data(), out.data(), rows, cols, is, os, N);
        ASSERT_EQ(out, want_out) << "copy " << rows << "x" << cols << " N=" << N;
      }
    }
  }
}

// --------------------------------------------------------------- predicates

TEST(TransposeChoice, DimsTakeRowsFromTheLargerInputStride) {
  int n, m, d, nd, md;
  // Each dimension lists length, input stride and output stride. Here b has the larger input
  // stride, 8 against 2, so its length 3 becomes n although it is passed second.
  const tensor_dim a{4, 2, 6}, b{3, 8, 2};
  transpose_dims(&a, &b, &n, &m, &d, &nd, &md);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(nd, 3);
  EXPECT_EQ(md, 4);
  const tensor_dim c{6, 8, 8}, e{4, 8, 2};  // equal input strides: a gives the rows
  transpose_dims(&c, &e, &n, &m, &d, &nd, &md);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(m, 4);
  // d is the greatest common divisor of 6 and 4, and nd and md are the two lengths divided by it.
  EXPECT_EQ(d, 2);
  EXPECT_EQ(nd, 3);
  EXPECT_EQ(md, 2);
}

// The cases bracket a limit on n * m * N / d: 65535 is not yet slow, 65548 is. The last case has
// 50000 * 49999 * 2 = 4999900000 reals, so the product needs more than 32 bits.
TEST(TransposeChoice, SlowMeansSmallDivisorAndLargeMatrix) {
  struct Case {
    int an, bn, N, slow;
  };
  const Case cases[] = {
      {1000, 999, 2, 1},    {64, 32, 2, 0},      {200, 100, 2, 0}, {257, 255, 1, 0},  // 65535 reals
      {257, 256, 1, 1},                                                               // 65792
      {7, 7 * 4681, 2, 0},  {7, 7 * 4682, 2, 1},  // d = 7: 65534 and 65548
      {16, 8 * 9000, 2, 0},                       // d = 8 is never slow
      {50000, 49999, 2, 1},                       // beyond int
  };
  for (const Case &c : cases) {
    const tensor_dim a{c.an, 1, c.bn}, b{c.bn, c.an, 1};
    EXPECT_EQ(transpose_is_slow(&a, &b, c.N), c.slow) << c.an << "x" << c.bn << " N=" << c.N;
  }
}

TEST(TransposeChoice, TransposableAndSimple) {
  real buf[4];
  // ri and ii are neighbouring reals, as in interleaved complex data, while split lies three reals
  // from ri.
  real *ri = buf, *ii = buf + 1, *split = buf + 3;
  struct Case {
    const char *what;
    tensor_dim a, b;
    // An element is a tuple of vl complex numbers. With vl = 3 and s = 2 it has 6 reals, which is
    // why the strides 2, 8, 6, 2 of the plain 3 x 4 case become 6, 24, 18, 6.
    int vl, s;
    const real *ri, *ii;
    int transposable, tuple, simple;
  };
  const Case cases[] = {
      {"3x3 exchanged strides", {3, 1, 3}, {3, 3, 1}, 1, 2, ri, ii, 1, 0, 1},
      {"3x3 contiguous (small)", {3, 2, 6}, {3, 6, 2}, 1, 2, ri, ii, 1, 1, 1},
      {"4x4 contiguous", {4, 2, 8}, {4, 8, 2}, 1, 2, ri, ii, 1, 1, 0},
      {"4x4 exchanged, not contiguous", {4, 4, 20}, {4, 20, 4}, 1, 2, ri, ii, 1, 0, 1},
      {"3x4 tuple", {3, 2, 8}, {4, 6, 2}, 1, 2, ri, ii, 1, 1, 0},
      {"3x4 tuple mirrored", {3, 8, 2}, {4, 2, 6}, 1, 2, ri, ii, 1, 1, 0},
      {"3x4 tuple, parts exchanged", {3, 2, 8}, {4, 6, 2}, 1, 2, ii, ri, 1, 1, 0},
      {"3x4 tuple of vl 3", {3, 6, 24}, {4, 18, 6}, 3, 2, ri, ii, 1, 1, 0},
      {"3x4 split arrays", {3, 2, 8}, {4, 6, 2}, 1, 2, ri, split, 0, 0, 0},
      {"3x4 complex stride not 2", {3, 2, 8}, {4, 6, 2}, 1, 4, ri, ii, 0, 0, 0},
      {"3x4 strides not exchanged", {3, 1, 4}, {4, 3, 1}, 1, 2, ri, ii, 0, 0, 0},
      {"4x4 strides not exchanged", {4, 1, 4}, {4, 4, 2}, 1, 2, ri, ii, 0, 0, 1},
  };
  // The three answers are checked separately because none follows from another: the last case is
  // simple without being transposable.
  for (const Case &c : cases) {
    EXPECT_EQ(transposable(&c.a, &c.b, c.vl, c.s, c.ri, c.ii), c.transposable) << c.what;
    EXPECT_EQ(transposable_tuple(&c.a, &c.b, c.vl, c.s, c.ri, c.ii), c.tuple) << c.what;
    EXPECT_EQ(transpose_is_simple(&c.a, &c.b, c.vl, c.s, c.ri, c.ii), c.simple) << c.what;
  }
}
