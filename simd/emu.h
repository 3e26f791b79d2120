// A plain scalar emulation of the vector vocabulary, lane by lane, for any
// real type and any build: vector<R, 2> is the SSE2 vector of one complex
// double, vector<R, 4> the SSE vector of two complex floats.  Each
// primitive does per lane exactly what the vector instruction does, so a
// test can run a kernel's operations here and compare the vector build's
// results bit for bit.
#ifndef VREK_SIMD_EMU_H
#define VREK_SIMD_EMU_H

#include <cstddef>

#include "kernel/precision.h"

namespace VREK_NS {
namespace simd_emu {

// L lanes of R: L / 2 complex values, (re, im) in lanes (2c, 2c + 1).
template <typename R, int L>
struct vector {
  static_assert(L == 2 || L == 4, "a vector holds one or two complex values");
  R lane[L];
};

template <typename R, int L>
struct constant {
  R lane[L];
};

template <typename R, int L>
constexpr constant<R, L> constant_all(R k) {
  constant<R, L> c{};
  for (int i = 0; i < L; ++i) c.lane[i] = k;
  return c;
}

template <int L, typename R>
vector<R, L> simd_load(const R *p) {
  vector<R, L> x;
  for (int i = 0; i < L; ++i) x.lane[i] = p[i];
  return x;
}

template <typename R, int L>
void simd_store(R *p, const vector<R, L> &x) {
  for (int i = 0; i < L; ++i) p[i] = x.lane[i];
}

// Complex value 0 from p, complex value 1 from p + d.
template <typename R>
vector<R, 4> simd_load_pair(const R *p, std::ptrdiff_t d) {
  return vector<R, 4>{{p[0], p[1], p[d], p[d + 1]}};
}

template <typename R>
void simd_store_pair(R *p, std::ptrdiff_t d, const vector<R, 4> &x) {
  p[0] = x.lane[0];
  p[1] = x.lane[1];
  p[d] = x.lane[2];
  p[d + 1] = x.lane[3];
}

template <typename R, int L>
vector<R, L> simd_add(const vector<R, L> &a, const vector<R, L> &b) {
  vector<R, L> x;
  for (int i = 0; i < L; ++i) x.lane[i] = a.lane[i] + b.lane[i];
  return x;
}

template <typename R, int L>
vector<R, L> simd_sub(const vector<R, L> &a, const vector<R, L> &b) {
  vector<R, L> x;
  for (int i = 0; i < L; ++i) x.lane[i] = a.lane[i] - b.lane[i];
  return x;
}

template <typename R, int L>
vector<R, L> simd_mul_const(const constant<R, L> &k, const vector<R, L> &a) {
  vector<R, L> x;
  for (int i = 0; i < L; ++i) x.lane[i] = k.lane[i] * a.lane[i];
  return x;
}

// (re, im) -> (-im, re); negation flips the sign bit, as the mask does.
template <typename R, int L>
vector<R, L> simd_times_i(const vector<R, L> &a) {
  vector<R, L> x;
  for (int c = 0; c < L; c += 2) {
    x.lane[c] = -a.lane[c + 1];
    x.lane[c + 1] = a.lane[c];
  }
  return x;
}

// The twiddle vector at w: (cos, sin) of one column when L = 2; (cos a,
// cos b, sin a, sin b) of the columns a, b when L = 4.
template <typename R, int L>
void twiddle_broadcast(const R *w, vector<R, L> *wc, vector<R, L> *ws) {
  for (int c = 0; c < L / 2; ++c) {
    wc->lane[2 * c] = wc->lane[2 * c + 1] = w[c];
    ws->lane[2 * c] = ws->lane[2 * c + 1] = w[L / 2 + c];
  }
}

template <typename R, int L>
vector<R, L> lane_product(const vector<R, L> &a, const vector<R, L> &b) {
  vector<R, L> x;
  for (int i = 0; i < L; ++i) x.lane[i] = a.lane[i] * b.lane[i];
  return x;
}

template <typename R, int L>
vector<R, L> simd_twiddle_mul(const R *w, const vector<R, L> &x) {
  vector<R, L> wc, ws;
  twiddle_broadcast(w, &wc, &ws);
  return simd_add(lane_product(wc, x), lane_product(ws, simd_times_i(x)));
}

template <typename R, int L>
vector<R, L> simd_twiddle_mul_conj(const R *w, const vector<R, L> &x) {
  vector<R, L> wc, ws;
  twiddle_broadcast(w, &wc, &ws);
  return simd_sub(lane_product(wc, x), lane_product(ws, simd_times_i(x)));
}

// The vector of a build with real type R: 16 bytes.
template <typename R>
constexpr int lanes_of = static_cast<int>(16 / sizeof(R));

}  // namespace simd_emu
}  // namespace VREK_NS

#endif
