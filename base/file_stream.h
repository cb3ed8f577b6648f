// The input and output streams of the console programs: opening, closing and putting in
// place, with the file error messages ("<name>: <system text>") on standard error.
#pragma once

#include <cstdio>
#include <string>

#include "base/replacing_file.h"

namespace qorv::base {

constexpr const char* STANDARD_INPUT_NAME = "standard input";
constexpr const char* STANDARD_OUTPUT_NAME = "standard output";

struct Stream {
  std::FILE* file = nullptr;
  std::string name;    // as shown in messages
  bool owned = false;  // opened by us, so closed by us
  OutputPlace place = {};  // of an output file: written aside, put in place when whole
};

// Prints "<name>: <text of error_number>" on standard error.
void ReportStreamError(const std::string& name, int error_number);

// Opens a named input file; false after a message.
bool OpenInputFile(const std::string& name, Stream& input);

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

}  // namespace qorv::base
