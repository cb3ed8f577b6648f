#include "encoder/common/report_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace qorv {

FatalHandler fatal_handler;

void ReportError(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
  std::fflush(stdout);
  if (fatal_handler) fatal_handler(-1);
  std::exit(255);
}

}  // namespace qorv
