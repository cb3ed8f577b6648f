#include "lab/bjontegaard.h"

#include <limits>

namespace qorv {

BjontegaardDelta Bjontegaard(std::span<const RatePoint>, std::span<const RatePoint>) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {false, "not implemented yet", nan, nan};
}

}  // namespace qorv
