// Raw 4:2:0 input pictures.
#pragma once

#include <string>

#include "codec/types.h"
#include "encoder/common/picture_alloc.h"
#include "encoder/common/encoder_context.h"

namespace qorv::encoder::driver {

// Raw pictures count from 0 after header_bytes, which a y4m file ignores; a failure ends the run.
codec::ImagePtr ReadImage(EncoderContext& e, const std::string& file_name, int number, int header_bytes);

}  // namespace qorv::encoder::driver
