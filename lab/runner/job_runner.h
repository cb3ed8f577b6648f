// Runs job lines through `sh -c`, N at a time, skipping those whose result file was made by
// the same line; reports each failure with its line and standard error and goes on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace qorvlab {

struct JobLine {
  std::string command;
  std::filesystem::path result;
};

struct RunSettings {
  int parallel = 1;
  bool progress = false;                // the progress line on standard error
  std::filesystem::path scratch;        // where the jobs' standard error is caught
  std::string what = "trials";          // names the jobs in the progress line
};

struct RunTally {
  std::size_t total = 0, skipped = 0, run = 0;
  std::vector<std::size_t> failed;      // indices into the job list
};

RunTally RunJobLines(const std::vector<JobLine>& jobs, const RunSettings& settings, std::ostream& errors);

}  // namespace qorvlab
