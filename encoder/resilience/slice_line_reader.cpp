/*
 * Opens slice files, hands out their lines under a length cap and takes the leading integers from
 * each line. Nothing here stops on a missing line or a malformed number; the scheme and order
 * readers catch bad values by checking ranges and coverage.
 */
#include "encoder/resilience/slice_line_reader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "encoder/common/report_error.h"

namespace qorv::encoder {

void OpenSliceFile(std::ifstream& file, const std::string& file_name, const char* kind) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file_name, error);
  // A missing file passes this test and is reported by the failed open below.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    ReportError("The %s file %s is not a regular file\n", kind, file_name.c_str());
  file.open(file_name, std::ios::binary);
  if (!file) ReportError("Unable to open the %s file\n", kind);
}

const std::string& SliceLineReader::Next() {
  std::string line;
  bool read = false;
  for (int c; (c = in_.get()) != std::char_traits<char>::eof();) {
    read = true;
    if (c == '\n') break;
    // Tested after the line end, so a line of exactly MAX_SLICE_LINE_LENGTH characters is still
    // accepted.
    if (line.size() == MAX_SLICE_LINE_LENGTH)
      ReportError("%s: line %d is longer than %zu characters\n", file_name_.c_str(), line_number_ + 1,
                  MAX_SLICE_LINE_LENGTH);
    line.push_back(static_cast<char>(c));
  }
  // An empty line sets read and replaces line_; only the end of the file leaves the previous line
  // in place.
  if (read) {
    ++line_number_;
    line_ = std::move(line);
  }
  return line_;
}

int ParseSliceIntegers(const std::string& line, int* values, int count) {
  const char* cursor = line.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(cursor, &end, 10);
    // No digits were consumed: "3 x" with a count of 2 stores 3 and returns 1.
    if (end == cursor) return i;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    values[i] = static_cast<int>(value);
    cursor = end;
  }
  return count;
}

}  // namespace qorv::encoder
