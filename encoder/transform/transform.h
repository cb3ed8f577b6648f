// The forward path of the block arithmetic: forward DCT, quantizer, and the macroblock
// routines over the six blocks. The inverse path is shared with the decoder
// (codec/inverse_transform.h).
#pragma once

#include <cstdint>

#include "codec/inverse_transform.h"
#include "codec/types.h"

namespace qorv::encoder {

void ForwardDct(const std::int32_t block[64], std::int32_t coefficients[64]);
void Quantize(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]);

void EncodeMacroblock(const codec::MacroblockSamples& samples, int qp, int type, codec::MacroblockCoefficients& levels);
// Reads the samples of macroblock (column, row) of a picture of the given size.
void LoadMacroblock(const codec::PictureGeometry& size, int column, int row, const codec::Image& image,
                    codec::MacroblockSamples& samples);

}  // namespace qorv::encoder
