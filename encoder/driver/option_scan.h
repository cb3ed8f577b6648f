// The left-to-right scan of the options into the settings, before anything is derived.
#pragma once

namespace qorv {

void ScanOptions(int argc, const char* const* argv);

}  // namespace qorv
