/*
 * Compares the files behind two names; the error_code overloads make a failed lookup false instead
 * of an exception.
 */
#include "encoder/common/same_file.h"

#include <filesystem>

namespace qorv {

bool SameRegularFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(a, error) || !std::filesystem::is_regular_file(b, error)) return false;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace qorv
