// Result files that are whole or absent: written under a temporary name beside the file they
// replace and renamed over it once complete, so a failed run leaves what was there before
// (or nothing). A name that is not a regular file (a device such as /dev/null, a pipe) is
// written in place, as is one in a folder where no temporary can be made.
#pragma once

#include <cstdio>
#include <string>

namespace qorv::base {

// Where an output is being written.
struct OutputPlace {
  std::string target;     // the file the output becomes
  std::string temporary;  // empty: written in place
};

// Opens `name` for writing (fopen's `mode`, "w" or "wb") at its place; null with errno set.
// A new temporary gets the mode a new file would get, or that of the file it replaces.
std::FILE* OpenReplacing(const std::string& name, const char* mode, OutputPlace* place);

// Renames the closed temporary over its target; false with errno set (the temporary removed).
bool PutInPlace(const OutputPlace& place);

// Removes the temporary of an output that failed or was abandoned.
void DropTemporary(const OutputPlace& place);

// One such file, abandoned on every way out unless committed.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile() { Abandon(); }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False with errno set.
  bool Open(const std::string& name, const char* mode);
  std::FILE* get() const { return file_; }
  // Flushes, closes and puts the file in place; false with errno set (the temporary removed).
  bool Commit();
  // Closes the file and removes its temporary.
  void Abandon();

 private:
  std::FILE* file_ = nullptr;
  OutputPlace place_;
};

}  // namespace qorv::base
