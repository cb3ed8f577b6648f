#include "launcher/platform/local_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "launcher/platform/bounded_read.h"

namespace qorv::platform {

namespace {

QString Q(const std::string& path) { return QString::fromStdString(path); }

}  // namespace

bool LocalFiles::Exists(const std::string& path) { return QFileInfo(Q(path)).isFile(); }

bool LocalFiles::FolderExists(const std::string& path) { return QFileInfo(Q(path)).isDir(); }

std::optional<long long> LocalFiles::Size(const std::string& path) {
  const QFileInfo info(Q(path));
  if (!info.isFile()) return std::nullopt;
  return info.size();
}

bool LocalFiles::Holds(const std::string& path, const std::string& bytes) {
  constexpr qint64 kPiece = 1 << 20;
  constexpr qint64 kMostRead = qint64(512) << 20;
  if (bytes.empty() || !Exists(path)) return false;
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray wanted = QByteArray::fromStdString(bytes);
  QByteArray window;
  for (qint64 read = 0; read < kMostRead && !file.atEnd(); read += kPiece) {
    // Each piece keeps the end of the one before, so a match across them is seen.
    window = window.right(wanted.size() - 1) + file.read(kPiece);
    if (window.contains(wanted)) return true;
    if (file.error() != QFileDevice::NoError) return false;
  }
  return false;
}

bool LocalFiles::MakeFolders(const std::string& path) { return QDir().mkpath(Q(path)); }

bool LocalFiles::CopyReplacing(const std::string& from, const std::string& to) {
  if (!Exists(from)) return false;
  // QFile::copy refuses an existing target, so the old file goes first; a folder at that path
  // cannot be removed this way and ends the copy.
  if (QFileInfo::exists(Q(to)) && !QFile::remove(Q(to))) return false;
  return QFile::copy(Q(from), Q(to));
}

bool LocalFiles::Remove(const std::string& path) { return QFile::remove(Q(path)); }

bool LocalFiles::Rename(const std::string& from, const std::string& to) {
  if (QFileInfo::exists(Q(to))) return false;
  return QFile::rename(Q(from), Q(to));
}

std::optional<std::string> LocalFiles::WriteText(const std::string& path,
                                                 const std::string& content) {
  QSaveFile file(Q(path));
  // commit() puts the new content in place, so it runs only after the open succeeded and the full
  // byte count was written; nullopt here means success.
  if (file.open(QIODevice::WriteOnly) &&
      file.write(content.data(), static_cast<qint64>(content.size())) ==
          static_cast<qint64>(content.size()) &&
      file.commit()) {
    return std::nullopt;
  }
  return "Cannot write " + path + ": " + file.errorString().toStdString();
}

std::optional<std::vector<std::string>> LocalFiles::ReadLines(const std::string& path) {
  const BoundedRead read = ReadBounded(Q(path), kMostTextBytes);
  if (!read.bytes) return std::nullopt;
  std::string text = read.bytes->toStdString();
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t feed = text.find('\n', start);
    size_t end = feed == std::string::npos ? text.size() : feed;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace qorv::platform
