// A result file: `key=value` lines, the first one `command=` the job line that made it, the
// last one `check=` the digest of the lines before it. Written under a temporary name, flushed
// to the disk and renamed, so a file that exists is complete; one damaged since reads as none.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qorvlab {

struct ResultFile {
  std::vector<std::pair<std::string, std::string>> fields;

  void Set(const std::string& key, const std::string& value) { fields.emplace_back(key, value); }
  void SetNumber(const std::string& key, double value);
  const std::string* Find(const std::string& key) const;
  double Number(const std::string& key) const;  // NaN when missing or empty
};

// False, with errno's reason in `error`, when the file could not be written.
bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error);
bool WriteResultFile(const std::filesystem::path& path, const ResultFile& result, std::string& error);

// A text file written line by line as it is made (a job list, a long table), under a temporary
// name beside it; Close renames it over `path` when it is whole, else removes the temporary.
class StreamedTextFile {
 public:
  explicit StreamedTextFile(std::filesystem::path path);
  ~StreamedTextFile();
  StreamedTextFile(const StreamedTextFile&) = delete;
  StreamedTextFile& operator=(const StreamedTextFile&) = delete;

  std::ostream& stream() { return file_; }
  // False with "cannot write FILE: reason" in `error`.
  bool Close(std::string& error);

 private:
  std::filesystem::path path_, temporary_;
  std::ofstream file_;
  bool closed_ = false;
};

// None when the file is missing, damaged or cut short.
std::optional<ResultFile> ReadResultFile(const std::filesystem::path& path);

// The file exists and was made by this command line.
bool ResultIsCurrent(const std::filesystem::path& path, const std::string& command);

// Values with full precision, so that the tables computed from them are the same wherever
// the trial ran.
std::string PreciseNumber(double value);

std::string JoinNumbers(const std::vector<double>& values);
std::vector<double> SplitNumbers(const std::string& text);

}  // namespace qorvlab
