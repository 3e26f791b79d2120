// The vector availability check: its steps run with a fake feature word and
// a trial instruction that traps, the real check on this processor, and the
// assertion on the sign mask.
#include <gtest/gtest.h>

#include "kernel/precision.h"

#if VREK_SIMD

#include <csignal>
#include <cstdint>

#include "simd/check.h"
#include "simd/simd.h"

namespace VREK_NS {
namespace {

#if VREK_ISA == VREK_ISA_SSE
constexpr int feature_bit = 25;
int have_simd() { return have_simd_sse(); }
int probe() { return sse_probe(); }
const real *sign_mask() { return sse_mpmp; }
const char *const mask_failure =
    "^vrek: simd/sse:82: assertion failed: ALIGNED\\(&X\\(sse_mpmp\\)\\)\n$";
#elif VREK_ISA == VREK_ISA_SSE2
constexpr int feature_bit = 26;
int have_simd() { return have_simd_sse2(); }
int probe() { return sse2_probe(); }
const real *sign_mask() { return sse2_mp; }
const char *const mask_failure =
    "^vrek: simd/sse2:82: assertion failed: ALIGNED\\(&X\\(sse2_mp\\)\\)\n$";
#endif

// The fakes count their calls.
int feature_queries = 0, probes_run = 0;
std::uint32_t feature_word_value = 0;

std::uint32_t fake_feature_word() {
  ++feature_queries;
  return feature_word_value;
}

// An illegal instruction (ud2), as a processor without the instruction set
// would see the trial.
void trapping_trial() { __builtin_trap(); }
void harmless_trial() {}

int trapping_probe() {
  ++probes_run;
  return sigill_probe(trapping_trial);
}
int succeeding_probe() {
  ++probes_run;
  return 1;
}

void marker_handler(int) {}

// The handler for SIGILL now.
void (*current_sigill_handler())(int) {
  struct sigaction now = {};
  sigaction(SIGILL, nullptr, &now);
  return now.sa_handler;
}

// Installs marker_handler for the test and puts the old handler back.
class SimdCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    feature_queries = probes_run = 0;
    struct sigaction marker = {};
    marker.sa_handler = marker_handler;
    sigemptyset(&marker.sa_mask);
    ASSERT_EQ(sigaction(SIGILL, &marker, &saved_), 0);
  }
  void TearDown() override { sigaction(SIGILL, &saved_, nullptr); }

  struct sigaction saved_ = {};
};

TEST_F(SimdCheck, WithoutTheFeatureBitNoProbeRuns) {
  simd_check_state state;
  feature_word_value = ~(std::uint32_t{1} << feature_bit);
  EXPECT_EQ(simd_check(&state, fake_feature_word, feature_bit, succeeding_probe), 0);
  EXPECT_EQ(feature_queries, 1);
  EXPECT_EQ(probes_run, 0);
  EXPECT_EQ(current_sigill_handler(), &marker_handler);
}

TEST_F(SimdCheck, ATrappedTrialAnswersZeroAndPutsTheHandlerBack) {
  simd_check_state state;
  feature_word_value = std::uint32_t{1} << feature_bit;
  EXPECT_EQ(simd_check(&state, fake_feature_word, feature_bit, trapping_probe), 0);
  EXPECT_EQ(probes_run, 1);
  EXPECT_EQ(current_sigill_handler(), &marker_handler);
  // SIGILL is not left blocked by the jump out of the handler.
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  EXPECT_FALSE(sigismember(&blocked, SIGILL));
  // The probe works again after a trap, and restores the handler after a
  // trial that runs.
  EXPECT_EQ(sigill_probe(trapping_trial), 0);
  EXPECT_EQ(sigill_probe(harmless_trial), 1);
  EXPECT_EQ(current_sigill_handler(), &marker_handler);
}

TEST_F(SimdCheck, TheFirstAnswerIsKept) {
  simd_check_state state;
  feature_word_value = std::uint32_t{1} << feature_bit;
  EXPECT_EQ(simd_check(&state, fake_feature_word, feature_bit, succeeding_probe), 1);
  feature_word_value = 0;
  EXPECT_EQ(simd_check(&state, fake_feature_word, feature_bit, trapping_probe), 1);
  EXPECT_EQ(simd_check(&state, fake_feature_word, feature_bit, trapping_probe), 1);
  EXPECT_EQ(feature_queries, 1);
  EXPECT_EQ(probes_run, 1);

  simd_check_state refused;
  EXPECT_EQ(simd_check(&refused, fake_feature_word, feature_bit, succeeding_probe), 0);
  feature_word_value = ~std::uint32_t{0};
  EXPECT_EQ(simd_check(&refused, fake_feature_word, feature_bit, succeeding_probe), 0);
  EXPECT_EQ(feature_queries, 2);
}

// SSE and SSE2 belong to every x86-64 processor.
TEST_F(SimdCheck, ThisProcessorRunsTheVectorKernels) {
  EXPECT_TRUE((cpu_feature_word() >> feature_bit) & 1u);
  EXPECT_EQ(probe(), 1);
  EXPECT_EQ(current_sigill_handler(), &marker_handler);
  EXPECT_EQ(have_simd(), 1);
  EXPECT_EQ(have_simd(), 1);
  EXPECT_EQ(current_sigill_handler(), &marker_handler);
}

TEST(SimdCheckDeathTest, AMisalignedSignMaskEndsTheProcess) {
  simd_sign_mask_check(sign_mask());
  alignas(16) static const real moved[8] = {};
  EXPECT_EXIT(simd_sign_mask_check(moved + 1), ::testing::ExitedWithCode(1), mask_failure);
}

}  // namespace
}  // namespace VREK_NS

#endif
