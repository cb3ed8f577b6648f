/*
 * Shows the results of an error batch in tabs and keeps them in step with the files on disk.
 * setSources stores the paths, passes the streams and decoder to the picture view, and reloads
 * when the summary path changed. A reload reads the summary and its seed record, and display fills
 * the pass page, the file text and the status bar from that one reading. A timer repeats the
 * reading and redraws only on a difference from what display stored last. The per-picture chart
 * has its own path: the picture view's decoded signal brings a CSV file to showPictureResults.
 */
#include "launcher/ui/compare_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/csv_table.h"
#include "launcher/model/picture_results.h"
#include "launcher/platform/bounded_read.h"
#include "launcher/ui/line_chart.h"
#include "launcher/ui/passes_page.h"
#include "launcher/ui/picture_view.h"
#include "launcher/ui/study_page.h"

namespace qorv::ui {
namespace {

constexpr int kFollowMs = 1000;


// The sources hold no path for the seed record; it is derived from the summary path, so both files
// change together.
QString SeedRecordOf(const QString& summary) {
  return QString::fromStdString(launcher::SeedRecordName(summary.toStdString()));
}

}  // namespace

CompareWindow::CompareWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TCompareWindow");
  setWindowTitle("Compare Window");
  pages_ = new QTabWidget(this);
  pages_->setObjectName("Results_Pages");
  passesPage_ = new PassesPage;
  // Tabs must be added in the order of the Page enum, because showPage uses the enum value as the
  // tab index: kStudy is 3, the fourth tab.
  pages_->addTab(passesPage_, "Passes");
  auto* pictures = new QWidget;
  auto* picturesLayout = new QVBoxLayout(pictures);
  pictureTitle_ = new QLabel("No per-picture results yet: show a stream in the picture view.", pictures);
  pictureTitle_->setObjectName("Picture_Chart_Title");
  pictureTitle_->setWordWrap(true);
  pictureChart_ = new LineChart(pictures, "Picture_Chart", "picture", "PSNR Y (dB)");
  picturesLayout->addWidget(pictureTitle_);
  picturesLayout->addWidget(pictureChart_, 1);
  pages_->addTab(pictures, "Pictures");
  pictureView_ = new PictureView;
  pages_->addTab(pictureView_, "Picture view");
  study_ = new StudyPage;
  pages_->addTab(study_, "Study");
  text_ = new QPlainTextEdit;
  text_->setObjectName("Compare_View");
  text_->setReadOnly(true);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pages_->addTab(text_, "File");
  setCentralWidget(pages_);

  const char* panels[] = {"", "FIND", "", ""};
  for (int i = 0; i < 4; ++i) {
    panels_[i] = new QLabel(panels[i], this);
    panels_[i]->setObjectName(QString("Compare_Panel%1").arg(i));
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    panels_[i]->setMinimumWidth(90);
    // Only panel 0 stretches, as it holds a path or a problem text; the others stay near their
    // minimum width.
    statusBar()->addWidget(panels_[i], i == 0 ? 1 : 0);
  }
  connect(pictureView_, &PictureView::decoded, this, &CompareWindow::showPictureResults);
  connect(&follower_, &QTimer::timeout, this, &CompareWindow::follow);
  follower_.start(kFollowMs);
  resize(1120, 640);
}

void CompareWindow::setSources(const ResultsSources& sources) {
  if (sources == sources_) return;
  // Compared before sources_ is overwritten; afterwards the two would always be equal and a new
  // summary would not be loaded.
  const bool otherSummary = sources.summary != sources_.summary;
  sources_ = sources;
  std::vector<std::pair<QString, QString>> streams = {{"Damaged", sources.damagedStream},
                                                      {"Clean", sources.cleanStream}};
  // The last decoded stream gets an entry of its own only if it is neither of the two above, so no
  // stream is listed twice.
  if (!sources.lastDecoded.isEmpty() && sources.lastDecoded != sources.damagedStream &&
      sources.lastDecoded != sources.cleanStream)
    streams.push_back({"Decoded", sources.lastDecoded});
  pictureView_->setStreams(streams);
  pictureView_->setRun(sources.decoder, sources.tempFolder);
  if (otherSummary) reload();
}

void CompareWindow::reload() { display(readFiles()); }

CompareWindow::Files CompareWindow::readFiles() const {
  return {platform::ReadBounded(sources_.summary, platform::kMostTextBytes),
          platform::ReadBounded(SeedRecordOf(sources_.summary), platform::kMostTextBytes)};
}

void CompareWindow::display(const Files& files) {
  // Stored first, so that follow compares with what is on screen.
  seen_ = files;
  const QByteArray text = files.summary.bytes.value_or(QByteArray());
  passes_ = launcher::ReadPassTable(text.toStdString(), files.seeds.bytes.value_or(QByteArray()).toStdString());
  // One problem is shown at a time: the summary's first, then the seed record's, then that of the
  // first faulty row.
  QString problem = !files.summary.problem.isEmpty() ? files.summary.problem : files.seeds.problem;
  for (const launcher::PassRow& row : passes_.rows)
    if (problem.isEmpty() && !row.problem.empty()) problem = QString::fromStdString(row.problem);
  passesPage_->display(sources_.summary, passes_, problem);
  text_->setPlainText(files.summary.bytes ? QString::fromLocal8Bit(text) : files.summary.problem);
  panels_[0]->setText(problem.isEmpty() ? sources_.summary : problem);
  panels_[2]->setText(QString("%1 passes").arg(passes_.rows.size()));
  // Without a readable pass there is no mean to show, so a dash stands in; a mean of 31.5 reads
  // "mean 31.5000 dB".
  panels_[3]->setText(passes_.readable() > 0 ? QString("mean %1 dB").arg(passes_.y.mean, 0, 'f', 4) : QString("mean -"));
}

// Read again every second and compared by content, so an edit that keeps the
// size and the time is seen as well; the files are small.
void CompareWindow::follow() {
  // A hidden window reads nothing; seen_ stays as it was, so the first tick after showing picks up
  // any change.
  if (!isVisible()) return;
  const Files files = readFiles();
  const auto same = [](const platform::BoundedRead& a, const platform::BoundedRead& b) {
    return a.bytes == b.bytes && a.problem == b.problem;
  };
  if (!same(files.summary, seen_.summary) || !same(files.seeds, seen_.seeds)) display(files);
}

void CompareWindow::showPage(Page page) { pages_->setCurrentIndex(page); }

void CompareWindow::showPictureResults(const QString& stream, const QString& csvFile) {
  std::vector<std::string> lines;
  const platform::BoundedRead csv = platform::ReadBounded(csvFile, platform::kMostTextBytes);
  // Empty lines are dropped and a trailing carriage return is cut, so files with either line
  // ending parse alike.
  for (const QByteArray& line : csv.bytes.value_or(QByteArray()).split('\n'))
    if (!line.isEmpty()) lines.push_back(line.endsWith('\r') ? line.chopped(1).toStdString() : line.toStdString());
  const auto results = launcher::ReadPictureResults(base::ParseCsv(lines));
  // Stays empty if the table can't be read, which clears the old chart. Pictures without a Y value
  // are left out, so the title counts plotted points: 100 rows with 3 lacking it give 97.
  QVector<QPointF> points;
  if (results)
    for (const launcher::PictureResult& r : *results)
      if (r.psnr_y) points.append({static_cast<double>(r.index), *r.psnr_y});
  pictureTitle_->setText(QString("%1: %2 pictures (%3)").arg(stream).arg(points.size()).arg(csvFile));
  pictureChart_->plot("PSNR Y per picture", points);
}

}  // namespace qorv::ui
