#include "launcher/platform/bounded_read.h"

#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qorv::platform {

namespace {

QString TooLarge(const QString& path, qint64 most_bytes) {
  return QString("%1 is larger than %2 MB: not read").arg(path).arg(most_bytes >> 20);
}

}  // namespace

BoundedRead ReadBounded(const QString& path, qint64 most_bytes) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return {};
#ifndef _WIN32
  // Opened without waiting (a FIFO with no writer would block the open), then
  // judged by what was opened, so a file swapped after a look is judged too.
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, path + ": cannot be read"};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {std::nullopt, path + " is not a regular file: not read"};
  }
  if (info.st_size > most_bytes) {
    ::close(fd);
    return {std::nullopt, TooLarge(path, most_bytes)};
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return {std::nullopt, path + ": cannot be read"};
  }
#else
  if (!QFileInfo(path).isFile()) return {std::nullopt, path + " is not a regular file: not read"};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, path + ": cannot be read"};
#endif
  // The file may grow while it is read (a batch appends): never past the limit.
  QByteArray bytes = file.read(most_bytes + 1);
  if (bytes.size() > most_bytes) return {std::nullopt, TooLarge(path, most_bytes)};
  return {bytes, {}};
}

}  // namespace qorv::platform
