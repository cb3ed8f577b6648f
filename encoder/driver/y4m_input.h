// YUV4MPEG2 input: the stream header fixes the format, and every frame carries a FRAME line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "codec/y4m.h"
#include "encoder/common/coder_state.h"
#include "encoder/common/input_state.h"

namespace qorv::encoder::driver {

// For a y4m input: reads its header, sets the format from it (refusing anything but 4:2:0
// at one of the five sizes, a -x that disagrees, and -e) and marks the input as y4m.
void ReadY4mHeader(CoderSettings& settings, InputState& input_state, std::FILE* err);

// The byte position of the samples of frame `number` of the open y4m input.
std::int64_t Y4mSampleStart(InputState& input, const CoderSettings& settings, std::FILE* file, int number);

}  // namespace qorv::encoder::driver
