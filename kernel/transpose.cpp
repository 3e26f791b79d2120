// In-place transposes.  Offsets are formed in ptrdiff_t and the cycle
// arithmetic in 64 bits, so matrices near the int limits index correctly.
#include <cstdint>
#include <cstring>
#include <utility>

#include "kernel/kernel.h"
#include "kernel/tensor.h"
#include "kernel/transpose.h"

namespace VREK_NS {

namespace {

using index = std::ptrdiff_t;

inline void copy_elem(const real *from, real *to, int N) {
  std::memcpy(to, from, static_cast<std::size_t>(N) * sizeof(real));
}

inline void swap_elem(real *a, real *b, int N) {
  for (int k = 0; k < N; ++k) std::swap(a[k], b[k]);
}

std::int64_t gcd(std::int64_t a, std::int64_t b) {
  while (b != 0) {
    const std::int64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

}  // namespace

int transposable_tuple(const tensor_dim *a, const tensor_dim *b, int vl, int s, const real *ri,
                       const real *ii) {
  if (s != 2) return 0;
  const std::ptrdiff_t parts = ptr_diff_reals(ii, ri);
  if (parts != 1 && parts != -1) return 0;
  const std::int64_t t = 2 * static_cast<std::int64_t>(vl);
  return (a->is == t && b->os == t && a->os == b->n * t && b->is == a->n * t) ||
         (a->os == t && b->is == t && a->is == b->n * t && b->os == a->n * t);
}

int transposable(const tensor_dim *a, const tensor_dim *b, int vl, int s, const real *ri,
                 const real *ii) {
  return (a->n == b->n && a->os == b->is && a->is == b->os) ||
         transposable_tuple(a, b, vl, s, ri, ii);
}

bool transpose_is_simple(const tensor_dim *a, const tensor_dim *b, int vl, int s, const real *ri,
                         const real *ii) {
  return a->n == b->n &&
         (static_cast<std::int64_t>(a->n) * 2 * vl < 8 || !transposable_tuple(a, b, vl, s, ri, ii));
}

bool transpose_is_slow(const tensor_dim *a, const tensor_dim *b, int N) {
  const std::int64_t d = gcd(a->n, b->n);
  return d < 8 && static_cast<std::int64_t>(a->n) * N * b->n / d > 65536;
}

void transpose_dims(const tensor_dim *a, const tensor_dim *b, int *n, int *m, int *d, int *nd,
                    int *md) {
  if (a->is >= b->is) {
    *n = a->n;
    *m = b->n;
  } else {
    *n = b->n;
    *m = a->n;
  }
  *d = static_cast<int>(gcd(*n, *m));
  *nd = *n / *d;
  *md = *m / *d;
}

void transpose_rec_copy(const real *I, real *O, int rows, int cols, int is, int os, int N) {
  // Halve the larger side until the block is small, then copy.
  while (rows > 1 && cols > 1 && (static_cast<std::int64_t>(rows) + cols) * N >= 16) {
    if (rows > cols) {
      const int h = rows / 2;
      transpose_rec_copy(I, O, h, cols, is, os, N);
      I += static_cast<index>(h) * is * N;
      O += static_cast<index>(h) * N;
      rows -= h;
    } else {
      const int h = cols / 2;
      transpose_rec_copy(I, O, rows, h, is, os, N);
      I += static_cast<index>(h) * N;
      O += static_cast<index>(h) * os * N;
      cols -= h;
    }
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      copy_elem(I + N * (static_cast<index>(r) * is + c), O + N * (static_cast<index>(c) * os + r),
                N);
}

void transpose_rec_swap(real *I, real *O, int rows, int cols, int s, int N) {
  while (rows > 1 && cols > 1 && (static_cast<std::int64_t>(rows) + cols) * N > 16) {
    if (rows > cols) {
      const int h = rows / 2;
      transpose_rec_swap(I, O, h, cols, s, N);
      I += static_cast<index>(h) * s * N;
      O += static_cast<index>(h) * N;
      rows -= h;
    } else {
      const int h = cols / 2;
      transpose_rec_swap(I, O, rows, h, s, N);
      I += static_cast<index>(h) * N;
      O += static_cast<index>(h) * s * N;
      cols -= h;
    }
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      swap_elem(I + N * (static_cast<index>(r) * s + c), O + N * (static_cast<index>(c) * s + r),
                N);
}

void transpose_rec_square(real *A, int n, int s, int N) {
  if (n <= 1) return;
  if (static_cast<std::int64_t>(n) * N > 8) {
    const int h = n / 2;
    transpose_rec_square(A, h, s, N);
    transpose_rec_square(A + N * (static_cast<index>(h) * s + h), n - h, s, N);
    // Top-right block (h rows of n - h) against bottom-left.
    transpose_rec_swap(A + static_cast<index>(N) * h, A + N * (static_cast<index>(h) * s), h, n - h,
                       s, N);
    return;
  }
  for (int r = 0; r < n; ++r)
    for (int c = r + 1; c < n; ++c)
      swap_elem(A + N * (static_cast<index>(r) * s + c), A + N * (static_cast<index>(c) * s + r),
                N);
}

void transpose_gcd(real *A, int n, int m, int d, int N, real *buffer) {
  const index block_row = static_cast<index>(n) * m * d * N;  // reals
  const std::size_t block_row_bytes = static_cast<std::size_t>(block_row) * sizeof(real);
  if (d == 1) {
    transpose_rec_copy(A, buffer, n, m, m, n, N);
    std::memcpy(A, buffer, block_row_bytes);
    return;
  }
  if (static_cast<std::int64_t>(n) * m == 1) {
    transpose_rec_square(A, d, d, N);
    return;
  }
  // Gather each block row's d blocks into contiguous n x m blocks ...
  if (n > 1) {
    for (int i = 0; i < d; ++i) {
      real *row = A + i * block_row;
      transpose_rec_copy(row, buffer, n, d, d, n, m * N);
      std::memcpy(row, buffer, block_row_bytes);
    }
  }
  // ... move block (i, j) to (j, i) ...
  transpose_rec_square(A, d, d, n * m * N);
  // ... and transpose within each block row of d stacked blocks.
  if (m > 1) {
    for (int i = 0; i < d; ++i) {
      real *row = A + i * block_row;
      transpose_rec_copy(row, buffer, n * d, m, m, n * d, N);
      std::memcpy(row, buffer, block_row_bytes);
    }
  }
}

void transpose_cycles(real *A, int n, int m, int N, char *move, int move_size, real *buffer) {
  VREK_ASSERT(n >= 1 && m >= 1);
  // A row or a column is its own transpose; the cycle search below would
  // never end on it.
  if (n == 1 || m == 1) return;
  auto elem = [=](std::int64_t t) { return A + static_cast<index>(t) * N; };
  real *b = buffer, *c = buffer + N;

  if (n == m) {
    for (int r = 0; r < n; ++r) {
      for (int col = r + 1; col < n; ++col) {
        real *x = elem(static_cast<std::int64_t>(r) * n + col),
             *y = elem(static_cast<std::int64_t>(col) * n + r);
        copy_elem(x, b, N);
        copy_elem(y, x, N);
        copy_elem(b, y, N);
      }
    }
    return;
  }

  // Position t of the result receives the element at m t - k (t div n).
  const std::int64_t k = static_cast<std::int64_t>(n) * m - 1;
  if (move_size > 0) std::memset(move, 0, static_cast<std::size_t>(move_size));
  std::int64_t ncount = (n < 3 || m < 3) ? 2 : gcd(n - 1, m - 1) + 1;  // fixed positions
  std::int64_t i = 1, im = m;

  for (;;) {
    // Rearrange the cycle through i and its companion through k - i.
    std::int64_t i1 = i, i1c = k - i;
    const std::int64_t kmi = k - i;
    copy_elem(elem(i1), b, N);
    copy_elem(elem(i1c), c, N);
    for (;;) {
      const std::int64_t i2 = m * i1 - k * (i1 / n), i2c = k - i2;
      if (i1 < move_size) move[i1] = 1;
      if (i1c < move_size) move[i1c] = 1;
      ncount += 2;
      if (i2 == i) break;
      if (i2 == kmi) {
        // The two cycles are one: the companion's values belong to the
        // other half from here on.
        std::swap(b, c);
        break;
      }
      copy_elem(elem(i2), elem(i1), N);
      copy_elem(elem(i2c), elem(i1c), N);
      i1 = i2;
      i1c = i2c;
    }
    copy_elem(b, elem(i1), N);
    copy_elem(c, elem(i1c), N);
    if (ncount >= k + 1) return;

    // Find the next cycle: its smallest position not yet moved.
    for (;;) {
      const std::int64_t max = k - i;
      ++i;
      VREK_ASSERT(i <= max);
      im += m;
      if (im > k) im -= k;
      std::int64_t i2 = im;
      if (i2 == i) continue;
      if (i < move_size) {
        if (move[i] == 0) break;
        continue;
      }
      while (i2 > i && i2 < max) i2 = m * i2 - k * (i2 / n);
      if (i2 == i) break;
    }
  }
}

}  // namespace VREK_NS
