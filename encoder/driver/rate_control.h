// Quantizer choice from the bit budget, and the number of input pictures to move on.
#pragma once

#include "encoder/common/types.h"

namespace qorv {

struct RateControlState {
  float last_bits = 0;
  float target_bits = 0;
  float global_adj = 0;
};
extern RateControlState rate_control;

int PictureQuantizer();
int MacroblockQuantizer(int coded_macroblocks, Bits& bits);
void SetLastPictureBits(int bits);
int ComputeFrameSkip(int& buffer_bits, int picture_bits);

}  // namespace qorv
