// Runs job lines through `sh -c`, N at a time, skipping those whose result file was made by
// the same command; reports each failure with its line and standard error and goes on. Each
// job runs in a process group of its own: one over its time limit is ended with all it
// started, and so are all running jobs when qorvlab is asked to stop (SIGTERM, SIGINT, SIGHUP).
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace qorvlab {

struct JobLine {
  std::string line;                // what the shell runs
  std::string command;             // what the result file holds when it is current
  std::filesystem::path result;
  int time_limit = 0;              // seconds; 0: none
};

struct RunSettings {
  int parallel = 1;
  bool progress = false;                // the progress line on standard error
  std::string what = "trials";          // names the jobs in the progress line
};

struct RunTally {
  std::size_t total = 0, skipped = 0, run = 0;
  std::vector<std::size_t> failed;      // indices into the job list
  int stopped_by = 0;                   // the signal that stopped the run, 0 when none did
};

RunTally RunJobLines(const std::vector<JobLine>& jobs, const RunSettings& settings, std::ostream& errors);

// A job's standard error kept in memory: the first and the last bytes of it when it is long.
class CappedText {
 public:
  static constexpr std::size_t kHead = 8192, kTail = 24576;
  void Append(const char* bytes, std::size_t size);
  std::string Text() const;

 private:
  std::string head_, tail_;
  std::size_t dropped_ = 0;
};

}  // namespace qorvlab
