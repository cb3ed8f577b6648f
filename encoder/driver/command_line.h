// Start-up of the coder: defaults, the option scan and the settings derived from it.
#pragma once

#include <string>

#include "encoder/common/encoder_context.h"

namespace qorv {

// Seeds the error generator with the time and builds the motion search's tables.
void InitializeCoder(EncoderContext& e);

// Applies the options, derives sizes and rates, checks the mode combination and reads the
// slice files; with data partitioning, makes the packet assembler the bit writer's partition
// sink. Fatal errors end the process through ReportError; -h and -H exit with 0.
void ParseCommandLine(EncoderContext& e, int argc, const char* const* argv);

// True when the name's text from its last "." is exactly ".sds" (".ord").
bool HasSdsExtension(const std::string& name);
bool HasOrdExtension(const std::string& name);

// Slice files used when -K names none.
extern const char* const DEFAULT_SDS_FILE;
extern const char* const DEFAULT_ORD_FILE;

}  // namespace qorv
