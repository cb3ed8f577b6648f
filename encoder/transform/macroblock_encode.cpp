// Encoder side of a macroblock: source samples in, six blocks of levels out.
#include <algorithm>

#include "codec/macroblock_layout.h"
#include "encoder/transform/transform.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

void LoadMacroblock(const codec::PictureGeometry& size, int column, int row, const codec::Image& image,
                    codec::MacroblockSamples& samples) {
  const int x = 16 * column;
  const int y = 16 * row;
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k)
      samples[r * 16 + k] = image.lum[static_cast<std::size_t>(y + r) * size.pels + x + k];
  const int cx = 8 * column;
  const int cy = 8 * row;
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      const std::size_t at = static_cast<std::size_t>(cy + r) * size.chroma_pels + cx + k;
      samples[codec::CR_OFFSET + r * 8 + k] = image.cr[at];
      samples[codec::CB_OFFSET + r * 8 + k] = image.cb[at];
    }
  }
}

void EncodeMacroblock(const codec::MacroblockSamples& samples, int qp, int type,
                      codec::MacroblockCoefficients& levels) {
  std::int32_t block[64];
  std::int32_t coefficients[64];
  const bool inter = type != codec::INTRA && type != codec::INTRA_Q;
  for (int b = 0; b < 6; ++b) {
    codec::GatherBlock(samples, b, block);
    // Small prediction errors give only zero levels; they skip the transform, or its column
    // pass and the quantizer when the row pass shows that no level can be non-zero.
    if (inter) {
      if (InterBlockQuantizesToZero(block, qp) || !InterForwardDct(block, qp, coefficients)) {
        std::fill_n(levels.data() + 64 * b, 64, 0);
        continue;
      }
    } else {
      ForwardDct(block, coefficients);
    }
    Quantize(coefficients, qp, type, levels.data() + 64 * b);
  }
}

}  // namespace qorv::encoder
