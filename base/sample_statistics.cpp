#include "base/sample_statistics.h"

#include <limits>

namespace qorv {

double StudentT975(std::size_t) { return std::numeric_limits<double>::quiet_NaN(); }

SampleSummary Summarize(std::span<const double> values) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {values.size(), nan, nan, nan, nan, nan};
}

}  // namespace qorv
