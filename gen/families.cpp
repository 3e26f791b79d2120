// The scalar complex families: no-twiddle (n1, m1), twiddle (t1, t2) and
// square twiddle (q1) kernels.
#include "families.h"

#include <cmath>
#include <cstdint>

#include "recipes.h"

namespace gen {

namespace {

// The order matters: Direct::address uses the value as an index into its names and takes arrays
// below RO as inputs, and noise mixes the value into its result.
enum Array { RI, II, RO, IO, W };

const long double kPi = 3.141592653589793238462643383279502884L;

// Reproducible pseudo-random value in [-1, 1) for a slot.
long double noise(int arr, int idx, int salt) {
  // idx + 1 keeps index 0 from dropping out of the mix; the products wrap modulo 2^64, which
  // unsigned arithmetic defines.
  std::uint64_t x = std::uint64_t(arr) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(idx + 1) * 0xBF58476D1CE4E5B9ull ^
                    std::uint64_t(salt) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 29;
  return (long double)(x >> 11) / (long double)(1ull << 52) - 1.0L;
}

struct C {
  long double re = 0, im = 0;
};
C cmul(C a, C b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
C conj(C a) { return {a.re, -a.im}; }
C expi(long double t) { return {std::cos(t), std::sin(t)}; }

std::vector<C> naive_dft(const std::vector<C> &x) {
  int n = int(x.size());
  std::vector<C> out(n);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) {
      // Reducing j * k modulo n keeps the angle within one turn, where cosine and sine lose less
      // precision: n = 64, j = k = 63 gives 3969, reduced to 1. The cast comes before the product,
      // so the multiplication is done in long long.
      C w = expi(-2 * kPi * (long double)((long long)j * k % n) / n);
      C p = cmul(x[j], w);
      out[k].re += p.re;
      out[k].im += p.im;
    }
  return out;
}

// Index 0 gives empty text because the first element needs no stride lookup, and at() turns an
// empty offset into 0. Slot 0 of RI thus becomes ri[0], and slot 3 becomes ri[is[3]].
std::string idx_text(const std::string &table, int k) {
  return k == 0 ? std::string() : table + "[" + std::to_string(k) + "]";
}
std::string at(const std::string &arr, const std::string &offset) {
  return arr + "[" + (offset.empty() ? "0" : offset) + "]";
}
std::string counts_text(const Member &m) {
  return "{" + std::to_string(m.add) + ", " + std::to_string(m.mul) + ", " + std::to_string(m.fma) + ", 0}";
}

// ------------------------------------------------------------- no twiddle

class Direct : public Family {
 public:
  Direct(std::string fam, std::vector<Member> ms) {
    name = std::move(fam);
    registrar = "dft_direct_codelet_register";
    members = std::move(ms);
  }
  // The Dag argument is unnamed: load and store take no graph, so the caller must have made the
  // right one current before calling build.
  void build(Dag &, const Member &m) const override {
    Cxs x(m.n);
    for (int j = 0; j < m.n; ++j) x[j] = {load(RI, j), load(II, j)};
    Cxs y = dft(m.n, x, -1);
    for (int k = 0; k < m.n; ++k) {
      store(RO, k, y[k].re);
      store(IO, k, y[k].im);
    }
  }
  bool readable(int arr, int idx, const Member &m) const override {
    return (arr == RI || arr == II) && idx >= 0 && idx < m.n;
  }
  Slots reference(const Member &m) const override {
    std::vector<C> x(m.n);
    for (int j = 0; j < m.n; ++j) x[j] = {input(RI, j, m), input(II, j, m)};
    std::vector<C> y = naive_dft(x);
    Slots s;
    for (int k = 0; k < m.n; ++k) {
      s[{RO, k}] = y[k].re;
      s[{IO, k}] = y[k].im;
    }
    return s;
  }
  std::string address(int arr, int idx, const Member &) const override {
    // There are four names, so arr must be RI to IO; this family has no W slots, in line with
    // readable.
    static const char *names[] = {"ri", "ii", "ro", "io"};
    return at(names[arr], idx_text(arr < RO ? "is" : "os", idx));
  }
  std::string signature(const std::string &fn) const override {
    return "void " + fn +
           "(const real *ri, const real *ii, real *ro, real *io, const int *is, const int *os, int v, int ivs, int ovs)";
  }
  // The emitted loop handles v transforms, moving the inputs by ivs and the outputs by ovs; a v of
  // zero or less does nothing.
  std::string loop_head(const Member &) const override {
    return "  for (; v > 0; --v, ri += ivs, ii += ivs, ro += ovs, io += ovs) {\n";
  }
  std::string loop_tail(const Member &) const override { return "  }\n"; }
  std::string descriptor(const Member &m) const override {
    std::string nm = member_name(m);
    return "const dft_direct_desc " + nm + "_desc = {" + std::to_string(m.n) + ", \"" + nm + "\", " +
           counts_text(m) + ", &n1_traits, 0, 0, 0, 0};\n";
  }
  std::string desc_type() const override { return "dft_direct_desc"; }
  std::string kernel_type() const override { return "dft_direct_codelet"; }
};

// ---------------------------------------------------------------- twiddle

class Twiddle : public Family {
 public:
  // stored: powers read from the table (empty: every power 1..r-1)
  Twiddle(std::string fam, std::vector<Member> ms, std::map<int, std::vector<int>> stored)
      : stored_(std::move(stored)) {
    name = std::move(fam);
    registrar = "dft_twiddle_codelet_register";
    members = std::move(ms);
  }
  // A radix missing from the map falls back to 1..r-1, so r = 4 gives {1, 2, 3} in t1 but {1, 3}
  // in t2.
  std::vector<int> stored(int r) const {
    auto it = stored_.find(r);
    if (it != stored_.end()) return it->second;
    std::vector<int> all;
    for (int k = 1; k < r; ++k) all.push_back(k);
    return all;
  }
  // Reals read from W per loop pass, a cosine and a sine for a power: radix 8 takes 14 in t1 and 6
  // in t2. The table program must lay out the same number, or W drifts after the first pass.
  int length(int r) const { return 2 * int(stored(r).size()); }
  Cxs twiddles(int r) const {
    std::vector<int> p = stored(r);
    Cxs loaded;
    for (std::size_t i = 0; i < p.size(); ++i) loaded.push_back({load(W, 2 * int(i)), load(W, 2 * int(i) + 1)});
    // Tests the whole map, not this radix, so a family with stored powers sends its loads through
    // derive_powers. w is indexed by power: w[1] comes from loaded[0], and w[0] stays at its
    // default.
    if (stored_.empty()) {
      Cxs w(r);
      for (int k = 1; k < r; ++k) w[k] = loaded[k - 1];
      return w;
    }
    return derive_powers(r, p, loaded);
  }
  void build(Dag &, const Member &m) const override {
    int r = m.n;
    Cxs w = twiddles(r);
    Cxs y(r);
    for (int k = 0; k < r; ++k) {
      Cx x{load(RI, k), load(II, k)};
      y[k] = k == 0 ? x : mul_conj(x, w[k]);
    }
    Cxs z = dft(r, y, -1);
    for (int q = 0; q < r; ++q) {
      store(RI, q, z[q].re);
      store(II, q, z[q].im);
    }
  }
  // The self-check feeds true powers of one root when powers are derived
  // (the derivation uses conjugates as inverses), arbitrary pairs otherwise.
  long double input(int arr, int idx, const Member &m) const override {
    if (arr != W || stored_.empty()) return Family::input(arr, idx, m);
    // W slots run cosine, sine by stored power: t2 radix 8 stores 1, 3, 7, so slot 5 is the sine
    // of 7t.
    int p = stored(m.n)[idx / 2];
    long double t = 0.7L + 0.3L * noise(W, m.n, 7);
    return idx % 2 == 0 ? std::cos(t * p) : std::sin(t * p);
  }
  // The value of power k that input() implies. The angle t has to be formed exactly as it is
  // there, or the reference would use another root than the kernel's derived powers.
  C power(int k, const Member &m) const {
    if (stored_.empty()) return {input(W, 2 * (k - 1), m), input(W, 2 * k - 1, m)};
    long double t = 0.7L + 0.3L * noise(W, m.n, 7);
    return expi(t * k);
  }
  bool readable(int arr, int idx, const Member &m) const override {
    if (arr == W) return idx >= 0 && idx < length(m.n);
    return (arr == RI || arr == II) && idx >= 0 && idx < m.n;
  }
  Slots reference(const Member &m) const override {
    int r = m.n;
    std::vector<C> y(r);
    for (int k = 0; k < r; ++k) {
      C x{input(RI, k, m), input(II, k, m)};
      y[k] = k == 0 ? x : cmul(x, conj(power(k, m)));
    }
    std::vector<C> z = naive_dft(y);
    Slots s;
    for (int q = 0; q < r; ++q) {
      s[{RI, q}] = z[q].re;
      s[{II, q}] = z[q].im;
    }
    return s;
  }
  std::string address(int arr, int idx, const Member &) const override {
    if (arr == W) return "W[" + std::to_string(idx) + "]";
    return at(arr == RI ? "ri" : "ii", idx_text("ios", idx));
  }
  std::string signature(const std::string &fn) const override {
    return "const real *" + fn + "(real *ri, real *ii, const real *W, const int *ios, int m, int dist)";
  }
  std::string loop_head(const Member &mb) const override {
    return "  for (; m > 0; --m, ri += dist, ii += dist, W += " + std::to_string(length(mb.n)) + ") {\n";
  }
  std::string loop_tail(const Member &) const override { return "  }\n  return W;\n"; }
  // Describes the table layout that the loads in twiddles() expect. For t2 radix 4 it lists cos 1,
  // sin 1, cos 3, sin 3, matching W slots 0 to 3, so the entries must keep the order of stored().
  std::string program(const Member &m) const {
    std::string s;
    if (stored_.empty()) {
      s = "{twop_all_powers, 0, " + std::to_string(m.n) + "}, ";
    } else {
      for (int p : stored(m.n))
        s += "{twop_cos, 0, " + std::to_string(p) + "}, {twop_sin, 0, " + std::to_string(p) + "}, ";
    }
    return s + "{twop_next, 1, 0}";
  }
  std::string descriptor(const Member &m) const override {
    std::string nm = member_name(m);
    return "const twiddle_step " + nm + "_program[] = {" + program(m) + "};\n" + "const dft_twiddle_desc " + nm +
           "_desc = {" + std::to_string(m.n) + ", \"" + nm + "\", " + nm + "_program, " + counts_text(m) +
           ", &twiddle_traits, 0, 0, 0};\n";
  }
  std::string desc_type() const override { return "dft_twiddle_desc"; }
  std::string kernel_type() const override { return "dft_twiddle_codelet"; }

 private:
  std::map<int, std::vector<int>> stored_;
};

// --------------------------------------------------------- square twiddle

class Square : public Twiddle {
 public:
  // The empty map means that the kernels read powers 1..r-1 and that input() feeds arbitrary
  // pairs. The Twiddle constructor has already set its own registrar, which the body replaces.
  Square(std::string fam, std::vector<Member> ms) : Twiddle(std::move(fam), std::move(ms), {}) {
    registrar = "dft_ditf_codelet_register";
  }
  // slot of point k of row j: j*r + k
  void build(Dag &, const Member &m) const override {
    int r = m.n;
    Cxs w = twiddles(r);
    // Rows are loaded and stored in turn, yet for r = 2 row 0 stores slot 2, which row 1 loads.
    // The emitted code still reads the old value, because Family::body holds the stores back until
    // the last load is out.
    for (int j = 0; j < r; ++j) {
      Cxs row(r);
      for (int k = 0; k < r; ++k) row[k] = {load(RI, j * r + k), load(II, j * r + k)};
      Cxs y = dft(r, row, -1);
      for (int q = 0; q < r; ++q) {
        Cx z = q == 0 ? y[q] : mul_conj(y[q], w[q]);
        // Output q of row j lands at row q, column j, so the block ends up transposed and the
        // twiddle depends on q alone.
        store(RI, q * r + j, z.re);
        store(II, q * r + j, z.im);
      }
    }
  }
  bool readable(int arr, int idx, const Member &m) const override {
    if (arr == W) return idx >= 0 && idx < length(m.n);
    return (arr == RI || arr == II) && idx >= 0 && idx < m.n * m.n;
  }
  Slots reference(const Member &m) const override {
    int r = m.n;
    Slots s;
    for (int j = 0; j < r; ++j) {
      std::vector<C> row(r);
      for (int k = 0; k < r; ++k) row[k] = {input(RI, j * r + k, m), input(II, j * r + k, m)};
      std::vector<C> y = naive_dft(row);
      for (int q = 0; q < r; ++q) {
        C z = q == 0 ? y[q] : cmul(y[q], conj(power(q, m)));
        s[{RI, q * r + j}] = z.re;
        s[{II, q * r + j}] = z.im;
      }
    }
    return s;
  }
  std::string address(int arr, int idx, const Member &m) const override {
    if (arr == W) return "W[" + std::to_string(idx) + "]";
    // The slot splits back into row and point: for r = 4, slot 9 is row 2, point 1, giving vs[2] +
    // is[1]; slot 8 gives vs[2], and slot 0 an empty offset.
    std::string row = idx_text("vs", idx / m.n), pt = idx_text("is", idx % m.n);
    std::string off = row.empty() ? pt : pt.empty() ? row : row + " + " + pt;
    return at(arr == RI ? "ri" : "ii", off);
  }
  std::string signature(const std::string &fn) const override {
    return "const real *" + fn + "(real *ri, real *ii, const real *W, const int *is, const int *vs, int m, int dist)";
  }
  std::string kernel_type() const override { return "dft_ditf_codelet"; }
};

// tables() picks families by position, so inserting one before the end means changing its indices
// too. The numbers in a member are the size, then the add, mul and fma counts.
std::vector<std::unique_ptr<Family>> make_families() {
  std::vector<std::unique_ptr<Family>> f;
  f.emplace_back(new Direct("n1", {{2, 4, 0, 0},     {3, 10, 2, 2},    {4, 16, 0, 0},    {5, 26, 6, 6},
                                   {6, 32, 4, 4},    {7, 36, 12, 24},  {8, 52, 4, 0},    {9, 60, 20, 20},
                                   {10, 72, 12, 12}, {11, 60, 20, 80}, {12, 88, 8, 8},   {13, 138, 30, 38},
                                   {14, 100, 24, 48}, {15, 128, 28, 28}, {16, 136, 16, 8}}));
  f.emplace_back(new Direct("m1", {{16, 136, 16, 8}, {32, 340, 52, 32}, {64, 808, 144, 104}}));
  f.emplace_back(new Twiddle("t1",
                             {{2, 4, 2, 2},      {3, 10, 6, 6},     {4, 16, 6, 6},     {5, 26, 14, 14},
                              {6, 32, 14, 14},   {7, 36, 24, 36},   {8, 52, 18, 14},   {9, 60, 36, 36},
                              {10, 72, 30, 30},  {12, 88, 30, 30},  {15, 128, 56, 56}, {16, 136, 46, 38},
                              {32, 340, 114, 94}, {64, 808, 270, 230}},
                             {}));
  f.emplace_back(new Twiddle(
      "t2", {{4, 16, 8, 8}, {8, 56, 26, 18}, {16, 156, 68, 40}, {32, 376, 168, 112}, {64, 880, 386, 274}},
      {{4, {1, 3}}, {8, {1, 3, 7}}, {16, {1, 3, 9, 15}}, {32, {1, 3, 9, 27}}, {64, {1, 3, 9, 27, 63}}}));
  // The counts cover the r rows of a block: radix 4 has 64, 24, 24, four times the 16, 6, 6 of t1.
  f.emplace_back(new Square("q1", {{2, 8, 4, 4},
                                   {4, 64, 24, 24},
                                   {8, 416, 144, 112},
                                   {3, 30, 18, 18},
                                   {5, 130, 70, 70},
                                   {6, 192, 84, 84}}));
  return f;
}

}  // namespace

long double Family::input(int arr, int idx, const Member &m) const { return noise(arr, idx, m.n); }

const std::vector<std::unique_ptr<Family>> &families() {
  // Built on the first call and kept until exit, so the raw pointers that tables() takes from it
  // stay valid.
  static const std::vector<std::unique_ptr<Family>> f = make_families();
  return f;
}

const std::vector<TableSpec> &tables() {
  static const std::vector<TableSpec> t = [] {
    const auto &f = families();
    // f[0] to f[3] are n1, m1, t1 and t2, and f[4] is q1, in the order make_families adds them.
    return std::vector<TableSpec>{{"dft_codelet_table", {f[0].get(), f[1].get(), f[2].get(), f[3].get()}},
                                  {"dft_q1_codelet_table", {f[4].get()}}};
  }();
  return t;
}

const std::map<std::string, std::string> &count_waivers() {
  static const std::map<std::string, std::string> w = {
  };
  return w;
}

}  // namespace gen
