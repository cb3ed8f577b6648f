#include "launcher/model/settings_keys.h"

namespace qorv::launcher {

const PathKey& KeyOf(std::string ProgramPaths::*setting) {
  for (const PathKey& key : kPathKeys) {
    if (key.setting == setting) return key;
  }
  return kPathKeys.front();  // every setting is in the table
}

std::optional<std::string> UnstorableReason(const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos) return "it holds a line break";
  constexpr const char* kBlanks = " \t";
  if (!value.empty() && (value.find_first_of(kBlanks) == 0 ||
                         value.find_last_of(kBlanks) == value.size() - 1))
    return "it begins or ends with a blank, which the settings file drops when it is read";
  return std::nullopt;
}

}  // namespace qorv::launcher
