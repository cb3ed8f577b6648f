/*
 * Reads a loss pattern into bytes of 0 and 1, after checking that the name leads to a regular
 * file. The check is made on the open descriptor, so the file tested is the file read. Failures
 * close what was opened and print one message; success means at least one entry.
 */
#include "lossgen/pattern_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "base/file_stream.h"

namespace volmar {

bool ReadPatternFile(const std::string& name, std::vector<uint8_t>& pattern) {
  // Opened without waiting: a FIFO with no writer would block the run for good.
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status{};
  if (fd < 0 || fstat(fd, &status) != 0) {
    // Saved first, because close may change errno.
    const int open_error = errno;
    if (fd >= 0) close(fd);
    qorv::base::ReportStreamError(name, open_error);
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    close(fd);
    qorv::base::ReportStreamError(name, EISDIR);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    std::fprintf(stderr, "%s: not a loss pattern: not a regular file\n", name.c_str());
    return false;
  }
  // On success the stream owns the descriptor, and fclose closes both.
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    qorv::base::ReportStreamError(name, errno);
    close(fd);
    return false;
  }
  pattern.clear();
  uint64_t at = 0;
  errno = 0;
  // `at` counts white space too, from 0: in '01 x' the x is reported as byte 3.
  for (int c; (c = std::getc(file)) != EOF; ++at) {
    if (c == '0' || c == '1') {
      pattern.push_back(static_cast<uint8_t>(c - '0'));
    } else if (!std::isspace(c)) {
      std::fprintf(stderr, "%s: not a loss pattern: byte %llu is not 0, 1 or white space\n",
                   name.c_str(), static_cast<unsigned long long>(at));
      std::fclose(file);
      return false;
    }
  }
  // Taken before fclose, which may overwrite it.
  const int read_error = errno;
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    qorv::base::ReportStreamError(name, read_error != 0 ? read_error : EIO);
    return false;
  }
  if (pattern.empty()) {
    std::fprintf(stderr, "%s: not a loss pattern: no 0 or 1 in it\n", name.c_str());
    return false;
  }
  return true;
}

}  // namespace volmar
