// The encoder's single fatal-error exit.
#pragma once

#include <functional>

namespace qorv {

// Prints the printf-style message on standard output, flushes it and ends the process with
// exit status -1 (255). Tests may install a handler that throws instead of exiting.
[[noreturn]] void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Called by ReportError after the message is printed; the default ends the process.
// A replacement must not return (it may throw).
using FatalHandler = std::function<void(int exit_status)>;
extern FatalHandler fatal_handler;  // empty: exit(255)

}  // namespace qorv
