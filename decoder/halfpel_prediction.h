// Luminance prediction of one macroblock straight from the reference picture. The encoder
// interpolates the whole reference once per picture; the decoder reads only the blocks its
// vectors point at, with the same arithmetic (halves rounding upward, the last row and column
// standing in for their missing neighbours), so the samples equal the encoder's.
#pragma once

#include <cstdint>

namespace qorvdec {

// The 16x16 samples at full-pel position (x, y) plus the half-pel offsets (0 or 1).
void PredictLumaBlock(const std::uint8_t* lum, int pels, int lines, int x, int y, int half_x, int half_y,
                      std::int32_t prediction[256]);

}  // namespace qorvdec
