#include "base/sample_statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace qorv::base {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// t(0.975, df) for df 1..30.
constexpr std::array<double, 30> kStudentT975 = {
    12.7062047, 4.3026527, 3.1824463, 2.7764451, 2.5705818, 2.4469119, 2.3646243, 2.3060041,
    2.2621572,  2.2281389, 2.2009852, 2.1788128, 2.1603687, 2.1447867, 2.1314495, 2.1199053,
    2.1098156,  2.1009220, 2.0930241, 2.0859634, 2.0796138, 2.0738731, 2.0686576, 2.0638986,
    2.0595386,  2.0555294, 2.0518305, 2.0484071, 2.0452296, 2.0422725};

// The normal 0.975 quantile, the limit of t for many degrees of freedom.
constexpr double kNormal975 = 1.959963984540054;

// Cornish-Fisher series of t in powers of 1/df around the normal quantile; beyond df 30
// its first four terms are within 1e-6 of the true value.
double StudentT975Series(double df) {
  const double z = kNormal975;
  const double z2 = z * z;
  const double g1 = z * (z2 + 1) / 4;
  const double g2 = z * ((5 * z2 + 16) * z2 + 3) / 96;
  const double g3 = z * (((3 * z2 + 19) * z2 + 17) * z2 - 15) / 384;
  const double g4 = z * ((((79 * z2 + 776) * z2 + 1482) * z2 - 1920) * z2 - 945) / 92160;
  return z + (g1 + (g2 + (g3 + g4 / df) / df) / df) / df;
}

// splitmix64: a small generator whose sequence is fixed by its seed alone.
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// An index below n (< 2^32) from the top 32 random bits, by multiply and shift: no library
// distribution, whose draws differ between standard libraries; the bias is below n / 2^32.
std::size_t RandomIndex(std::uint64_t& state, std::size_t n) {
  return static_cast<std::size_t>(((NextRandom(state) >> 32) * n) >> 32);
}

}  // namespace

double StudentT975(std::size_t df) {
  if (df == 0) return kNaN;
  if (df <= kStudentT975.size()) return kStudentT975[df - 1];
  return StudentT975Series(static_cast<double>(df));
}

SampleSummary Summarize(std::span<const double> values) {
  const std::size_t n = values.size();
  SampleSummary summary{n, kNaN, kNaN, kNaN, kNaN, kNaN};
  if (n == 0) return summary;
  double sum = 0;
  for (double v : values) sum += v;
  summary.mean = sum / static_cast<double>(n);
  if (n == 1) return summary;
  // Two passes: the squares of the deviations, not of the values, keep the precision.
  double squares = 0;
  for (double v : values) squares += (v - summary.mean) * (v - summary.mean);
  summary.sd = std::sqrt(squares / static_cast<double>(n - 1));
  summary.ci95_half = StudentT975(n - 1) * summary.sd / std::sqrt(static_cast<double>(n));
  summary.ci95_low = summary.mean - summary.ci95_half;
  summary.ci95_high = summary.mean + summary.ci95_half;
  return summary;
}

double SortedQuantile(std::span<const double> sorted, double q) {
  if (sorted.empty()) return kNaN;
  const double at = q * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(std::floor(at));
  if (below + 1 >= sorted.size()) return sorted.back();
  return sorted[below] + (at - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

SampleSpread Spread(std::span<const double> values) {
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  return {SortedQuantile(sorted, 0.5), SortedQuantile(sorted, 0.1), SortedQuantile(sorted, 0.9)};
}

Interval BootstrapMeanInterval(std::span<const double> values, std::size_t resamples, std::uint64_t seed) {
  const std::size_t n = values.size();
  if (n < 2 || resamples == 0) return {kNaN, kNaN};
  std::vector<double> means(resamples);
  std::uint64_t state = seed;
  for (double& mean : means) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += values[RandomIndex(state, n)];
    mean = sum / static_cast<double>(n);
  }
  std::sort(means.begin(), means.end());
  return {SortedQuantile(means, 0.025), SortedQuantile(means, 0.975)};
}

Interval BinomialShareRange(std::uint64_t trials, double p) {
  if (trials == 0 || !(p >= 0 && p <= 1)) return {kNaN, kNaN};
  if (p == 0 || p == 1) return {p, p};
  const double n = static_cast<double>(trials);
  const double log_p = std::log(p), log_q = std::log1p(-p), log_n = std::lgamma(n + 1);
  // Below twelve standard deviations under the mean the mass is below 1e-30: start there.
  const double sd = std::sqrt(n * p * (1 - p));
  double k = std::max(0.0, std::floor(n * p - 12 * sd - 1));
  double cumulative = 0;
  double low = kNaN;
  for (; k <= n; ++k) {
    cumulative += std::exp(log_n - std::lgamma(k + 1) - std::lgamma(n - k + 1) + k * log_p + (n - k) * log_q);
    if (std::isnan(low) && cumulative >= 0.025) low = k;
    if (cumulative >= 0.975) break;
  }
  return {low / n, std::min(k, n) / n};
}

}  // namespace qorv::base
