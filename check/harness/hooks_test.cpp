// User options of the product hooks: what each sets, how numbers are read.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "korrin2/hooks.h"
#include "tests/hook.h"

using namespace VREK_BENCH_NS;

namespace {

// The options write to globals, so the fixture resets them before each test and again after it,
// and no setting leaks into tests outside the fixture.
struct Options : ::testing::Test {
  void SetUp() override {
    bench_flags = use_paranoid = use_wisdom = use_amnesia = 0;
    thread_count = 1;
  }
  void TearDown() override { SetUp(); }
};

// The rows build on each other, so their order matters. "flag= 5x" skips the blank, stops at the x
// and turns 0x2106a into 0x2106f. The repeated "patient" changes nothing, which shows bits are
// OR-ed, not added.
TEST_F(Options, FlagsAccumulate) {
  const struct {
    const char *option;
    int flags;
  } cases[] = {{"patient", 0x20},     {"estimate", 0x60},  {"exhaustive", 0x68},
               {"unaligned", 0x6a},   {"nosimd", 0x2006a}, {"flag=4096", 0x2106a},
               {"flag= 5x", 0x2106f}, {"patient", 0x2106f}};
  for (const auto &c : cases) {
    hook_user_option(c.option);
    EXPECT_EQ(bench_flags, c.flags) << c.option;
  }
  EXPECT_EQ(use_paranoid + use_wisdom + use_amnesia, 0);
  EXPECT_EQ(thread_count, 1);
}

TEST_F(Options, SwitchesAndThreadCount) {
  hook_user_option("paranoid");
  hook_user_option("wisdom");
  hook_user_option("amnesia");
  hook_user_option("nthreads=4");
  EXPECT_EQ(use_paranoid, 1);
  EXPECT_EQ(use_wisdom, 1);
  EXPECT_EQ(use_amnesia, 1);
  EXPECT_EQ(thread_count, 4);
  EXPECT_EQ(bench_flags, 0);
  // Numbers that do not fit an int are clamped, never wrapped.
  hook_user_option("nthreads=99999999999");
  EXPECT_EQ(thread_count, INT_MAX);
  hook_user_option("flag=-99999999999");
  // bench_flags was still 0 here, so the OR leaves the clamped value itself.
  EXPECT_EQ(bench_flags, INT_MIN);
}

// Names match exactly, including case and trailing blanks, and a numeric option without digits is
// rejected rather than read as 0.
TEST_F(Options, AnythingElseIsIgnoredWithAWarning) {
  for (const char *option :
       {"foo", "flag=", "flag=x", "nthreads=", "patient ", "Patient", "wisdom=1", ""}) {
    ::testing::internal::CaptureStderr();
    hook_user_option(option);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("unknown user option: ") + option + ".  Ignoring.\n");
  }
  EXPECT_EQ(bench_flags, 0);
  EXPECT_EQ(thread_count, 1);
  EXPECT_EQ(use_wisdom, 0);
}

TEST(Info, TableRowsInOrder) {
  const char *keys[] = {"name", "version", "cc", "codelet-optim"};
  int i = 0;
  for (info_entry *e = info_table; e->key; ++e, ++i) {
    // Stops before keys is read past its end if the table has grown.
    ASSERT_LT(i, 4);
    EXPECT_STREQ(e->key, keys[i]);
    EXPECT_TRUE(e->value || e->function) << e->key;
  }
  // Catches a table that ended too early.
  EXPECT_EQ(i, 4);
  EXPECT_STREQ(info_table[0].value, "vrek3");
}

}  // namespace
