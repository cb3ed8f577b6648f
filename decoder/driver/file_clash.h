// No output may be one of the run's inputs: each output name is held against the inputs by
// device and inode before anything is opened for writing.
#pragma once

#include <string>
#include <vector>

#include "base/same_file.h"

namespace qorvdec {

class FileClash {
 public:
  // Inputs that do not exist (yet) are left out.
  void AddInput(const std::string& path, const std::string& role);
  // The refusal when `output` is one of the inputs (the same file, whatever the name or the
  // links on the way), empty otherwise.
  std::string Check(const qorv::base::NamedFile& output) const;

 private:
  std::vector<qorv::base::NamedFile> inputs_;
};

}  // namespace qorvdec
