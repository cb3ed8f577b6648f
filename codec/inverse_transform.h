// The inverse path of the block arithmetic, shared by encoder and decoder: zigzag order,
// inverse quantizer, inverse DCT, and the macroblock routines over the six blocks. The encoder's
// reconstruction and the decoder's pictures come from these same routines, sample for sample.
#pragma once

#include <cstdint>

#include "codec/picture_geometry.h"
#include "codec/types.h"

namespace qorv::codec {

// Raster position (row x 8 + column) -> index in zigzag scan order.
extern const int ZIGZAG[64];

// Cosine table of the inverse DCT: c[frequency][sample position] (inverse_dct.cpp).
struct InverseDctTable {
  double c[8][8];
};
extern const InverseDctTable INVERSE_DCT_TABLE;

void Dequantize(const std::int32_t levels[64], int qp, int type, std::int32_t coefficients[64]);
void InverseDct(const std::int32_t coefficients[64], std::int32_t block[64]);
// Dequantize, then InverseDct: one block's levels back to samples.
void DecodeBlock(const std::int32_t levels[64], int qp, int type, std::int32_t block[64]);

void DecodeMacroblock(const MacroblockCoefficients& levels, int qp, int type, MacroblockSamples& samples);
void ClipMacroblock(MacroblockSamples& samples);
// Writes the samples of macroblock (column, row) into a picture of the given size.
void StoreMacroblock(const PictureGeometry& size, int column, int row, const MacroblockSamples& samples,
                     Image& image);
// ClipMacroblock and StoreMacroblock in one pass, leaving the samples as they are.
void StoreClippedMacroblock(const PictureGeometry& size, int column, int row, const MacroblockSamples& samples,
                            Image& image);

}  // namespace qorv::codec
