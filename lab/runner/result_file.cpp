/*
 * Saves job results as key=value text and reads them back, so that a reader gets a complete result
 * or none. WriteResultFile adds a digest of the field text and hands it to WriteTextFile, which
 * writes a temporary, syncs it and renames it. ReadResultFile rebuilds that text from the parsed
 * lines and compares digests; ResultIsCurrent builds on it to tell whether a job's result still
 * stands. StreamedTextFile takes the same way by temporary and rename for text made piece by
 * piece, without the sync.
 */
#include "lab/runner/result_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

#include "lab/runner/text_digest.h"

namespace qorvlab {

// Seventeen significant digits are enough for strtod to give back the same double. NaN becomes the
// empty string, which Number and SplitNumbers turn into NaN again.
std::string PreciseNumber(double value) {
  if (std::isnan(value)) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

void ResultFile::SetNumber(const std::string& key, double value) { Set(key, PreciseNumber(value)); }

// Set appends and never replaces, so of two fields with the same key the first one wins. The
// pointer goes into `fields` and may dangle after the next Set.
const std::string* ResultFile::Find(const std::string& key) const {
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

namespace {

constexpr const char* kCheckKey = "check";

// The digest is taken over exactly this text on writing and on reading, so a change to its form
// makes existing result files read as none.
std::string FieldText(const ResultFile& result) {
  std::string text;
  for (const auto& [key, value] : result.fields) text += key + '=' + value + '\n';
  return text;
}

// Writes all of `text` and flushes it to the disk, so that the rename that follows never
// leaves a name on a file whose bytes were lost.
bool WriteDurably(const std::filesystem::path& path, const std::string& text, std::string& error) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t step = write(file, text.data() + written, text.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  const bool whole = written == text.size() && fdatasync(file) == 0;
  // close can overwrite errno, so the reason of a failed write or sync is kept first.
  const int saved = errno;
  if (close(file) != 0 || !whole) {
    error = "cannot write " + path.string() + ": " + std::strerror(whole ? errno : saved);
    return false;
  }
  return true;
}

}  // namespace

bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  // Lies beside the target because rename cannot cross file systems; the process number keeps two
  // processes apart.
  const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(getpid());
  if (!WriteDurably(temporary, text, error)) {
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + temporary.string() + " to " + path.string() + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// temporary_ is built from path_, not from the moved argument, and so needs path_ declared before
// it. A failed open is reported only by Close.
StreamedTextFile::StreamedTextFile(std::filesystem::path path)
    : path_(std::move(path)), temporary_(path_.string() + ".tmp" + std::to_string(getpid())) {
  file_.open(temporary_, std::ios::binary | std::ios::trunc);
}

StreamedTextFile::~StreamedTextFile() {
  if (closed_) return;
  file_.close();
  std::remove(temporary_.c_str());
}

bool StreamedTextFile::Close(std::string& error) {
  closed_ = true;
  // Closing writes out what is still buffered, so the stream's state is tested only after it: a
  // full disk may first show here.
  file_.close();
  std::error_code failed;
  if (file_) std::filesystem::rename(temporary_, path_, failed);
  if (!file_ || failed) {
    error = "cannot write " + (file_ ? path_ : temporary_).string() + ": " +
            (file_ ? failed.message() : std::string(std::strerror(errno)));
    std::filesystem::remove(temporary_, failed);
    return false;
  }
  return true;
}

bool WriteResultFile(const std::filesystem::path& path, const ResultFile& result, std::string& error) {
  const std::string text = FieldText(result);
  return WriteTextFile(path, text + kCheckKey + '=' + TextDigest(text) + '\n', error);
}

std::optional<ResultFile> ReadResultFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  ResultFile result;
  std::string line;
  while (std::getline(file, line)) {
    // The first '=' ends the key, so a value may hold more of them, as a command line can.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    result.Set(line.substr(0, equals), line.substr(equals + 1));
  }
  // The last line is the digest of all before it: a file cut short or damaged is no result.
  if (result.fields.empty() || result.fields.back().first != kCheckKey) return std::nullopt;
  const std::string check = result.fields.back().second;
  result.fields.pop_back();
  if (TextDigest(FieldText(result)) != check) return std::nullopt;
  return result;
}

bool ResultIsCurrent(const std::filesystem::path& path, const std::string& command) {
  const std::optional<ResultFile> result = ReadResultFile(path);
  if (!result) return false;
  const std::string* made_by = result->Find("command");
  return made_by && *made_by == command;
}

// A NaN between two numbers leaves an empty item: 1, NaN, 2 gives 1,,2.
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
    values.push_back(item.empty() ? std::numeric_limits<double>::quiet_NaN() : std::strtod(item.c_str(), nullptr));
    start = comma + 1;
  }
  return values;
}

}  // namespace qorvlab
