// The program's files: opening with the file error messages, and the check that no
// output is one of the inputs.
#pragma once

#include <string>

#include "base/file_stream.h"
#include "lossgen/options.h"

namespace volmar {

// The names shown in messages.
std::string InputName(const Options& options);
std::string OutputName(const Options& options);

// The one-line refusal when the output is one of the inputs (stream, pattern), else an
// empty text. Checked before the output is opened, so no input is ever truncated.
std::string OutputClash(const Options& options);

// The same for the trace against the inputs and the output (by its path while the output
// is written under a temporary name).
std::string TraceClash(const Options& options);

// Open the stream files (the standard streams for "-"); false after a message. The output
// files are written under temporary names until the run puts them in place.
bool OpenInput(const Options& options, qorv::base::Stream& input);
bool OpenOutput(const Options& options, qorv::base::Stream& output);
// Opens the trace, or leaves `trace` without a file when the options ask for none.
bool OpenTrace(const Options& options, qorv::base::Stream& trace);

}  // namespace volmar
