// Quantizer of the encoder: DCT coefficients to the levels that are sent.
#include <algorithm>

#include "encoder/transform/quantizer_level.h"
#include "encoder/transform/transform.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

using quantizer::IntraDcLevel;
using quantizer::Level;

void QuantizePlain(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]) {
  // Copying the coefficients unchanged also keeps qp = 0 away from Level, which divides by 2 * qp.
  if (qp == 0) {
    std::copy(coefficients, coefficients + 64, levels);
    return;
  }
  if (type == codec::INTRA || type == codec::INTRA_Q) {
    levels[0] = IntraDcLevel(coefficients[0]);
    for (int i = 1; i < 64; ++i) levels[i] = Level(coefficients[i], qp, 0);
    return;
  }
  // Subtracting qp / 2 widens the range that becomes 0: with qp = 5, a coefficient of -31 gives
  // -(29 / 10) = -2 here, but -3 as an intra AC level.
  for (int i = 0; i < 64; ++i) levels[i] = Level(coefficients[i], qp, qp / 2);
}

void Quantize(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]) {
  ActiveQuantizerKernels().quantize(coefficients, qp, type, levels);
}

}  // namespace qorv::encoder
