// Opening, checking and closing the input and output streams, with the file error messages
// ("<name>: <system text>") on standard error.
#pragma once

#include <cstdio>
#include <string>

#include "base/replacing_file.h"
#include "errgen/arguments.h"

namespace zekra {

struct Stream {
  std::FILE* file = nullptr;
  std::string name;    // as shown in messages
  bool owned = false;  // opened by us, so closed by us
  qorv::OutputPlace place = {};  // of an output file: written aside, put in place when whole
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
// A file output is written under a temporary name until it is put in place.
bool OpenOutput(const Arguments& arguments, Stream& output);

// Opens a named output file that is put in place once whole; false after a message.
bool OpenOutputFile(const std::string& name, const char* mode, Stream& output);

// Flushes and closes; false after a message when data could not be written (the output is
// dropped then: what was there before stays).
bool CloseOutput(Stream& output);

// Puts a closed output in place; false after a message.
bool PlaceOutput(Stream& output);

// Closes and puts in place; false after a message.
bool FinishOutput(Stream& output);

// Closes an output whose failure was already reported, or that is not complete: dropped.
void AbandonOutput(Stream& output);

void CloseInput(Stream& input);

}  // namespace zekra
