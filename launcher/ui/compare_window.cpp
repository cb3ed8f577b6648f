/*
 * Shows the results of error batches and decodes on five tabs. New sources go to the picture view,
 * and a changed summary name also triggers a reload, which parses the summary with its seed record
 * and fills the passes page, the file text and the status bar. A timer compares the files' stamps
 * with those of the last reload and reloads on a difference. Per-picture results take a separate
 * path: the picture view reports a finished decode, and its CSV becomes the chart's points.
 */
#include "launcher/ui/compare_window.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>
#include <cmath>

#include "base/csv_table.h"
#include "launcher/model/picture_results.h"
#include "launcher/ui/line_chart.h"
#include "launcher/ui/passes_page.h"
#include "launcher/ui/picture_view.h"
#include "launcher/ui/study_page.h"

namespace qorv::ui {
namespace {

constexpr int kFollowMs = 1000;

// Reads at most 64 << 20 = 67108864 bytes. A file that cannot be opened gives the same empty
// result as an empty one.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.read(64 << 20) : QByteArray();
}

// Size and time together reveal an append even if one of them stays equal, and "-" for a missing
// file makes its appearance or removal count as a change.
QString Stamp(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? QString("%1@%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()) : "-";
}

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
  // The tabs must be added in the order of the Page enum, since showPage uses its values as tab
  // indexes: kPasses is 0 and kFile is 4.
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
    statusBar()->addWidget(panels_[i], i == 0 ? 1 : 0);
  }
  connect(pictureView_, &PictureView::decoded, this, &CompareWindow::showPictureResults);
  connect(&follower_, &QTimer::timeout, this, &CompareWindow::follow);
  follower_.start(kFollowMs);
  resize(1120, 640);
}

void CompareWindow::setSources(const ResultsSources& sources) {
  if (sources == sources_) return;
  // Compared before sources_ is overwritten; afterwards the two names would always be equal and no
  // reload would follow.
  const bool otherSummary = sources.summary != sources_.summary;
  sources_ = sources;
  std::vector<std::pair<QString, QString>> streams = {{"Damaged", sources.damagedStream},
                                                      {"Clean", sources.cleanStream}};
  // The last decoded stream gets an entry of its own only when it is neither of the two above, so
  // no stream is listed twice because of it.
  if (!sources.lastDecoded.isEmpty() && sources.lastDecoded != sources.damagedStream &&
      sources.lastDecoded != sources.cleanStream)
    streams.push_back({"Decoded", sources.lastDecoded});
  pictureView_->setStreams(streams);
  pictureView_->setRun(sources.decoder, sources.tempFolder);
  if (otherSummary) reload();
}

void CompareWindow::reload() {
  const QString seeds = SeedRecordOf(sources_.summary);
  // The stamp is taken before the files are read. If a batch appends in between, the stored stamp
  // is already out of date and the next follow() reloads; taken afterwards, it could hide that
  // append.
  seen_ = Stamp(sources_.summary) + " " + Stamp(seeds);
  const QByteArray summary = Contents(sources_.summary);
  passes_ = launcher::ReadPassTable(summary.toStdString(), Contents(seeds).toStdString());
  passesPage_->display(sources_.summary, passes_);
  text_->setPlainText(QString::fromLocal8Bit(summary));
  panels_[0]->setText(sources_.summary);
  panels_[2]->setText(QString("%1 passes").arg(passes_.rows.size()));
  // With no readable pass there is no mean to show, so the panel gets a dash.
  panels_[3]->setText(passes_.readable() > 0 ? QString("mean %1 dB").arg(passes_.y.mean, 0, 'f', 4) : QString("mean -"));
}

void CompareWindow::follow() {
  // A hidden window does no file checks; changes made meanwhile are found at the first tick after
  // it is shown, about a second at most.
  if (!isVisible()) return;
  const QString seeds = SeedRecordOf(sources_.summary);
  if (Stamp(sources_.summary) + " " + Stamp(seeds) != seen_) reload();
}

void CompareWindow::showPage(Page page) { pages_->setCurrentIndex(page); }

void CompareWindow::showPictureResults(const QString& stream, const QString& csvFile) {
  QFile file(csvFile);
  std::vector<std::string> lines;
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&file);
    while (!in.atEnd()) lines.push_back(in.readLine().toStdString());
  }
  const auto results = launcher::ReadPictureResults(ParseCsv(lines));
  QVector<QPointF> points;
  // Pictures without a PSNR value are left out, but the others keep their own index as x, so a gap
  // does not shift later points. Without results, the chart is plotted with no points.
  if (results)
    for (const launcher::PictureResult& r : *results)
      if (r.psnr_y) points.append({static_cast<double>(r.index), *r.psnr_y});
  pictureTitle_->setText(QString("%1: %2 pictures (%3)").arg(stream).arg(points.size()).arg(csvFile));
  pictureChart_->plot("PSNR Y per picture", points);
}

}  // namespace qorv::ui
