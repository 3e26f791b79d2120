// Time per transform (per column for the twiddle kernels) of the hottest
// vector codelets on interleaved arrays held in cache, in the layouts the
// planner gives them: the counterpart of codelet_bench.cpp, whose scalar
// kernels the same sizes time on split arrays.
#include <benchmark/benchmark.h>

#include "kernel/precision.h"

#if VREK_SIMD

#include <cstdint>
#include <vector>

#include "dft/simd/codelet.h"
#include "dft_codelets.h"
#include "kernel/stride.h"
#include "kernel/twiddle.h"

namespace VREK_NS {
namespace {

// reals on a 16-byte boundary
struct Aligned {
  std::vector<real> storage;
  real *data;
  Aligned(std::size_t n, real value) : storage(n + 16 / sizeof(real), value) {
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(storage.data());
    data = storage.data() + (16 - a % 16) % 16 / sizeof(real);
  }
};

// v transforms of size n, one after the other, out of place.
void direct(benchmark::State &state, dft_direct_codelet k, int n) {
  const int v = 64;
  Aligned in(2 * n * v, real(0.25)), out(2 * n * v, 0);
  stride_table t = stride_table_create(n, 2);
  for (auto _ : state) {
    k(in.data, in.data + 1, out.data, out.data + 1, t, t, v, 2 * n, 2 * n);
    benchmark::ClobberMemory();
  }
  stride_table_destroy(t);
  state.SetItemsProcessed(state.iterations() * v);
  state.counters["ns_per_transform"] = benchmark::Counter(
      double(state.iterations() * v), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One twiddle pass over m adjacent columns of a size r*m transform, in place.
void twiddle(benchmark::State &state, dft_twiddle_codelet k, const dft_twiddle_desc *d,
             int m = 64) {
  const int r = d->radix;
  Aligned x(2 * r * m, real(0.25));
  twiddle_table *tw = nullptr;
  twiddle_acquire(&tw, d->program, r * m, r, m);
  stride_table t = stride_table_create(r, 2 * m);
  for (auto _ : state) {
    k(x.data, x.data + 1, tw->W, t, m, 2);
    benchmark::ClobberMemory();
  }
  stride_table_destroy(t);
  twiddle_release(&tw);
  state.SetItemsProcessed(state.iterations() * m);
  state.counters["ns_per_column"] = benchmark::Counter(
      double(state.iterations() * m), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_n1fv_16(benchmark::State &s) { direct(s, n1fv_16, 16); }
void BM_m1fv_32(benchmark::State &s) { direct(s, m1fv_32, 32); }
void BM_m1fv_64(benchmark::State &s) { direct(s, m1fv_64, 64); }
// The radices of the powers of 3 and 5 beside the power-of-two ones.
void BM_n1fv_5(benchmark::State &s) { direct(s, n1fv_5, 5); }
void BM_t1fv_3(benchmark::State &s) { twiddle(s, t1fv_3, &t1fv_3_desc); }
void BM_t1fv_4(benchmark::State &s) { twiddle(s, t1fv_4, &t1fv_4_desc); }
void BM_t1fv_5(benchmark::State &s) { twiddle(s, t1fv_5, &t1fv_5_desc); }
void BM_t1fv_8(benchmark::State &s) { twiddle(s, t1fv_8, &t1fv_8_desc); }
void BM_t1fv_16(benchmark::State &s) { twiddle(s, t1fv_16, &t1fv_16_desc); }
void BM_t1fv_32(benchmark::State &s) { twiddle(s, t1fv_32, &t1fv_32_desc); }
void BM_t1fv_64(benchmark::State &s) { twiddle(s, t1fv_64, &t1fv_64_desc); }
void BM_t1fv_64_m8(benchmark::State &s) { twiddle(s, t1fv_64, &t1fv_64_desc, 8); }
void BM_t1fv_32_m8(benchmark::State &s) { twiddle(s, t1fv_32, &t1fv_32_desc, 8); }
BENCHMARK(BM_n1fv_16);
BENCHMARK(BM_m1fv_32);
BENCHMARK(BM_m1fv_64);
BENCHMARK(BM_n1fv_5);
BENCHMARK(BM_t1fv_3);
BENCHMARK(BM_t1fv_4);
BENCHMARK(BM_t1fv_5);
BENCHMARK(BM_t1fv_8);
BENCHMARK(BM_t1fv_16);
BENCHMARK(BM_t1fv_32);
BENCHMARK(BM_t1fv_64);
BENCHMARK(BM_t1fv_64_m8);
BENCHMARK(BM_t1fv_32_m8);

}  // namespace
}  // namespace VREK_NS

#endif
