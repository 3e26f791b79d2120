// Definitions of the real-data families.
#include "definition_real.h"

#include <cmath>
#include <functional>

#include "recipes_real.h"
#include "reference.h"

namespace gen {

namespace {

// Builds each real-data kernel definition in two independent ways inside one define callback. The
// recipe's graph is made from loads and stores, and the expected slots come from a naive sum or
// transform over numeric inputs. Both sides must use the same slot layout, so d.input is set
// before any expected value is computed from it. The shared builders take a flag that picks the
// recipe and the matching reference together, and the define_ functions at the end only fix that
// flag.
const long double kPi = 3.141592653589793238462643383279502884L;

// The frequencies a halfcomplex half of n holds: real parts 0 .. re_end,
// imaginary parts im_begin .. im_end.
struct Held {
  // For n = 8 the plain kind holds re 0..4 and im 1..3, the shifted kind re 0..3 and im 0..3. For
  // n = 5 shifted, re is 0..2 but im 0..1, because the middle frequency is purely real. For n = 1
  // the imaginary range is empty.
  int re_end, im_begin, im_end;
  Held(int n, bool shifted)
      : re_end(shifted ? (n - 1) / 2 : n / 2),
        im_begin(shifted ? 0 : 1),
        im_end(shifted ? n / 2 - 1 : (n - 1) / 2) {}
  bool re(int k) const { return k >= 0 && k <= re_end; }
  bool im(int k) const { return k >= im_begin && k <= im_end; }
};

Definition real_to_halfcomplex(const std::string &name, const Member &m, bool shifted) {
  return define(name, m, [&](Definition &d) {
    const int n = m.n;
    const Held h(n, shifted);
    Reals x(n);
    for (int j = 0; j < n; ++j) x[j] = load(I, j);
    HalfSpectrum X = shifted ? r2hcII(x) : r2hc(x);
    for (int k = 0; k <= h.re_end; ++k) store(RO, k, X.re[k]);
    for (int k = h.im_begin; k <= h.im_end; ++k) store(IO, k, X.im[k]);
    // The closures capture by value because they leave with the returned definition and outlive
    // these locals.
    d.readable = [n](int arr, int idx) { return arr == I && idx >= 0 && idx < n; };
    d.input = [n](int arr, int idx) { return noise(arr, idx, n); };
    std::vector<long double> in(n);
    for (int j = 0; j < n; ++j) in[j] = d.input(I, j);
    std::vector<C> out = naive_r2hc(in, shifted);
    for (int k = 0; k <= h.re_end; ++k) d.expected[{RO, k}] = out[k].re;
    for (int k = h.im_begin; k <= h.im_end; ++k) d.expected[{IO, k}] = out[k].im;
  });
}

Definition halfcomplex_to_real(const std::string &name, const Member &m, bool shifted) {
  return define(name, m, [&](Definition &d) {
    const int n = m.n;
    const Held h(n, shifted);
    HalfSpectrum X;
    X.re.resize(h.re_end + 1);
    // Indexed by frequency, so in the plain kind entry 0 exists but is never loaded; its imaginary
    // part is zero by symmetry.
    X.im.resize(h.im_end + 1);
    for (int k = 0; k <= h.re_end; ++k) X.re[k] = load(RI, k);
    for (int k = h.im_begin; k <= h.im_end; ++k) X.im[k] = load(II, k);
    Reals y = shifted ? hc2rIII(n, X) : hc2r(n, X);
    for (int j = 0; j < n; ++j) store(O, j, y[j]);
    d.readable = [h](int arr, int idx) {
      return (arr == RI && h.re(idx)) || (arr == II && h.im(idx));
    };
    d.input = [n](int arr, int idx) { return noise(arr, idx, n); };
    // the whole Hermitian spectrum of the held half
    std::vector<C> full(n);
    for (int k = 0; k < n; ++k) {
      // q is the held frequency that k equals or mirrors. With n = 8 plain, k = 5 gives q = 3;
      // with n = 5 shifted, k = 4 gives q = 0 and the middle k = 2 stays itself.
      int q = shifted ? (2 * k <= n - 1 ? k : n - 1 - k) : (2 * k <= n ? k : n - k);
      // An imaginary part that is not held counts as zero, and its slot is never asked for.
      C v{d.input(RI, q), h.im(q) ? d.input(II, q) : 0};
      full[k] = q == k ? v : conj(v);
    }
    std::vector<long double> out = naive_hc2r(full, shifted);
    for (int j = 0; j < n; ++j) d.expected[{O, j}] = out[j];
  });
}

Definition real_to_real(const std::string &name, const Member &m, bool e01) {
  return define(name, m, [&](Definition &d) {
    const int n = m.n;
    Reals x(n);
    for (int j = 0; j < n; ++j) x[j] = load(I, j);
    Reals y = e01 ? e01_8(x) : e10_8(x);
    for (int k = 0; k < n; ++k) store(O, k, y[k]);
    d.readable = [n](int arr, int idx) { return arr == I && idx >= 0 && idx < n; };
    d.input = [n](int arr, int idx) { return noise(arr, idx, n); };
    // redft01: x_0 + 2 sum_(j>0) x_j cos(pi j (k + 1/2) / n); redft10:
    // 2 sum_j x_j cos(pi (j + 1/2) k / n)
    for (int k = 0; k < n; ++k) {
      // In the e01 case x_0 enters once and undoubled, so the loop then starts at 1.
      long double s = e01 ? d.input(I, 0) : 0;
      for (int j = e01 ? 1 : 0; j < n; ++j) {
        long long a = e01 ? (long long)j * (2 * k + 1) : (long long)(2 * j + 1) * k;
        // The cosine has period 4n in a, so the reduction keeps its argument below 2 pi without
        // changing the value. For n = 8, j = k = 7 in the e01 case, a = 105 becomes 9, giving
        // cos(9 pi / 16).
        s += 2 * d.input(I, j) * std::cos(kPi * (long double)(a % (4 * n)) / (2 * n));
      }
      d.expected[{O, k}] = s;
    }
  });
}

// One column pair of a halfcomplex twiddle step.  The self-check feeds true
// powers of one root when the member derives powers (the derivation uses
// conjugates as inverses), arbitrary pairs otherwise.
Definition column_pair(const std::string &name, const Member &m, bool backward) {
  return define(name, m, [&](Definition &d) {
    const int r = m.n;
    d.twiddles = m.stored;
    if (m.stored.empty())
      for (int k = 1; k < r; ++k) d.twiddles.push_back(k);
    const std::vector<int> stored = m.stored;
    // One reproducible angle serves as the root, so the stored powers and the derived ones agree
    // with each other.
    const long double t = 0.7L + 0.3L * noise(W, r, 7);
    d.input = [r, stored, t](int arr, int idx) {
      if (arr != W || stored.empty()) return noise(arr, idx, r);
      // Slots follow the order of stored, not the power itself: with stored {1, 3}, slots 2 and 3
      // are cos(3t) and sin(3t).
      long double p = stored[idx / 2];
      return idx % 2 == 0 ? std::cos(t * p) : std::sin(t * p);
    };
    auto input = d.input;
    // Takes k >= 1. With stored powers it computes the value straight from the angle, so the
    // expected results do not depend on derive_powers.
    auto power = [input, stored, t](int k) {
      if (stored.empty()) return C{input(W, 2 * (k - 1)), input(W, 2 * k - 1)};
      return expi(t * k);
    };

    ColumnPair in{Reals(r), Reals(r)};
    for (int j = 0; j < r; ++j) {
      in.a[j] = load(A, j);
      in.b[j] = load(B, j);
    }
    // w is indexed by power and w[0] is not filled from the table, as column 0 has no twiddle;
    // loaded is indexed by table position, hence the shift by one below.
    Cxs loaded, w(r);
    for (std::size_t i = 0; i < d.twiddles.size(); ++i)
      loaded.push_back({load(W, 2 * int(i)), load(W, 2 * int(i) + 1)});
    if (stored.empty()) {
      for (int k = 1; k < r; ++k) w[k] = loaded[k - 1];
    } else {
      w = derive_powers(r, stored, loaded);
    }
    ColumnPair out = backward ? hb_step(in, w) : hf_step(in, w);
    for (int j = 0; j < r; ++j) {
      store(A, j, out.a[j]);
      store(B, j, out.b[j]);
    }

    const int length = 2 * int(d.twiddles.size());
    d.readable = [r, length](int arr, int idx) {
      if (arr == W) return idx >= 0 && idx < length;
      return (arr == A || arr == B) && idx >= 0 && idx < r;
    };
    if (!backward) {
      // X = DFT_r of T_j = conj(w_j) Y_j, Y_j = (A_j, B_(r-1-j)); X(k) to
      // (A_k, B_k) below r/2, to (B_k, -A_k) from r/2 on
      std::vector<C> T(r);
      for (int j = 0; j < r; ++j) {
        // B runs backwards against A: for r = 4, Y_1 is (A_1, B_2).
        C y{d.input(A, j), d.input(B, r - 1 - j)};
        T[j] = j == 0 ? y : cmul(y, conj(power(j)));
      }
      std::vector<C> X = naive_dft(T, -1);
      for (int k = 0; k < r; ++k) {
        // For r = 4, X(1) goes to A_1 and B_1, while X(3) puts its real part in B_3 and its
        // negated imaginary part in A_3. Each k fills both slots of its index, so the 2r slots are
        // covered once.
        d.expected[{2 * k < r ? A : B, k}] = X[k].re;
        d.expected[{2 * k < r ? B : A, k}] = 2 * k < r ? X[k].im : -X[k].im;
      }
    } else {
      // X(k) = (A_k, B_k) below r/2, (B_k, -A_k) from r/2 on; Y_j = w_j
      // times the backward DFT_r of X, to (A_j, B_(r-1-j))
      std::vector<C> X(r);
      // Inverts the forward step's output layout, so the swap and the sign here must change
      // together with the ones there.
      for (int k = 0; k < r; ++k)
        X[k] = 2 * k < r ? C{d.input(A, k), d.input(B, k)} : C{d.input(B, k), -d.input(A, k)};
      std::vector<C> Y = naive_dft(X, 1);
      for (int j = 0; j < r; ++j) {
        // The twiddle comes after the transform and unconjugated, the reverse of the forward
        // order.
        C y = j == 0 ? Y[j] : cmul(Y[j], power(j));
        d.expected[{A, j}] = y.re;
        d.expected[{B, r - 1 - j}] = y.im;
      }
    }
  });
}

}  // namespace

Definition define_r2hc(const std::string &name, const Member &m) {
  return real_to_halfcomplex(name, m, false);
}
// The shifted flag moves the held ranges along with the recipe, so imaginary slot 0 is stored here
// but not by the plain kind.
Definition define_r2hcII(const std::string &name, const Member &m) {
  return real_to_halfcomplex(name, m, true);
}
Definition define_hc2r(const std::string &name, const Member &m) {
  return halfcomplex_to_real(name, m, false);
}
Definition define_hc2rIII(const std::string &name, const Member &m) {
  return halfcomplex_to_real(name, m, true);
}
Definition define_e01(const std::string &name, const Member &m) {
  return real_to_real(name, m, true);
}
// Here x_0 is doubled like the other terms, so output 0 is twice the sum of the inputs.
Definition define_e10(const std::string &name, const Member &m) {
  return real_to_real(name, m, false);
}
Definition define_hf(const std::string &name, const Member &m) {
  return column_pair(name, m, false);
}
// Shares the loads, twiddle handling and readable slots with define_hf; only the step recipe and
// the expected values differ.
Definition define_hb(const std::string &name, const Member &m) {
  return column_pair(name, m, true);
}

}  // namespace gen
