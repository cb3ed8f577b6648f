// Warnings about a raw input that does not look like pictures of the chosen format.
#pragma once

#include <cstdio>

#include "encoder/common/coder_state.h"

namespace qorv::encoder::driver {

// On `err`, and the run goes on: a file size that is no whole number of pictures
// (naming the formats it would fit), and a first picture whose lines match at another
// format's width.
void WarnAboutRawInput(const CoderSettings& settings, std::FILE* err);

}  // namespace qorv::encoder::driver
