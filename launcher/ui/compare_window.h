#pragma once

#include <QMainWindow>
#include <QTimer>

#include "launcher/model/pass_table.h"
#include "launcher/platform/bounded_read.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace qorv::ui {

class LineChart;
class PassesPage;
class PictureView;
class StudyPage;

// What the results window reads, as the main window's settings name it.
struct ResultsSources {
  QString summary;        // the PSNR summary file of the "Errors" page
  QString cleanStream;    // its bitstream file
  QString damagedStream;  // its error file
  QString lastDecoded;    // the stream the Decoder page started last ("" before)
  QString tempFolder;
  QString decoder;        // the kit's decoder, which the picture view runs
  bool operator==(const ResultsSources&) const = default;
};

// "Compare Window", the launcher's results view: the passes of the last
// error batch with their statistics and chart, the PSNR per picture of the
// last decoded stream, the picture view, a study folder, and the summary
// file's text. Its status bar shows the file, the number of passes and their
// mean; it follows the summary file while a batch appends to it.
class CompareWindow : public QMainWindow {
  Q_OBJECT
 public:
  enum Page { kPasses, kPictures, kPictureView, kStudy, kFile };

  explicit CompareWindow(QWidget* parent = nullptr);

  void setSources(const ResultsSources& sources);
  const ResultsSources& sources() const { return sources_; }
  // Reads the summary file and its seed record again.
  void reload();
  void showPage(Page page);
  const launcher::PassTable& passes() const { return passes_; }
  PictureView& pictureView() { return *pictureView_; }
  StudyPage& study() { return *study_; }
  LineChart& pictureChart() { return *pictureChart_; }
  // The per-picture CSV of a decode of that stream.
  void showPictureResults(const QString& stream, const QString& csvFile);

 private:
  // The summary file and its seed record as read last.
  struct Files {
    platform::BoundedRead summary, seeds;
  };
  Files readFiles() const;
  void display(const Files& files);
  void follow();

  ResultsSources sources_;
  launcher::PassTable passes_;
  QTabWidget* pages_;
  PassesPage* passesPage_;
  LineChart* pictureChart_;
  QLabel* pictureTitle_;
  PictureView* pictureView_;
  StudyPage* study_;
  QPlainTextEdit* text_;
  QLabel* panels_[4];
  QTimer follower_;
  Files seen_;
};

}  // namespace qorv::ui
