// Harness utilities: the aligned allocator, the module names of
// assertions, the random generator, the output routine and the harness-wide
// verbosity.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

int verbose_level = 0;

const char *bench_module(const char *file) {
  // Module names are short; a longer path is printed as it is.
  static char buf[256];
  const char *dot = std::strrchr(file, '.');
  std::size_t n = dot ? static_cast<std::size_t>(dot - file) : std::strlen(file);
  if (n >= sizeof buf) return file;
  std::memcpy(buf, file, n);
  buf[n] = 0;
  return buf;
}

void *bench_malloc(std::ptrdiff_t size) {
  void *p = nullptr;
  if (size == 0) size = 1;
  if (size > 0 && posix_memalign(&p, 16, static_cast<std::size_t>(size)) != 0) p = nullptr;
  VREK_BENCH_ASSERT(p);
  return p;
}

void *bench_malloc_array(std::ptrdiff_t count, std::ptrdiff_t size) {
  std::ptrdiff_t bytes = -1;
  if (count >= 0 && size >= 0 && !__builtin_mul_overflow(count, size, &bytes)) {
    return bench_malloc(bytes);
  }
  return bench_malloc(-1);
}

void bench_free(void *p) { std::free(p); }

void bench_free_nonnull(void *p) {
  if (p) bench_free(p);
}

static std::uint32_t rand_state = 1;

int bench_rand() {
  rand_state = rand_state * 214013u + 2531011u;
  return static_cast<int>((rand_state >> 16) & 0x7fff);
}

void bench_srand(unsigned seed) { rand_state = seed; }

void random_seed_set(int seed) { bench_srand(static_cast<unsigned>(seed)); }

void bench_printf(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vprintf(format, ap);
  va_end(ap);
}

int power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace VREK_BENCH_NS
