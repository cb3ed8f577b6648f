// The encoder's single fatal-error exit.
#pragma once

#include <string>

#include "base/exit_status.h"

namespace qorv::encoder {

// How a run ends early: a fatal error (EXIT_FAILED, the message for standard output) or a
// help option (EXIT_DONE). Thrown through the stages and caught by RunEncoder, which prints
// the message and returns the status, so the process (or a test) ends the run cleanly.
struct RunEnd {
  int status = base::EXIT_FAILED;
  std::string message;
};

// Ends the run with the printf-style message and EXIT_FAILED.
[[noreturn]] void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qorv::encoder
