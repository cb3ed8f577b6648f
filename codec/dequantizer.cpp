// Inverse quantizer, shared with the decoder: levels back to DCT coefficients.
#include <algorithm>
#include <cstdlib>

#include "codec/inverse_transform.h"

namespace qorv::codec {

void Dequantize(const std::int32_t levels[64], int qp, int type, std::int32_t coefficients[64]) {
  if (qp == 0) {
    std::copy(levels, levels + 64, coefficients);
    return;
  }
  const int even_correction = (qp % 2 == 0) ? 1 : 0;
  for (int i = 0; i < 64; ++i) {
    const int level = levels[i];
    if (level == 0) {
      coefficients[i] = 0;
      continue;
    }
    // The correction keeps every result odd when qp is even: level -3 at qp 4 gives 4 * 7 - 1 =
    // 27, stored as -27.
    const int magnitude = qp * (2 * std::abs(level) + 1) - even_correction;
    coefficients[i] = level < 0 ? -magnitude : magnitude;
  }
  // Intra DC has a fixed step of 8 whatever qp is, so this replaces the loop's value.
  if (type == INTRA || type == INTRA_Q) coefficients[0] = levels[0] * 8;
}

}  // namespace qorv::codec
