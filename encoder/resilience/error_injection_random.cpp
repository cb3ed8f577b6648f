// The injection's own pseudo-random generator: nothing else draws from it, so a seed
// reproduces the damage.
#include "encoder/resilience/error_injection.h"

namespace qorv {

void SeedErrorRandom(std::uint32_t seed) { error_injection.random_state = seed; }

int ErrorRandom() {
  error_injection.random_state = error_injection.random_state * 214013u + 2531011u;
  return static_cast<int>((error_injection.random_state >> 16) & 0x7FFFu);
}

}  // namespace qorv
