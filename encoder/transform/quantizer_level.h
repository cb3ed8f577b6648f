// The level of one coefficient, shared by the plain and the SSE2 quantizer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace qorv::encoder::quantizer {

constexpr int MAX_LEVEL = 127;
// The intra DC level is sent in 8 bits, with 0 and 255 reserved.
constexpr int MIN_INTRA_DC = 1;
constexpr int MAX_INTRA_DC = 254;

inline int WithSign(int magnitude, int value) { return value < 0 ? -magnitude : magnitude; }

// Intra AC levels subtract nothing; inter levels subtract qp / 2 first. A negative numerator
// truncates to 0.
inline std::int32_t Level(int v, int qp, int subtracted) {
  return std::clamp(WithSign((std::abs(v) - subtracted) / (2 * qp), v), -MAX_LEVEL, MAX_LEVEL);
}

inline std::int32_t IntraDcLevel(int v) { return std::clamp(v / 8, MIN_INTRA_DC, MAX_INTRA_DC); }

}  // namespace qorv::encoder::quantizer
