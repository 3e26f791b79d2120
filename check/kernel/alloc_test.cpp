/*
 * Exercises the kernel allocator on its edge cases: zero size, null on free, the 16-byte alignment
 * of SIMD builds, and a request too large to serve.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "kernel/kernel.h"

using namespace VREK_NS;

TEST(Alloc, ZeroBytesGivesFreeableBlock) {
  void *p = kernel_malloc(0);
  ASSERT_NE(p, nullptr);
  kernel_free(p);
  kernel_free(nullptr);
}

TEST(Alloc, VectorBuildsAlign16) {
  for (std::size_t n : {1u, 3u, 17u, 1000u}) {
    void *p = kernel_malloc(n);
#if VREK_SIMD
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
#endif
    kernel_free(p);
  }
}

TEST(Alloc, FailureIsTheAllocAssertion) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer reports the failed allocation itself";
#endif
  // EXPECT_EXIT runs the call in a child process, so the exit leaves the test run alive.
  EXPECT_EXIT(kernel_malloc(SIZE_MAX / 2), ::testing::ExitedWithCode(1),
              "^vrek: kernel/alloc:384: assertion failed: p\n$");
}
