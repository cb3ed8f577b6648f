// Decoder side of a macroblock, shared with the decoder: levels back to samples, clipping,
// and the store into a picture.
#include <algorithm>

#include "codec/inverse_transform.h"
#include "codec/macroblock_layout.h"

namespace qorv {

void DecodeMacroblock(const MacroblockCoefficients& levels, int qp, int type, MacroblockSamples& samples) {
  std::int32_t coefficients[64];
  std::int32_t block[64];
  for (int b = 0; b < 6; ++b) {
    Dequantize(levels.data() + 64 * b, qp, type, coefficients);
    InverseDct(coefficients, block);
    ScatterBlock(block, b, samples);
  }
}

void ClipMacroblockPlain(MacroblockSamples& samples) {
  for (auto& v : samples) v = std::clamp(v, 0, 255);
}

void StoreMacroblockPlain(const PictureGeometry& size, int column, int row, const MacroblockSamples& samples,
                          Image& image) {
  const int x = 16 * column;
  const int y = 16 * row;
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k)
      image.lum[static_cast<std::size_t>(y + r) * size.pels + x + k] =
          static_cast<std::uint8_t>(samples[r * 16 + k]);
  const int cx = 8 * column;
  const int cy = 8 * row;
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      const std::size_t at = static_cast<std::size_t>(cy + r) * size.chroma_pels + cx + k;
      image.cr[at] = static_cast<std::uint8_t>(samples[kCrOffset + r * 8 + k]);
      image.cb[at] = static_cast<std::uint8_t>(samples[kCbOffset + r * 8 + k]);
    }
  }
}

void ClipMacroblock(MacroblockSamples& samples) { ClipMacroblockSse2(samples); }

void StoreMacroblock(const PictureGeometry& size, int column, int row, const MacroblockSamples& samples,
                     Image& image) {
  StoreMacroblockSse2(size, column, row, samples, image);
}

}  // namespace qorv
