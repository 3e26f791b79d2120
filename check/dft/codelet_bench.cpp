// Time per transform (per column for the twiddle kernel) of a few complex
// codelets on unit-stride split arrays held in cache.
#include <benchmark/benchmark.h>

#include <vector>

#include "dft_codelets.h"
#include "kernel/stride.h"
#include "kernel/twiddle.h"

namespace VREK_NS {
namespace {

// v transforms of size n, one after the other, out of place.
void direct(benchmark::State &state, dft_direct_codelet k, int n) {
  const int v = 64;
  std::vector<real> in(2 * n * v, real(0.25)), out(2 * n * v);
  stride_table t = stride_table_create(n, 1);
  for (auto _ : state) {
    k(in.data(), in.data() + n * v, out.data(), out.data() + n * v, t, t, v, n, n);
    benchmark::ClobberMemory();
  }
  stride_table_destroy(t);
  state.SetItemsProcessed(state.iterations() * v);
  state.counters["ns_per_transform"] = benchmark::Counter(
      double(state.iterations() * v), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One twiddle pass over m columns of a size r*m transform, in place.  With
// m = 64 the rows lie 64 reals apart and the large radices are bound by the
// cache; m = 7 keeps the rows close, so the kernel's own cost shows.
void twiddle(benchmark::State &state, dft_twiddle_codelet k, const dft_twiddle_desc *d,
             int m = 64) {
  const int r = d->radix;
  std::vector<real> re(r * m, real(0.25)), im(r * m, real(0.5));
  twiddle_table *tw = nullptr;
  twiddle_acquire(&tw, d->program, r * m, r, m);
  stride_table t = stride_table_create(r, m);
  for (auto _ : state) {
    k(re.data(), im.data(), tw->W, t, m, 1);
    benchmark::ClobberMemory();
  }
  stride_table_destroy(t);
  twiddle_release(&tw);
  state.SetItemsProcessed(state.iterations() * m);
  state.counters["ns_per_column"] = benchmark::Counter(
      double(state.iterations() * m), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_n1_16(benchmark::State &s) { direct(s, n1_16, 16); }
void BM_m1_32(benchmark::State &s) { direct(s, m1_32, 32); }
void BM_m1_64(benchmark::State &s) { direct(s, m1_64, 64); }
void BM_t1_8(benchmark::State &s) { twiddle(s, t1_8, &t1_8_desc); }
void BM_t1_16(benchmark::State &s) { twiddle(s, t1_16, &t1_16_desc); }
void BM_t1_32(benchmark::State &s) { twiddle(s, t1_32, &t1_32_desc); }
void BM_t1_64(benchmark::State &s) { twiddle(s, t1_64, &t1_64_desc); }
void BM_t2_32(benchmark::State &s) { twiddle(s, t2_32, &t2_32_desc); }
void BM_t2_64(benchmark::State &s) { twiddle(s, t2_64, &t2_64_desc); }
BENCHMARK(BM_n1_16);
BENCHMARK(BM_m1_32);
BENCHMARK(BM_m1_64);
BENCHMARK(BM_t1_8);
BENCHMARK(BM_t1_16);
BENCHMARK(BM_t1_32);
BENCHMARK(BM_t1_64);
BENCHMARK(BM_t2_32);
BENCHMARK(BM_t2_64);
void BM_t1_64_m7(benchmark::State &s) { twiddle(s, t1_64, &t1_64_desc, 7); }
void BM_t1_32_m7(benchmark::State &s) { twiddle(s, t1_32, &t1_32_desc, 7); }
BENCHMARK(BM_t1_64_m7);
BENCHMARK(BM_t1_32_m7);

}  // namespace
}  // namespace VREK_NS
