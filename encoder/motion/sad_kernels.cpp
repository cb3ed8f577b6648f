// 16x16 sums of absolute differences and block sums: the plain paths.
#include "encoder/motion/sad_kernels.h"

#include <cstdlib>

#include "encoder/motion/motion_estimation.h"

namespace qorv::encoder {

std::int32_t SadPlain(const std::uint8_t* reference, int reference_stride,
                      const std::uint8_t* source, int source_stride, std::int32_t best) {
  std::int32_t sum = 0;
  for (int row = 0; row < 16; ++row) {
    const std::uint8_t* r = reference + row * reference_stride;
    const std::uint8_t* s = source + row * source_stride;
    for (int k = 0; k < 16; ++k) sum += std::abs(r[k] - s[k]);
    // A sum equal to best goes on. The last row is not checked, so a returned sum may still exceed
    // best and the caller has to compare it.
    if (row < 15 && sum > best) return SAD_GIVE_UP;
  }
  return sum;
}

std::int32_t SadFullPlain(const std::uint8_t* reference, int reference_stride, const std::uint8_t* source) {
  std::int32_t sum = 0;
  for (int row = 0; row < 16; ++row)
    for (int k = 0; k < 16; ++k) sum += std::abs(reference[row * reference_stride + k] - source[row * 16 + k]);
  // At most 256 * 255 = 65280, far from overflow.
  return sum;
}

std::int32_t DeviationPlain(const std::uint8_t* block, int stride, int value) {
  std::int32_t sum = 0;
  for (int row = 0; row < 16; ++row)
    for (int k = 0; k < 16; ++k) sum += std::abs(block[row * stride + k] - value);
  return sum;
}

std::int32_t BlockSumPlain(const std::uint8_t* block, int stride) {
  std::int32_t sum = 0;
  for (int row = 0; row < 16; ++row)
    for (int k = 0; k < 16; ++k) sum += block[row * stride + k];
  return sum;
}

}  // namespace qorv::encoder
