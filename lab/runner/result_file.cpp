/*
 * Keeps the outcome of a step as ordered key=value text and reads it back. Writers fill a
 * ResultFile field by field and hand it to WriteResultFile; ResultIsCurrent compares the stored
 * `command` with a job line, which tells whether that job still has to run. NaN is stored as empty
 * text, so a measure without a value reads back as NaN and not as 0.
 */
#include "lab/runner/result_file.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

namespace qorvlab {

std::string PreciseNumber(double value) {
  if (std::isnan(value)) return "";
  char text[40];
  // 17 significant digits bring back the same double: 0.1 is written as 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

void ResultFile::SetNumber(const std::string& key, double value) { Set(key, PreciseNumber(value)); }

const std::string* ResultFile::Find(const std::string& key) const {
  // The first match wins. Set appends without looking for the key, so a second value under the
  // same key stays hidden.
  for (const auto& [name, value] : fields) {
    if (name == key) return &value;
  }
  return nullptr;
}

double ResultFile::Number(const std::string& key) const {
  const std::string* value = Find(key);
  if (!value || value->empty()) return std::numeric_limits<double>::quiet_NaN();
  return std::strtod(value->c_str(), nullptr);
}

bool WriteResultFile(const std::filesystem::path& path, const ResultFile& result, std::string& error) {
  // The process id keeps two processes on one machine that write the same result out of each
  // other's temporary file.
  const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    for (const auto& [key, value] : result.fields) file << key << '=' << value << '\n';
    file.flush();
    if (!file) {
      error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + temporary.string() + " to " + path.string() + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<ResultFile> ReadResultFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  ResultFile result;
  std::string line;
  while (std::getline(file, line)) {
    // Cuts at the first `=`, so a value may contain more: `command=a --x=1` gives the value `a
    // --x=1`. A line without one rejects the whole file, and its job then counts as not done.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    result.Set(line.substr(0, equals), line.substr(equals + 1));
  }
  return result;
}

bool ResultIsCurrent(const std::filesystem::path& path, const std::string& command) {
  const std::optional<ResultFile> result = ReadResultFile(path);
  if (!result) return false;
  const std::string* made_by = result->Find("command");
  return made_by && *made_by == command;
}

std::string JoinNumbers(const std::vector<double>& values) {
  std::string text;
  for (double value : values) {
    if (!text.empty()) text += ',';
    text += PreciseNumber(value);
  }
  return text;
}

std::vector<double> SplitNumbers(const std::string& text) {
  std::vector<double> values;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    // An empty item is NaN and keeps its place: `31.5,,30` gives 31.5, NaN, 30.
    values.push_back(item.empty() ? std::numeric_limits<double>::quiet_NaN() : std::strtod(item.c_str(), nullptr));
    start = comma + 1;
  }
  return values;
}

}  // namespace qorvlab
