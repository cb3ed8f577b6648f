// The left-to-right scan of the options into the settings, before anything is derived.
#pragma once

#include <cstdio>

#include "encoder/driver/command_line.h"

namespace qorv::encoder::driver {

void ScanOptions(RunStart& start, int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace qorv::encoder::driver
