// Start-up of the coder: defaults, the option scan and the settings derived from it, all
// before the run's context exists; the context then holds the settings const.
#pragma once

#include <cstdio>
#include <string>

#include "encoder/common/coder_state.h"
#include "encoder/common/encoder_context.h"
#include "encoder/common/error_injection_state.h"
#include "encoder/common/input_state.h"
#include "encoder/common/slice_state.h"

namespace qorv::encoder::driver {

// What the command line gives a run before its context is made.
struct RunStart {
  CoderSettings settings;
  ErrorInjectionState error_injection;
  SliceState slice_state;
  InputState input;
};

// Seeds the error generator with the time.
void InitializeCoder(RunStart& start);

// Applies the options, derives sizes and rates, checks the mode combination and reads the
// slice files. Reports go to `out`, warnings to `err`. Fatal errors end the run through
// ReportError; -h and -H end it with 0.
void ParseCommandLine(RunStart& start, int argc, const char* const* argv, std::FILE* out = stdout,
                      std::FILE* err = stderr);

// Hands the start's error injection, slice scheme and input layout to the context made from
// its settings, builds the motion search's tables and, with data partitioning, makes the
// packet assembler the bit writer's partition sink.
void StartContext(EncoderContext& e, RunStart&& start);

// True when the name's text from its last "." is exactly ".sds" (".ord").
bool HasSdsExtension(const std::string& name);
bool HasOrdExtension(const std::string& name);

// Slice files used when -K names none.
extern const char* const DEFAULT_SDS_FILE;
extern const char* const DEFAULT_ORD_FILE;

}  // namespace qorv::encoder::driver
