/*
 * Formats the message in two passes, the first only measuring it, and throws it as a RunEnd for
 * the run's caller.
 */
#include "encoder/common/report_error.h"

#include <cstdarg>
#include <cstdio>

namespace qorv::encoder {

void ReportError(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The measuring pass used up args, hence the copy.
  if (length > 0) std::vsnprintf(message.data(), message.size() + 1, format, again);
  va_end(again);
  throw RunEnd{base::EXIT_FAILED, std::move(message)};
}

}  // namespace qorv::encoder
