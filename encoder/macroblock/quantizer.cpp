// Quantizer of the encoder: DCT coefficients to the levels that are sent.
#include <algorithm>
#include <cstdlib>

#include "encoder/macroblock/transform.h"

namespace qorv {

namespace {

constexpr int kMaxLevel = 127;
// The intra DC level is sent in 8 bits, with 0 and 255 reserved.
constexpr int kMinIntraDc = 1;
constexpr int kMaxIntraDc = 254;

inline int WithSign(int magnitude, int value) { return value < 0 ? -magnitude : magnitude; }

}  // namespace

void Quantize(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]) {
  if (qp == 0) {
    std::copy(coefficients, coefficients + 64, levels);
    return;
  }
  if (type == INTRA || type == INTRA_Q) {
    levels[0] = std::clamp(coefficients[0] / 8, kMinIntraDc, kMaxIntraDc);
    for (int i = 1; i < 64; ++i) {
      const int v = coefficients[i];
      levels[i] = std::clamp(WithSign(std::abs(v) / (2 * qp), v), -kMaxLevel, kMaxLevel);
    }
    return;
  }
  // The numerator may go negative for small coefficients; its quotient then truncates to 0.
  for (int i = 0; i < 64; ++i) {
    const int v = coefficients[i];
    levels[i] = std::clamp(WithSign((std::abs(v) - qp / 2) / (2 * qp), v), -kMaxLevel, kMaxLevel);
  }
}

}  // namespace qorv
