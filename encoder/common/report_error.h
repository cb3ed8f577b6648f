// The encoder's single fatal-error exit.
#pragma once

#include <string>

namespace qorv {

// How a run ends early: a fatal error (status 255, the message for standard output) or a
// help option (status 0). Thrown through the stages and caught by RunEncoder, which prints
// the message and returns the status, so the process (or a test) ends the run cleanly.
struct RunEnd {
  int status = 255;
  std::string message;
};

// Ends the run with the printf-style message and exit status -1 (255).
[[noreturn]] void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qorv
