#include "base/sample_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qorv::base {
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

// Differences of four seeds by hand: sorted -0.5, 0, 0.5, 1.
TEST(Spread, QuantilesBetweenTheOrderStatistics) {
  const std::vector<double> values = {0.5, 0, 1, -0.5};
  const SampleSpread spread = Spread(values);
  EXPECT_DOUBLE_EQ(spread.median, 0.25);  // halfway between 0 and 0.5
  EXPECT_DOUBLE_EQ(spread.p10, -0.35);    // 0.3 of the way from -0.5 to 0
  EXPECT_DOUBLE_EQ(spread.p90, 0.85);     // 0.7 of the way from 0.5 to 1
  const std::vector<double> one = {2};
  EXPECT_EQ(Spread(one).p10, 2);
  EXPECT_EQ(Spread(one).p90, 2);
  EXPECT_TRUE(std::isnan(Spread({}).median));
}

// With four values the bootstrap's means take one of 4^4 equally likely resamples; the
// interval from 10000 draws must lie close to the 2.5th and 97.5th percentiles of that
// exact distribution, counted here resample by resample.
TEST(Bootstrap, MatchesTheEnumeratedResamples) {
  const std::vector<double> values = {0.5, 0, 1, -0.5};
  std::vector<double> means;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 4; ++c)
        for (int d = 0; d < 4; ++d) means.push_back((values[a] + values[b] + values[c] + values[d]) / 4);
  std::sort(means.begin(), means.end());
  // The share of exact resample means at or below x.
  auto share_below = [&](double x) {
    return static_cast<double>(std::upper_bound(means.begin(), means.end(), x + 1e-12) - means.begin()) / 256.0;
  };
  const Interval interval = BootstrapMeanInterval(values);
  // A step of the exact distribution is 1/256 or more: the bounds sit on the step that holds
  // the percentile, give or take the draws' own error.
  EXPECT_GE(share_below(interval.low), 0.015);
  EXPECT_LE(share_below(interval.low - 0.125), 0.035);
  EXPECT_GE(share_below(interval.high), 0.965);
  EXPECT_LE(share_below(interval.high - 0.125), 0.985);
  EXPECT_LT(interval.low, 0.25);
  EXPECT_GT(interval.high, 0.25);
}

TEST(Bootstrap, FixedSeedAndEdgeCases) {
  const std::vector<double> values = {31.2, 29.8, 33.1, 30.4, 28.9, 32.6, 31.7, 30.0, 29.5, 32.8};
  const Interval first = BootstrapMeanInterval(values), again = BootstrapMeanInterval(values);
  EXPECT_EQ(first.low, again.low);
  EXPECT_EQ(first.high, again.high);
  const Interval other = BootstrapMeanInterval(values, kBootstrapResamples, kBootstrapSeed + 1);
  EXPECT_NE(first.low, other.low);
  EXPECT_NEAR(first.low, other.low, 0.2);
  // Near the Student t interval 31.0 +- 1.07 for these values, a little narrower (the
  // bootstrap ignores the t factor's width for small samples).
  EXPECT_GT(first.low, 31.0 - 1.07);
  EXPECT_LT(first.low, 31.0 - 0.6);
  EXPECT_LT(first.high, 31.0 + 1.07);
  EXPECT_GT(first.high, 31.0 + 0.6);

  const std::vector<double> equal = {30, 30, 30};
  EXPECT_EQ(BootstrapMeanInterval(equal).low, 30);
  EXPECT_EQ(BootstrapMeanInterval(equal).high, 30);
  const std::vector<double> one = {30};
  EXPECT_TRUE(std::isnan(BootstrapMeanInterval(one).low));
  EXPECT_TRUE(std::isnan(BootstrapMeanInterval({}).high));
}

// The central 95 % range against the binomial probabilities summed here term by term.
TEST(BinomialShareRange, AgainstTheSummedProbabilities) {
  auto exact = [](int n, double p) {
    double term = std::pow(1 - p, n), cumulative = 0;  // P(X = 0)
    int low = -1;
    for (int k = 0; k <= n; ++k) {
      cumulative += term;
      if (low < 0 && cumulative >= 0.025) low = k;
      if (cumulative >= 0.975) return Interval{low / static_cast<double>(n), k / static_cast<double>(n)};
      term *= (n - k) / (k + 1.0) * p / (1 - p);
    }
    return Interval{NAN, NAN};
  };
  const struct {
    int n;
    double p;
    int low, high;  // the counts, known
  } cases[] = {{20, 0.5, 6, 14}, {100, 0.05, 1, 10}, {111, 0.05, 2, 10}, {555, 0.05, 18, 38}, {3000, 0.05, 127, 174}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const Interval range = BinomialShareRange(c.n, c.p), summed = exact(c.n, c.p);
    EXPECT_DOUBLE_EQ(range.low, c.low / static_cast<double>(c.n));
    EXPECT_DOUBLE_EQ(range.high, c.high / static_cast<double>(c.n));
    EXPECT_DOUBLE_EQ(range.low, summed.low);
    EXPECT_DOUBLE_EQ(range.high, summed.high);
  }
  // Four million bits at 1e-3: near the normal range 4000 +- 1.96 * 63.2.
  const Interval bits = BinomialShareRange(4000000, 1e-3);
  EXPECT_NEAR(bits.low * 4e6, 4000 - 124, 2);
  EXPECT_NEAR(bits.high * 4e6, 4000 + 124, 2);
  EXPECT_EQ(BinomialShareRange(50, 0).high, 0);
  EXPECT_EQ(BinomialShareRange(50, 1).low, 1);
  EXPECT_TRUE(std::isnan(BinomialShareRange(0, 0.1).low));
  EXPECT_TRUE(std::isnan(BinomialShareRange(50, NAN).low));
}

}  // namespace
}  // namespace qorv::base
