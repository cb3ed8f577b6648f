// The left-to-right scan of the options into the settings, before anything is derived.
#pragma once

#include "encoder/common/encoder_context.h"

namespace qorv {

void ScanOptions(EncoderContext& e, int argc, const char* const* argv);

}  // namespace qorv
