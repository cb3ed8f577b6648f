// The output folder as the runner holds it: one qorvlab (run, jobs or collect) at a time, and
// the links through which the job lines find the sequences.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "lab/runner/study.h"

namespace qorvlab {

// The lock on FOLDER/.qorvlab.lock (made with the folder when missing). While another qorvlab
// holds it, says who (its process id and command) and waits. Released when destroyed; a process
// that dies releases it too.
class FolderLock {
 public:
  FolderLock(const std::filesystem::path& folder, const std::string& holder, std::ostream& err);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return file_ >= 0; }

 private:
  int file_ = -1;
};

// sequences/NAME/FILE in the output folder: a link to the study's file, or with `copy` a copy
// of it (for nodes that get the folder's files shipped). False with the reason on `err`.
bool PlaceSequences(const Study& study, bool copy, std::ostream& err);

}  // namespace qorvlab
