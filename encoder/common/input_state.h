// How the input sequence is laid out: raw pictures back to back, or a YUV4MPEG2 file whose
// frames each begin with a FRAME line.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/y4m.h"

namespace qorv::encoder {

struct InputState {
  bool y4m = false;
  std::int64_t header_end = 0;  // the first FRAME line's position
  // Where the samples of each frame found so far begin (each FRAME line is read once per run).
  codec::Y4mFrames frames;
};

}  // namespace qorv::encoder
