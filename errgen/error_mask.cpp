#include "errgen/error_mask.h"

namespace zekra {

uint8_t ErrorMask(RandomState& state, double ber) {
  uint8_t mask = 0;
  for (int i = 0; i < 8; ++i) {
    // Every position costs a draw, hit or not, so copy and pattern modes stay in step.
    if (UniformRandom(state) < ber) mask |= static_cast<uint8_t>(0x80 >> i);
  }
  return mask;
}

}  // namespace zekra
