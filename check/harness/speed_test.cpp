// Speed reports, the nominal speed figure and the timer settings.
#include <gtest/gtest.h>

#include <string>

#include "korrin2/speed.h"

using namespace VREK_BENCH_NS;

namespace {

TEST(TimeFormat, PicksTheUnitByMagnitude) {
  const struct {
    double t;
    const char *text;
  } cases[] = {{2.5e-7, "250.00 ns"}, {0.0005, "500.00 us"}, {0.0015, "1.50 ms"},
               {1.0, "1.00 s"},       {0.0, "0.00 ns"},      {1e-6, "1.00 us"},
               {1e-3, "1.00 ms"},     {0.999, "999.00 ms"},  {1e300, nullptr}};
  for (const auto &c : cases) {
    char buf[64];
    time_format(c.t, buf);
    if (c.text)
      EXPECT_STREQ(buf, c.text) << c.t;
    else
      EXPECT_LT(std::string(buf).size(), 64u);  // truncated, never overflowing
  }
}

// The figure is 5 n log2 n over the time in microseconds, n being the total point count: 5 * 1024
// * 10 = 51200, and over 10 us that is 5120. The r and k problems count half, a vector of 4 counts
// four times, and one point gives 0 because its logarithm is 0.
TEST(Mflops, NominalCounts) {
  const struct {
    const char *text;
    double t, want;
  } cases[] = {{"1024", 1e-5, 5120.0},  {"1", 1e-5, 0.0},          {"r1024", 1e-5, 2560.0},
               {"k1024", 1e-5, 2560.0}, {"1024*4", 1e-5, 20480.0}, {"32x32", 1e-5, 5120.0}};
  for (const auto &c : cases) {
    bench_problem *p = bench_problem_parse(c.text);
    EXPECT_DOUBLE_EQ(mflops(p, c.t), c.want) << c.text;
    bench_problem_destroy(p);
  }
  bench_problem *p = bench_problem_parse("8");
  p->kind = static_cast<bench_problem_kind>(7);
  EXPECT_EXIT(mflops(p, 1.0), ::testing::ExitedWithCode(1),
              "^bench: korrin2/mflops:[0-9]+: assertion failed: 0\n$");
  // The failing call ran in a child process, so the parent still holds the bad kind and restores a
  // valid one before destroying the problem.
  p->kind = PROBLEM_COMPLEX;
  bench_problem_destroy(p);
}

std::string report(report_fn f, const char *text, std::vector<double> t, double setup = 0.0) {
  bench_problem *p = bench_problem_parse(text);
  p->setup_time = setup;
  ::testing::internal::CaptureStdout();
  f(p, t.data(), static_cast<int>(t.size()));
  std::fflush(stdout);
  bench_problem_destroy(p);
  return ::testing::internal::GetCapturedStdout();
}

TEST(Reports, Formats) {
  // 1024 points in 1e-5 s is 5120 mflops; the median of an even count is
  // the upper middle value; min, max and avg come from the unsorted times.
  std::vector<double> t = {4e-5, 1e-5, 2e-5, 8e-5};
  EXPECT_EQ(report(report_time, "1024", t), "(1e-05 3.75e-05 8e-05 4e-05)\n");
  // The lowest rate comes from the longest time, 51200 / 80 us = 640. The second is the rate of
  // the mean time, 51200 / 37.5 us = 1365.33, not the mean of the four rates.
  EXPECT_EQ(report(report_mflops, "1024", t), "(640 1365.33 5120 1280)\n");
  EXPECT_EQ(report(report_benchmark, "1024", t, 0.25), "5120 1e-05 0.25\n");
  EXPECT_EQ(report(report_time, "8", {3e-6}), "(3e-06 3e-06 3e-06 3e-06)\n");

  // Sets the "at least 10.00 ms" of the longer report below.
  time_min = 0.01;
  verbose_level = 0;
  EXPECT_EQ(report(report_verbose, "1024", t, 0.0015),
            "Problem: 1024, setup: 1.50 ms, time: 10.00 us, ``mflops'': 5120\n");
  verbose_level = 1;
  EXPECT_EQ(report(report_verbose, "1024", t, 0.0015),
            "Problem: 1024, setup: 1.50 ms, time: 10.00 us, ``mflops'': 5120\n"
            "Took 4 measurements for at least 10.00 ms each.\n"
            "Time: min 10.00 us, max 80.00 us, avg 37.50 us, median 40.00 us\n");
  verbose_level = 0;
}

TEST(Timer, InitActsOnceAndKeepsARequestedMinimum) {
  bench_timer_init(0.5, 0);
  EXPECT_EQ(time_min, 0.5);
  EXPECT_EQ(time_repeat, 8);
  // Both arguments differ from the first call's, so a second initialisation would show in either
  // global.
  bench_timer_init(2.0, 3);
  EXPECT_EQ(time_min, 0.5);
  EXPECT_EQ(time_repeat, 8);
  bench_timer_start();
  EXPECT_GE(bench_timer_stop(), 0.0);
}

}  // namespace
