#pragma once

#include <string>

#include "launcher/model/ports.h"

namespace qorv::platform {

// The launcher's settings file on disk. Every read and write goes to the file
// itself, so entries written by others in between are kept.
class IniFile : public launcher::SettingsStore {
 public:
  void Open(const std::string& path) override { path_ = path; }
  // "" when the file cannot be read or holds no such entry.
  std::string Read(const std::string& section, const std::string& key) override;
  // Replaces the file as a whole, so a failed write leaves the old one. A
  // value with a line break is refused: it would add entries of its own.
  bool Write(const std::string& section, const std::string& key,
             const std::string& value) override;

 private:
  std::string path_;
};

}  // namespace qorv::platform
