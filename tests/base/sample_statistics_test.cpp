#include "base/sample_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qorv {
namespace {

// Published two-sided 95 % values of Student's t, to three decimals, inside and beyond the
// table (31 is the first value from the series).
TEST(StudentT975, MatchesPublishedValues) {
  const struct {
    std::size_t df;
    double t;
  } cases[] = {{1, 12.706}, {2, 4.303},  {5, 2.571},  {9, 2.262},   {10, 2.228},    {29, 2.045},
               {30, 2.042}, {31, 2.040}, {40, 2.021}, {60, 2.000},  {120, 1.980},   {1000, 1.962},
               {1000000, 1.960}};
  for (const auto& c : cases) EXPECT_NEAR(StudentT975(c.df), c.t, 5e-4) << "df " << c.df;
  EXPECT_TRUE(std::isnan(StudentT975(0)));
}

// The series takes over from the table without a step and falls towards the normal value.
TEST(StudentT975, FallsSteadilyPastTheTable) {
  for (std::size_t df = 2; df <= 200; ++df) EXPECT_LT(StudentT975(df), StudentT975(df - 1)) << "df " << df;
  EXPECT_NEAR(StudentT975(31), 2.0395134, 1e-6);
  EXPECT_NEAR(StudentT975(40), 2.0210754, 1e-6);
}

TEST(Summarize, FiveValuesByHand) {
  const std::vector<double> values = {4, 1, 3, 5, 2};
  const SampleSummary s = Summarize(values);
  EXPECT_EQ(s.count, 5u);
  EXPECT_DOUBLE_EQ(s.mean, 3.0);
  EXPECT_DOUBLE_EQ(s.sd, std::sqrt(2.5));  // squares 10 over n - 1 = 4
  const double half = 2.7764451 * std::sqrt(2.5) / std::sqrt(5.0);  // 1.96324...
  EXPECT_NEAR(s.ci95_half, half, 1e-12);
  EXPECT_NEAR(s.ci95_low, 3.0 - half, 1e-12);
  EXPECT_NEAR(s.ci95_high, 3.0 + half, 1e-12);
}

// Ten seeds of a PSNR figure: the interval the lab tables print.
TEST(Summarize, TenSeedsOfPsnr) {
  const std::vector<double> psnr = {31.2, 29.8, 33.1, 30.4, 28.9, 32.6, 31.7, 30.0, 29.5, 32.8};
  const SampleSummary s = Summarize(psnr);
  EXPECT_NEAR(s.mean, 31.0, 1e-12);
  EXPECT_NEAR(s.sd, 1.4981470, 1e-7);  // sqrt(20.2 / 9)
  EXPECT_NEAR(s.ci95_half, 2.2621572 * 1.4981470 / std::sqrt(10.0), 1e-6);
}

// A large offset must not eat the spread (one-pass sums of squares lose it).
TEST(Summarize, LargeOffsetKeepsTheSpread) {
  const std::vector<double> values = {1e9 + 1, 1e9 + 2, 1e9 + 3};
  EXPECT_DOUBLE_EQ(Summarize(values).sd, 1.0);
}

TEST(Summarize, NoValueOrOneValue) {
  const SampleSummary none = Summarize({});
  EXPECT_EQ(none.count, 0u);
  for (double v : {none.mean, none.sd, none.ci95_half, none.ci95_low, none.ci95_high}) EXPECT_TRUE(std::isnan(v));

  const std::vector<double> one_value = {27.5};
  const SampleSummary one = Summarize(one_value);
  EXPECT_EQ(one.count, 1u);
  EXPECT_EQ(one.mean, 27.5);
  for (double v : {one.sd, one.ci95_half, one.ci95_low, one.ci95_high}) EXPECT_TRUE(std::isnan(v));
}

TEST(Summarize, EqualValuesHaveAZeroWideInterval) {
  const std::vector<double> values = {30.0, 30.0, 30.0, 30.0};
  const SampleSummary s = Summarize(values);
  EXPECT_EQ(s.sd, 0.0);
  EXPECT_EQ(s.ci95_low, 30.0);
  EXPECT_EQ(s.ci95_high, 30.0);
}

}  // namespace
}  // namespace qorv
