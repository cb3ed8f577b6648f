#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "launcher/model/picture_results.h"
#include "launcher/model/picture_view_files.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace qorv::ui {

// Original, decoded picture and their difference side by side for a stream
// and its trace, at a chosen zoom, with the picture's PSNR and the concealed
// macroblocks the decoder's log names outlined. It runs the kit's decoder
// itself, with every output in the temporary folder.
class PictureView : public QWidget {
  Q_OBJECT
 public:
  explicit PictureView(QWidget* parent = nullptr);

  // The streams offered (caption, path) and the decoder run's program and folder.
  void setStreams(const std::vector<std::pair<QString, QString>>& streams);
  void setRun(const QString& decoder, const QString& tempFolder);
  void chooseStream(const QString& path);

  // Starts the decoder on the chosen stream; false with the reason shown
  // when it cannot start (no trace, no original, no decoder).
  bool decode();
  // Waits for a started decode to end (for the screenshots and tests).
  bool waitForDecode(int timeoutMs);

  int pictureCount() const { return static_cast<int>(results_.size()); }
  void showPicture(int index);
  // The slot with the most concealed macroblocks, the lowest PSNR on a tie.
  int mostDamagedPicture() const;
  QString info() const;
  int outlinedMacroblocks() const { return outlined_; }

 signals:
  // A decode ended with its per-picture CSV written.
  void decoded(const QString& stream, const QString& csvFile);

 private:
  void finished(int exitCode, QProcess::ExitStatus status);
  void fail(const QString& text);
  QImage picture(const QString& file, qint64 offset) const;
  qint64 originalOffset(int sourcePicture) const;

  QComboBox* streams_;
  QComboBox* zoom_;
  QPushButton* start_;
  QSlider* slider_;
  QLabel* info_;
  QLabel* views_[3];
  QProcess process_;

  QString decoder_, tempFolder_, stream_, original_;
  launcher::ViewDecode run_;
  launcher::PictureSize size_;
  launcher::OriginalLayout originalLayout_;
  std::vector<launcher::PictureResult> results_;
  std::map<int, std::vector<launcher::MacroblockSpan>> concealed_;
  int outlined_ = 0;
};

}  // namespace qorv::ui
