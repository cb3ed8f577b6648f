#include "launcher/model/settings_keys.h"

namespace qorv::launcher {

const PathKey& KeyOf(std::string ProgramPaths::*setting) {
  for (const PathKey& key : kPathKeys) {
    if (key.setting == setting) return key;
  }
  return kPathKeys.front();  // every setting is in the table
}

}  // namespace qorv::launcher
