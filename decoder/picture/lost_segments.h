// The macroblocks of a picture that no GOB, slice or packet of the stream reached: their
// segments were lost in the channel (or their headers could not be read).
#pragma once

#include <vector>

#include "decoder/picture/picture_decoder.h"

namespace qorv::decoder {

struct MacroblockRun {
  int first = 0;  // raster address
  int count = 0;
};

// The runs in raster order. A segment holds the macroblocks it decoded; a damaged one also
// those after its damage up to the first macroblock of another segment, as its data was
// received but not usable.
std::vector<MacroblockRun> LostMacroblocks(const DecodedPicture& picture);

}  // namespace qorv::decoder
