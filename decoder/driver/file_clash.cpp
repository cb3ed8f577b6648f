/*
 * Remembers the inputs that exist at the time they are added and compares an output with them
 * before it is written, giving a refusal text or an empty string.
 */
#include "decoder/driver/file_clash.h"

#include <filesystem>

namespace qorvdec {

void FileClash::AddInput(const std::string& path, const std::string& role) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) inputs_.push_back({path, role});
}

std::string FileClash::Check(const qorv::base::NamedFile& output) const {
  std::error_code error;
  // A name that does not exist yet cannot be one of the existing inputs, so it passes.
  if (!std::filesystem::exists(output.path, error)) return {};
  const qorv::base::NamedFile* input = qorv::base::SameFileAmong(output.path, inputs_);
  if (input == nullptr) return {};
  return output.role + " " + output.path + " is " + input->role + " " + input->path + " (the same file): nothing written";
}

}  // namespace qorvdec
