#include "base/sample_statistics.h"

#include <array>
#include <cmath>
#include <limits>

namespace qorv {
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

}  // namespace qorv
