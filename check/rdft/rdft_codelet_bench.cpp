// Time per transform (per column pair for the halfcomplex twiddle kernel)
// of a few real-data codelets on unit-stride arrays held in cache.
#include <benchmark/benchmark.h>

#include <vector>

#include "kernel/stride.h"
#include "kernel/twiddle.h"
#include "rdft_codelets.h"

namespace VREK_NS {
namespace {

// v transforms of n reals into the one-array halfcomplex layout, out of
// place, as the rdft direct solver lays them out.
void r2hc(benchmark::State &state, r2hc_direct_codelet k, int n) {
  const int v = 64;
  std::vector<real> in(n * v, real(0.25)), out(n * v);
  stride_table is = stride_table_create(n, 1), ros = stride_table_create(n / 2 + 1, 1),
               ios = stride_table_create(n - n / 2, -1);
  for (auto _ : state) {
    k(in.data(), out.data(), out.data() + n, is, ros, ios, v, n, n);
    benchmark::ClobberMemory();
  }
  stride_table_destroy(is);
  stride_table_destroy(ros);
  stride_table_destroy(ios);
  state.SetItemsProcessed(state.iterations() * v);
  state.counters["ns_per_transform"] = benchmark::Counter(
      double(state.iterations() * v), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The inverse: the one-array halfcomplex layout back to n reals.
void hc2r(benchmark::State &state, hc2r_direct_codelet k, int n) {
  const int v = 64;
  std::vector<real> in(n * v, real(0.25)), out(n * v);
  stride_table os = stride_table_create(n, 1), ris = stride_table_create(n / 2 + 1, 1),
               iis = stride_table_create(n - n / 2, -1);
  for (auto _ : state) {
    k(in.data(), in.data() + n, out.data(), ris, iis, os, v, n, n);
    benchmark::ClobberMemory();
  }
  stride_table_destroy(os);
  stride_table_destroy(ris);
  stride_table_destroy(iis);
  state.SetItemsProcessed(state.iterations() * v);
  state.counters["ns_per_transform"] = benchmark::Counter(
      double(state.iterations() * v), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The (m - 1) / 2 column pairs of one radix-r step of size r m, in place,
// as rdft-dit calls the kernel.
void hf(benchmark::State &state, rdft_twiddle_codelet k, const rdft_twiddle_desc *d, int m) {
  const int r = d->radix, n = r * m;
  std::vector<real> a(n, real(0.25));
  twiddle_table *tw = nullptr;
  twiddle_acquire(&tw, d->program, n, r, (m + 1) / 2);
  const real *W = tw->W + twiddle_length(r, d->program);
  stride_table ios = stride_table_create(r, m);
  for (auto _ : state) {
    k(a.data() + 1, a.data() + n - 1, W, ios, m, 1);
    benchmark::ClobberMemory();
  }
  stride_table_destroy(ios);
  twiddle_release(&tw);
  state.SetItemsProcessed(state.iterations() * ((m - 1) / 2));
  state.counters["ns_per_pair"] =
      benchmark::Counter(double(state.iterations() * ((m - 1) / 2)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_r2hc_16(benchmark::State &s) { r2hc(s, r2hc_16, 16); }
void BM_mr2hc_64(benchmark::State &s) { r2hc(s, mr2hc_64, 64); }
void BM_hc2r_16(benchmark::State &s) { hc2r(s, hc2r_16, 16); }
void BM_hf_16(benchmark::State &s) { hf(s, hf_16, &hf_16_desc, 64); }
void BM_hf_16_m7(benchmark::State &s) { hf(s, hf_16, &hf_16_desc, 7); }
BENCHMARK(BM_r2hc_16);
BENCHMARK(BM_mr2hc_64);
BENCHMARK(BM_hc2r_16);
BENCHMARK(BM_hf_16);
BENCHMARK(BM_hf_16_m7);

}  // namespace
}  // namespace VREK_NS
