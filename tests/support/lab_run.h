// qorvlab's command line run in the test's process, its output caught.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "lab/runner/lab_command.h"

namespace lab_test {

// Calls RunLab directly with an argument vector built from the given words and string streams in
// its context, then hands back the status with both captured texts.
struct LabRun {
  int status;
  std::string out, err;
};

inline LabRun Lab(const std::vector<std::string>& words) {
  std::vector<std::string> all = {"qorvlab"};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // Pointers are taken only once `all` is complete, because growing it could move the strings.
  for (std::string& word : all) argv.push_back(word.data());
  std::ostringstream out, err;
  qorvlab::LabContext context{out, err, QORV_BIN_DIR, false};
  const int status = qorvlab::RunLab(static_cast<int>(argv.size()), argv.data(), context);
  return {status, out.str(), err.str()};
}

}  // namespace lab_test
