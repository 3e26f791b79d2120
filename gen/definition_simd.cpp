// The vector families' definitions over the vector recipe (recipes_simd.h).
#include "definition_simd.h"

#include "recipes_simd.h"
#include "reference.h"

namespace gen {

namespace {

// How a family reads its step: the array it loads and stores through, and
// the exponent sign of its transform on the loaded pairs.
struct Direction {
  int in, out;  // logical arrays
  int sign;
  bool backward() const { return sign > 0; }
};
const Direction kForwardDirect{RI, RO, -1}, kBackwardDirect{II, IO, +1};
const Direction kForwardInPlace{RI, RI, -1}, kBackwardInPlace{II, II, +1};

// The twiddle product the direction calls for: x * conj(w) forward, x * w
// backward (on the exchanged parts that is the same product).
V twiddled(const Direction &dir, int idx, V x) {
  return dir.backward() ? twiddle_mul(W, idx, x) : twiddle_mul_conj(W, idx, x);
}
C twiddled(const Direction &dir, C x, C w) { return cmul(x, dir.backward() ? w : conj(w)); }

// Lanes of vector slot (arr, k): (arr, 2k) the lower, (arr, 2k + 1) the upper.
C lanes(const Definition &d, int arr, int k) {
  return {d.input(arr, 2 * k), d.input(arr, 2 * k + 1)};
}
void expect(Definition &d, int arr, int k, C v) {
  d.expected[{arr, 2 * k}] = v.re;
  d.expected[{arr, 2 * k + 1}] = v.im;
}

Definition direct(const std::string &name, const Member &m, const Direction &dir) {
  return define(name, m, [&](Definition &d) {
    d.vector = true;
    const int n = m.n, in = dir.in;
    std::vector<V> x(n);
    for (int j = 0; j < n; ++j) x[j] = load(in, j);
    std::vector<V> y = simd_dft(x, dir.sign);
    for (int k = 0; k < n; ++k) store(dir.out, k, y[k]);
    d.readable = [n, in](int arr, int idx) { return arr == in && idx >= 0 && idx < 2 * n; };
    d.input = [n](int arr, int idx) { return noise(arr, idx, n); };
    std::vector<C> v(n);
    for (int j = 0; j < n; ++j) v[j] = lanes(d, in, j);
    std::vector<C> want = naive_dft(v, dir.sign);
    for (int k = 0; k < n; ++k) expect(d, dir.out, k, want[k]);
  });
}

// The twiddle vector of power k of the step, as the self-check feeds it:
// arbitrary pairs, since the kernels use the table's values as they are.
C twiddle_input(const Definition &d, int k) {
  return {d.input(W, 2 * (k - 1)), d.input(W, 2 * k - 1)};
}

Definition twiddle(const std::string &name, const Member &m, const Direction &dir) {
  return define(name, m, [&](Definition &d) {
    d.vector = true;
    const int r = m.n, arr = dir.in;
    for (int k = 1; k < r; ++k) d.twiddles.push_back(k);
    std::vector<V> t(r);
    for (int k = 0; k < r; ++k) {
      V x = load(arr, k);
      t[k] = k == 0 ? x : twiddled(dir, k - 1, x);
    }
    std::vector<V> y = simd_dft(t, dir.sign);
    for (int q = 0; q < r; ++q) store(arr, q, y[q]);
    d.readable = [r, arr](int a, int idx) {
      if (a == W) return idx >= 0 && idx < 2 * (r - 1);
      return a == arr && idx >= 0 && idx < 2 * r;
    };
    d.input = [r](int a, int idx) { return noise(a, idx, r); };
    std::vector<C> v(r);
    for (int k = 0; k < r; ++k)
      v[k] = k == 0 ? lanes(d, arr, 0) : twiddled(dir, lanes(d, arr, k), twiddle_input(d, k));
    std::vector<C> want = naive_dft(v, dir.sign);
    for (int q = 0; q < r; ++q) expect(d, arr, q, want[q]);
  });
}

Definition square(const std::string &name, const Member &m, const Direction &dir) {
  return define(name, m, [&](Definition &d) {
    d.vector = true;
    const int r = m.n, arr = dir.in;
    for (int k = 1; k < r; ++k) d.twiddles.push_back(k);
    for (int j = 0; j < r; ++j) {
      std::vector<V> row(r);
      for (int k = 0; k < r; ++k) row[k] = load(arr, j * r + k);
      std::vector<V> y = simd_dft(row, dir.sign);
      for (int q = 0; q < r; ++q) store(arr, q * r + j, q == 0 ? y[0] : twiddled(dir, q - 1, y[q]));
    }
    d.readable = [r, arr](int a, int idx) {
      if (a == W) return idx >= 0 && idx < 2 * (r - 1);
      return a == arr && idx >= 0 && idx < 2 * r * r;
    };
    d.input = [r](int a, int idx) { return noise(a, idx, r); };
    for (int j = 0; j < r; ++j) {
      std::vector<C> row(r);
      for (int k = 0; k < r; ++k) row[k] = lanes(d, arr, j * r + k);
      std::vector<C> y = naive_dft(row, dir.sign);
      for (int q = 0; q < r; ++q)
        expect(d, arr, q * r + j, q == 0 ? y[0] : twiddled(dir, y[q], twiddle_input(d, q)));
    }
  });
}

}  // namespace

Definition define_simd_direct_f(const std::string &name, const Member &m) {
  return direct(name, m, kForwardDirect);
}
Definition define_simd_direct_b(const std::string &name, const Member &m) {
  return direct(name, m, kBackwardDirect);
}
Definition define_simd_twiddle_f(const std::string &name, const Member &m) {
  return twiddle(name, m, kForwardInPlace);
}
Definition define_simd_twiddle_b(const std::string &name, const Member &m) {
  return twiddle(name, m, kBackwardInPlace);
}
Definition define_simd_square_f(const std::string &name, const Member &m) {
  return square(name, m, kForwardInPlace);
}
Definition define_simd_square_b(const std::string &name, const Member &m) {
  return square(name, m, kBackwardInPlace);
}

}  // namespace gen
