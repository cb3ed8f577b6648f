// Mean, spread and 95 % confidence interval of a small sample, such as one figure measured
// over a handful of random seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qorv::base {

// count: the number of values. sd: the sample standard deviation (divisor count - 1).
// The interval is mean +- t(0.975, count - 1) * sd / sqrt(count) (Student t), its half width
// ci95_half. With no values every figure is NaN; with one value the mean is that value and
// sd and the interval are NaN, since one value says nothing about the spread.
struct SampleSummary {
  std::size_t count;
  double mean;
  double sd;
  double ci95_half;
  double ci95_low;
  double ci95_high;
};

SampleSummary Summarize(std::span<const double> values);

// The 0.975 quantile of Student's t distribution with df degrees of freedom (df >= 1; df 0
// gives NaN): tabulated for df 1..30, a series in 1/df beyond, exact to three decimals.
double StudentT975(std::size_t df);

// The q-quantile (0 <= q <= 1) of values sorted in ascending order, linear between the order
// statistics at (count - 1) q: the median at 0.5, the extremes at 0 and 1. NaN for none.
double SortedQuantile(std::span<const double> sorted, double q);

// Median and the 10th and 90th percentiles: where a skewed sample lies, without assuming a
// shape. NaN for no value.
struct SampleSpread {
  double median;
  double p10;
  double p90;
};
SampleSpread Spread(std::span<const double> values);

struct Interval {
  double low;
  double high;
};

// The percentile bootstrap's 95 % interval of the mean: `resamples` samples of count values
// drawn with replacement, the 2.5th and 97.5th percentiles of their means. It needs no normal
// shape, so it suits a few skewed values (a picture lost whole or not). The draws come from a
// generator started at `seed` and use no library distribution, so the same values give the
// same interval in every run and on every machine. NaN for fewer than two values.
inline constexpr std::uint64_t kBootstrapSeed = 0x5eed2027;
inline constexpr std::size_t kBootstrapResamples = 10000;
Interval BootstrapMeanInterval(std::span<const double> values, std::size_t resamples = kBootstrapResamples,
                               std::uint64_t seed = kBootstrapSeed);

// The central 95 % range of the share of events among `trials` independent draws that each
// come out with probability p: [low, high] / trials, where low is the smallest count k with
// P(X <= k) >= 0.025 and high the smallest with P(X <= k) >= 0.975 for X ~ binomial(trials, p),
// so at most 2.5 % lies outside on either side. A share outside is hard to explain by chance.
Interval BinomialShareRange(std::uint64_t trials, double p);

}  // namespace qorv::base
