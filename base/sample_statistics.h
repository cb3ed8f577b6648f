// Mean, spread and 95 % confidence interval of a small sample, such as one figure measured
// over a handful of random seeds.
#pragma once

#include <cstddef>
#include <span>

namespace qorv {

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

}  // namespace qorv
