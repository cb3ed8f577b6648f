// The streams the arguments name: the standard streams for "-", else files (base/file_stream.h).
#pragma once

#include <string>

#include "base/file_stream.h"
#include "errgen/arguments.h"

namespace zekra {

// Opens the input named by the arguments (standard input for "-"); false after a message.
bool OpenInput(const Arguments& arguments, qorv::base::Stream& input);

// The output as shown in messages.
std::string OutputName(const Arguments& arguments);

// True when the output would be the input file itself, so opening it would truncate the data
// before it is read (or, appended to, make the copy grow without end).
bool OutputIsInput(const Arguments& arguments);

// Opens the output named by the arguments (standard output for "-"); false after a message.
// A file output is written under a temporary name until it is put in place.
bool OpenOutput(const Arguments& arguments, qorv::base::Stream& output);

}  // namespace zekra
