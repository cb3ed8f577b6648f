#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qorv::platform {

// A file the launcher reads because a setting or a folder names it: only a
// regular file, and only up to a size. A FIFO, a device or a link to one is
// refused at once instead of blocking the window or reading without end.
struct BoundedRead {
  std::optional<QByteArray> bytes;  // the whole file, or nothing
  QString problem;                  // why nothing was read; "" when the file is missing
};

inline constexpr qint64 kMostTextBytes = qint64(8) << 20;    // summary files, seed records, tables
inline constexpr qint64 kMostPictureBytes = qint64(64) << 20;  // plots

BoundedRead ReadBounded(const QString& path, qint64 most_bytes);

}  // namespace qorv::platform
