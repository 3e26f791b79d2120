// The option loop's short-option string and integer arguments.
#include <gtest/gtest.h>

#include <climits>

#include "korrin2/bench-main.h"

using namespace VREK_BENCH_NS;

namespace {

TEST(CommandLine, ShortOptionsFromTheTable) {
  char *s = make_short_options(bench_option_table());
  EXPECT_STREQ(s, "a:d:hi:Is:t:r:o:v::y:");
  bench_free(s);
  // Rows with a flag pointer, values of 256 and above and unprintable
  // values have no short letter.
  int flag = 0;
  const option rows[] = {{"x", required_argument, &flag, 'x'},
                         {"y", no_argument, nullptr, 300},
                         {"z", no_argument, nullptr, 7},
                         {"w", optional_argument, nullptr, 'w'},
                         {nullptr, 0, nullptr, 0}};
  s = make_short_options(rows);
  EXPECT_STREQ(s, "w::");
  bench_free(s);
}

TEST(CommandLine, IntegerArgumentsLikeAtoiButClamped) {
  const struct {
    const char *text;
    int value;
  } cases[] = {{"42", 42},
               {"  -7x", -7},
               {"foo", 0},
               {"", 0},
               {"+3", 3},
               {"99999999999", INT_MAX},
               {"-99999999999", INT_MIN}};
  for (const auto &c : cases) EXPECT_EQ(bench_atoi(c.text), c.value) << c.text;
}

TEST(CommandLine, UsageWrapsByTheProgramNameLength) {
  ::testing::internal::CaptureStdout();
  usage("a-program-name-of-exactly-fifty-characters-in-all-", bench_option_table());
  std::string text = ::testing::internal::GetCapturedStdout();
  // From 49 characters on the first row no longer fits beside the name.
  EXPECT_EQ(
      text.rfind(
          "Usage: a-program-name-of-exactly-fifty-characters-in-all-\n\t [--accuracy | -a arg] [--accuracy-rounds arg]\n",
          0),
      0u)
      << text;
}

}  // namespace
