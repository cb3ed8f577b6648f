// The injection's own pseudo-random generator: nothing else draws from it, so a seed
// reproduces the damage.
#include "encoder/resilience/error_injection.h"

namespace qorv::encoder {

void SeedErrorRandom(ErrorInjectionState& s, std::uint32_t seed) { s.random_state = seed; }

int ErrorRandom(ErrorInjectionState& s) {
  s.random_state = s.random_state * 214013u + 2531011u;
  return static_cast<int>((s.random_state >> 16) & 0x7FFFu);
}

}  // namespace qorv::encoder
