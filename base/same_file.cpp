/*
 * Compares two paths by the file they reach, with filesystem errors giving false instead of an
 * exception.
 */
#include "base/same_file.h"

namespace qorv {

bool SameRegularFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(a, error) || !std::filesystem::is_regular_file(b, error)) return false;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace qorv
