// Quantizer choice from the bit budget, and the number of input pictures to move on.
#pragma once

#include "codec/types.h"

namespace qorv {

// Recomputed at the start of each P picture and read by every row of it; last_bits is the
// total of the last coded picture after the first.
struct RateControlState {
  float last_bits = 0;
  float target_bits = 0;
  float global_adj = 0;
};
extern RateControlState rate_control;

void ResetRateControl();

// Picture quantizer 1..31 from the last picture's bits; prints the three adjustment lines.
int PictureQuantizer();
// Quantizer 1..31 for the next macroblock row; updates bits.total first.
int MacroblockQuantizer(int coded_macroblocks, Bits& bits);
void SetLastPictureBits(int bits);

// The bits one input picture period may use: bit_rate x source_period, truncated.
int BitsPerSourcePeriod();
// Adds the picture's bits to the buffer, drains it and returns the step in input pictures.
int ComputeFrameSkip(int& buffer_bits, int picture_bits);

}  // namespace qorv
