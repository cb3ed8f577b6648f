/*
 * Reads and writes single settings by loading the whole file as text and leaving the syntax to
 * IniLookup and IniAssign. Between calls only the path is kept.
 */
#include "launcher/platform/ini_file.h"

#include <QFile>
#include <QSaveFile>

#include "launcher/platform/ini_text.h"

namespace qorv::platform {

namespace {

std::optional<std::string> ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // Opened without text mode, so "\r\n" arrives unchanged and IniAssign can detect it.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::string IniFile::Read(const std::string& section, const std::string& key) {
  std::optional<std::string> text = ReadAll(path_);
  if (!text) return "";
  return IniLookup(*text, section, key).value_or("");
}

bool IniFile::Write(const std::string& section, const std::string& key, const std::string& value) {
  if (path_.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
    return false;
  }
  QFile existing(QString::fromStdString(path_));
  std::string text;
  // A missing file is no error: the text stays empty and IniAssign starts it with the section and
  // key.
  if (existing.exists()) {
    std::optional<std::string> read = ReadAll(path_);
    if (!read) return false;  // never overwrite a file we could not read
    text = *read;
  }
#ifdef _WIN32
  const char* line_end = "\r\n";
#else
  const char* line_end = "\n";
#endif
  std::string updated = IniAssign(text, section, key, value, line_end);
  QSaveFile file(QString::fromStdString(path_));
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(updated.data(), static_cast<qint64>(updated.size()));
  // QSaveFile remembers a failed write, so commit reports it too and the old file stays.
  return file.commit();
}

}  // namespace qorv::platform
