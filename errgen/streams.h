// Opening, checking and closing the input and output streams, with the file error messages
// ("<name>: <system text>") on standard error.
#pragma once

#include <cstdio>
#include <string>

#include "errgen/arguments.h"

namespace zekra {

struct Stream {
  std::FILE* file = nullptr;
  std::string name;    // as shown in messages
  bool owned = false;  // opened by us, so closed by us
};

// Prints "<name>: <text of error_number>" on standard error.
void ReportStreamError(const std::string& name, int error_number);

// Opens the input named by the arguments (standard input for "-"); false after a message.
bool OpenInput(const Arguments& arguments, Stream& input);

// The output as shown in messages.
std::string OutputName(const Arguments& arguments);

// True when the output would be the input file itself, so opening it would truncate the data
// before it is read (or, appended to, make the copy grow without end).
bool OutputIsInput(const Arguments& arguments);

// Opens the output named by the arguments (standard output for "-"); false after a message.
bool OpenOutput(const Arguments& arguments, Stream& output);

// Flushes and closes; false after a message when data could not be written.
bool FinishOutput(Stream& output);

// Closes an output whose failure was already reported.
void AbandonOutput(Stream& output);

void CloseInput(Stream& input);

}  // namespace zekra
