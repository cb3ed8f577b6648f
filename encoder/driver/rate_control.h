// Quantizer choice from the bit budget, and the number of input pictures to move on.
#pragma once

#include "codec/types.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

void ResetRateControl(EncoderContext& e);
// Hands PictureQuantizer and MacroblockQuantizer to the picture coders.
void InstallRateControl(EncoderContext& e);

// Picture quantizer 1..31 from the last picture's bits; prints the three adjustment lines.
int PictureQuantizer(EncoderContext& e);
// Quantizer 1..31 for the next macroblock row; updates bits.total first.
int MacroblockQuantizer(EncoderContext& e, int coded_macroblocks, Bits& bits);
void SetLastPictureBits(EncoderContext& e, int bits);

// The bits one input picture period may use: bit_rate x source_period, truncated.
int BitsPerSourcePeriod(EncoderContext& e);
// Adds the picture's bits to the buffer, drains it and returns the step in input pictures.
int ComputeFrameSkip(EncoderContext& e, int& buffer_bits, int picture_bits);

}  // namespace qorv
