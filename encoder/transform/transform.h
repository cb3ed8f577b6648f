// Block arithmetic: forward DCT, quantizer, inverse quantizer, inverse DCT, and the
// macroblock routines over the six blocks. The inverse path (Dequantize, InverseDct,
// DecodeMacroblock, ClipMacroblock, StoreMacroblock) is shared with the decoder and must give
// exactly the decoder's samples; it reads nothing of the encoder but the picture sizes.
#pragma once

#include <cstdint>

#include "codec/types.h"

namespace qorv {

// Raster position (row x 8 + column) -> index in zigzag scan order.
extern const int kZigzag[64];

// Cosine table of the inverse DCT: c[frequency][sample position], built by InitInverseDct.
struct InverseDctTable {
  double c[8][8] = {};
};
extern InverseDctTable inverse_dct_table;

void ForwardDct(const std::int32_t block[64], std::int32_t coefficients[64]);
void Quantize(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]);
void Dequantize(const std::int32_t levels[64], int qp, int type, std::int32_t coefficients[64]);
void InverseDct(const std::int32_t coefficients[64], std::int32_t block[64]);
void InitInverseDct();  // builds the cosine table once

void EncodeMacroblock(const MacroblockSamples& samples, int qp, int type, MacroblockCoefficients& levels);
void DecodeMacroblock(const MacroblockCoefficients& levels, int qp, int type, MacroblockSamples& samples);
void ClipMacroblock(MacroblockSamples& samples);
void StoreMacroblock(int column, int row, const MacroblockSamples& samples, Image& image);
void LoadMacroblock(int column, int row, const Image& image, MacroblockSamples& samples);

}  // namespace qorv
