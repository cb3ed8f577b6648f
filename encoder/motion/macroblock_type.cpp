// The first INTRA/INTER choice: INTRA when the block's deviation from its own mean is well
// below the best matching error.
#include "encoder/common/encoder_context.h"
#include "encoder/motion/motion_estimation.h"

namespace qorv {

int ChooseMacroblockType(EncoderContext& e, const std::uint8_t* source, int x, int y, std::int32_t sad) {
  const std::uint8_t* block = source + y * e.settings.pels + x;
  int sum = 0;
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) sum += block[r * e.settings.pels + k];
  const int mean = sum / 256;
  int deviation = 0;
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) deviation += ABSOLUTE_DIFFERENCE[block[r * e.settings.pels + k] - mean + 255];
  return deviation < sad - INTRA_BIAS ? codec::INTRA : codec::INTER;
}

}  // namespace qorv
