#include "base/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace qorv::base {

namespace {

namespace fs = std::filesystem;

constexpr int NAME_TRIES = 64;
constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as fopen creates files

// The regular file `name` leads to (through links), or `name` itself when nothing is there
// yet; empty when it is something else (a device, a pipe, a link to nothing) or unknown.
std::string ReplacedFile(const std::string& name, struct stat* existing, bool* exists) {
  *exists = false;
  std::error_code error;
  const fs::file_status link = fs::symlink_status(name, error);
  if (link.type() == fs::file_type::not_found) return name;
  const fs::file_status status = fs::status(name, error);
  if (error || status.type() != fs::file_type::regular || stat(name.c_str(), existing) != 0) return {};
  *exists = true;
  if (link.type() != fs::file_type::symlink) return name;
  const fs::path target = fs::canonical(name, error);
  return error ? std::string() : target.string();
}

// A new file named ".<name>.<six hex digits>" beside `target`; -1 with errno set.
int CreateTemporary(const std::string& target, mode_t mode, std::string* temporary) {
  const fs::path path(target);
  const std::string stem = (path.parent_path() / ("." + path.filename().string() + ".")).string();
  std::random_device random;
  for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(random()) & 0xffffffu);
    *temporary = stem + digits;
    const int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::FILE* OpenReplacing(const std::string& name, const char* mode, OutputPlace* place) {
  *place = OutputPlace{};
  struct stat existing{};
  bool exists = false;
  const std::string target = ReplacedFile(name, &existing, &exists);
  if (!target.empty()) {
    std::string temporary;
    const int fd = CreateTemporary(target, NEW_FILE_MODE, &temporary);
    if (fd >= 0) {
      // The replaced file's permissions stay; a new file keeps the umask's.
      if (exists) (void)fchmod(fd, existing.st_mode & 07777);
      std::FILE* file = fdopen(fd, mode);
      if (file != nullptr) {
        *place = OutputPlace{target, temporary};
        return file;
      }
      const int saved = errno;
      close(fd);
      unlink(temporary.c_str());
      errno = saved;
      return nullptr;
    }
  }
  // In place: a device or pipe, or a folder that takes no temporary (fopen names the reason).
  std::FILE* file = std::fopen(name.c_str(), mode);
  if (file != nullptr) *place = OutputPlace{name, {}};
  return file;
}

bool PutInPlace(const OutputPlace& place) {
  if (place.temporary.empty()) return true;
  if (std::rename(place.temporary.c_str(), place.target.c_str()) == 0) return true;
  const int saved = errno;
  unlink(place.temporary.c_str());
  errno = saved;
  return false;
}

void DropTemporary(const OutputPlace& place) {
  if (!place.temporary.empty()) unlink(place.temporary.c_str());
}

bool ReplacingFile::Open(const std::string& name, const char* mode) {
  Abandon();
  file_ = OpenReplacing(name, mode, &place_);
  return file_ != nullptr;
}

bool ReplacingFile::Commit() {
  if (file_ == nullptr) return false;
  errno = 0;
  const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
  int saved = errno;
  const bool closed = std::fclose(file_) == 0;
  if (flushed && !closed) saved = errno;
  file_ = nullptr;
  if (!flushed || !closed) {
    DropTemporary(place_);
    place_ = OutputPlace{};
    errno = saved;
    return false;
  }
  const bool placed = PutInPlace(place_);
  place_ = OutputPlace{};
  return placed;
}

void ReplacingFile::Abandon() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  DropTemporary(place_);
  place_ = OutputPlace{};
}

}  // namespace qorv::base
