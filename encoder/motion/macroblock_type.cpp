// The first INTRA/INTER choice: INTRA when the block's deviation from its own mean is well
// below the best matching error.
#include "encoder/motion/motion_estimation.h"

namespace qorv::encoder {

int ChooseMacroblockType(const CoderSettings& settings, const std::uint8_t* source, int x, int y, std::int32_t sad) {
  const int pels = settings.pels;
  const std::uint8_t* block = source + y * pels + x;
  int sum = 0;
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) sum += block[r * pels + k];
  const int mean = sum / 256;
  int deviation = 0;
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) deviation += ABSOLUTE_DIFFERENCE[block[r * pels + k] - mean + 255];
  return deviation < sad - INTRA_BIAS ? codec::INTRA : codec::INTER;
}

}  // namespace qorv::encoder
