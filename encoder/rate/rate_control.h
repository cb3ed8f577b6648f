// Quantizer choice from the bit budget, and the number of input pictures to move on.
#pragma once

#include <cstdio>

#include "codec/types.h"
#include "encoder/common/coder_state.h"

namespace qorv::encoder {

void ResetRateControl(RateControlState& rc);

// Picture quantizer 1..31 from the last picture's bits and its mean quantizer; prints the
// three adjustment lines on `out`.
int PictureQuantizer(RateControlState& rc, const CoderSettings& settings, float mean_quant, std::FILE* out);
// Quantizer 1..31 for the next macroblock row; updates bits.total first.
int MacroblockQuantizer(const RateControlState& rc, const CoderSettings& settings, float mean_quant,
                        int coded_macroblocks, codec::Bits& bits);
void SetLastPictureBits(RateControlState& rc, int bits);

// The bits one input picture period may use: bit_rate x source_period, truncated.
int BitsPerSourcePeriod(const CoderSettings& settings);
// Adds the picture's bits to the buffer, drains it and returns the step in input pictures;
// warns on `err` when the step passes 256.
int ComputeFrameSkip(const CoderSettings& settings, int& buffer_bits, int picture_bits, std::FILE* err);

}  // namespace qorv::encoder
