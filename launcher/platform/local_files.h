#pragma once

#include "launcher/model/ports.h"

namespace qorv::platform {

// The launcher's file operations on the local file system.
class LocalFiles : public launcher::FileSystem {
 public:
  bool Exists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  std::optional<long long> Size(const std::string& path) override;
  // Read in pieces, up to a size no program file reaches.
  bool Holds(const std::string& path, const std::string& bytes) override;
  bool MakeFolders(const std::string& path) override;
  bool CopyReplacing(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  // Written to a temporary file first, so a failure leaves the old file.
  std::optional<std::string> WriteText(const std::string& path,
                                       const std::string& content) override;
  // Line feeds or carriage return and line feed; a last line without an end
  // counts. Only a regular file of a text's size is read (bounded_read.h).
  std::optional<std::vector<std::string>> ReadLines(const std::string& path) override;
};

}  // namespace qorv::platform
