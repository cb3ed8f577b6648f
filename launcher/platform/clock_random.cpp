/*
 * Draws integers from one Mersenne Twister engine whose state carries over between calls.
 */
#include "launcher/platform/clock_random.h"

#include <chrono>

namespace qorv::platform {

void ClockRandom::SeedFromClock() {
  engine_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
}

int ClockRandom::Below(int bound) {
  // The distribution requires its lower limit not to exceed its upper.
  if (bound <= 1) return 0;
  return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

}  // namespace qorv::platform
