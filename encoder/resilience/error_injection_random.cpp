// The injection's own pseudo-random generator: nothing else draws from it, so a seed
// reproduces the damage.
#include "encoder/resilience/error_injection.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

void SeedErrorRandom(EncoderContext& e, std::uint32_t seed) { e.error_injection.random_state = seed; }

int ErrorRandom(EncoderContext& e) {
  e.error_injection.random_state = e.error_injection.random_state * 214013u + 2531011u;
  return static_cast<int>((e.error_injection.random_state >> 16) & 0x7FFFu);
}

}  // namespace qorv
