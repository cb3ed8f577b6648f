/*
 * Decodes a chosen stream with an external program and shows the original, the decoded picture and
 * their difference side by side. decode() checks the inputs, copies the stream and its trace to
 * the temporary folder and starts process_; finished() reads the results and the concealed
 * macroblocks when it ends; showPicture() then reads single frames from the raw files as the
 * slider moves. decode() sets run_, size_, original_ and originalLayout_, and the later steps
 * depend on them. Failures show in the info line.
 */
#include "launcher/ui/picture_view.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTextStream>
#include <QVBoxLayout>

#include <utility>

#include "base/csv_table.h"

namespace qorv::ui {
namespace {

// Macroblocks are numbered row by row from 0: a picture of 176 x 144 has 11 columns and 9 rows, so
// numbers 0 to 98.
constexpr int kMacroblock = 16;
const char* const kViewCaptions[] = {"Original", "Decoded", "Difference (x4)"};
const char* const kViewNames[] = {"Original_View", "Decoded_View", "Difference_View"};

// Outline colours by how the decoder filled the macroblock, in ConcealedBy order.
constexpr QRgb kOutlineColours[] = {
    qRgb(255, 40, 40),    // guessed from the log's segments: no method known
    qRgb(255, 170, 0),    // copy
    qRgb(0, 210, 255),    // motion
    qRgb(230, 60, 255),   // spatial
    qRgb(240, 240, 240),  // grey
};

// The enum value is the index, so the colour table needs an entry for each method in the same
// order; a method without one would read past its end.
QColor OutlineColour(launcher::ConcealedBy by) { return QColor(kOutlineColours[static_cast<int>(by)]); }

// "Outlines: ■ copy ■ motion ..." in the outline colours.
QString LegendText() {
  QString text = "Concealed macroblocks outlined by method:";
  for (const launcher::ConcealedBy by : launcher::kConcealedByAll) {
    const QString name = by == launcher::ConcealedBy::GUESSED ? QString("not named (older log: lost or after damage)")
                                                              : QString(launcher::ConcealedByName(by));
    text += QString(" <span style=\"background-color:#404040; color:%1\">&#9632;</span>&nbsp;%2")
                .arg(OutlineColour(by).name(), name);
  }
  return text;
}

// The decoder's reason for its fill, in words ("the previous picture looks unlike it").
QString FillReasonText(const std::string& reason) {
  static const std::pair<const char*, const char*> kReasons[] = {
      {"method", "the method asks"},
      {"no_reference", "there is no previous picture"},
      {"few_decoded", "too little decoded to judge"},
      {"like_previous", "the INTRA picture matches the previous one"},
      {"unlike_previous", "the INTRA picture looks unlike the previous one"},
      {"mostly_inter", "most decoded macroblocks are predicted"},
      {"mostly_intra", "most decoded macroblocks are INTRA"}};
  // A word that is not in the table is shown as the decoder wrote it.
  for (const auto& [word, text] : kReasons)
    if (reason == word) return text;
  return QString::fromStdString(reason);
}

std::vector<std::string> FileLines(const QString& path) {
  std::vector<std::string> lines;
  QFile file(path);
  // A file that cannot be opened gives the same empty list as an empty file.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
  QTextStream in(&file);
  while (!in.atEnd()) lines.push_back(in.readLine().toStdString());
  return lines;
}

// "motion 11, grey 1": the outlined macroblocks by method, in legend order.
QString MethodCounts(const std::vector<launcher::MacroblockSpan>& spans) {
  QStringList parts;
  for (const launcher::ConcealedBy by : launcher::kConcealedByAll) {
    int count = 0;
    // Adds up macroblocks, not spans: two motion spans of 5 and 6 count as "motion 11".
    for (const launcher::MacroblockSpan& span : spans) count += span.by == by ? span.count : 0;
    if (count > 0) parts << QString("%1 %2").arg(launcher::ConcealedByName(by)).arg(count);
  }
  return parts.join(", ");
}

QString Db(std::optional<double> value) { return value ? QString::number(*value, 'f', 2) + " dB" : QString("-"); }

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* controls = new QHBoxLayout;
  streams_ = new QComboBox(this);
  streams_->setObjectName("Picture_Stream");
  streams_->setMinimumContentsLength(30);
  start_ = new QPushButton("&Show", this);
  start_->setObjectName("Picture_Decode");
  start_->setToolTip("Decode the stream into the temporary folder and show its pictures");
  zoom_ = new QComboBox(this);
  zoom_->setObjectName("Picture_Zoom");
  for (int z = 1; z <= 4; ++z) zoom_->addItem(QString("%1x").arg(z), z);
  // Index 1 is the 2x entry. It is set before the signal is connected below, so it does not call
  // showPicture().
  zoom_->setCurrentIndex(1);
  controls->addWidget(new QLabel("Stream:", this));
  controls->addWidget(streams_, 1);
  controls->addWidget(start_);
  controls->addWidget(new QLabel("Zoom:", this));
  controls->addWidget(zoom_);
  layout->addLayout(controls);

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName("Picture_Slider");
  // Stays disabled until finished() has results and gives it a range.
  slider_->setEnabled(false);
  layout->addWidget(slider_);
  info_ = new QLabel("Choose a stream of the Errors page and press Show.", this);
  info_->setObjectName("Picture_Info");
  info_->setWordWrap(true);
  layout->addWidget(info_);
  auto* legend = new QLabel(LegendText(), this);
  legend->setObjectName("Picture_Legend");
  legend->setTextFormat(Qt::RichText);
  legend->setWordWrap(true);
  layout->addWidget(legend);

  auto* pictures = new QWidget;
  auto* grid = new QGridLayout(pictures);
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(kViewCaptions[i], pictures), 0, i, Qt::AlignHCenter);
    views_[i] = new QLabel(pictures);
    views_[i]->setObjectName(kViewNames[i]);
    views_[i]->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(views_[i], 1, i);
  }
  // The empty third row takes the spare height and keeps captions and pictures together at the
  // top.
  grid->setRowStretch(2, 1);
  auto* scroll = new QScrollArea(this);
  // The scroll area takes ownership of the picture widget, which was made without a parent.
  scroll->setWidget(pictures);
  scroll->setWidgetResizable(true);
  layout->addWidget(scroll, 1);

  connect(start_, &QPushButton::clicked, this, [this] { decode(); });
  connect(slider_, &QSlider::valueChanged, this, &PictureView::showPicture);
  // A new zoom draws the current picture again from the files; no scaled copy is kept.
  connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { showPicture(slider_->value()); });
  connect(&process_, &QProcess::finished, this, &PictureView::finished);
  // QProcess emits no finished signal when the program fails to start, so that case is reported
  // here. A crash does emit it and is reported by finished().
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) fail("the decoder " + decoder_ + " did not start: " + process_.errorString());
  });
}

// Refills the list but keeps the choice, which is matched by path, so a changed caption does not
// lose it. If the path is gone, the first entry is left selected.
void PictureView::setStreams(const std::vector<std::pair<QString, QString>>& streams) {
  // Must be read before clear(), which drops the current entry and its data.
  const QString chosen = streams_->currentData().toString();
  streams_->clear();
  for (const auto& [caption, path] : streams) streams_->addItem(caption + ": " + path, path);
  chooseStream(chosen);
}

void PictureView::setRun(const QString& decoder, const QString& tempFolder) {
  decoder_ = decoder;
  tempFolder_ = tempFolder;
}

void PictureView::chooseStream(const QString& path) {
  const int at = streams_->findData(path);
  // An unknown path leaves the selection as it is.
  if (at >= 0) streams_->setCurrentIndex(at);
}

// Also gives the Show button back, so that another attempt can be made after a run that failed.
void PictureView::fail(const QString& text) {
  info_->setText(text);
  start_->setEnabled(true);
}

// Returns true once the decoder has been told to start, not when it is done; the outcome comes
// through finished() or errorOccurred. Returns false while a run is still going, or when an input
// is missing or cannot be copied.
bool PictureView::decode() {
  if (process_.state() != QProcess::NotRunning) return false;
  stream_ = streams_->currentData().toString();
  const launcher::PlatformStyle style = launcher::PlatformStyle::Posix();
  const QString traceFile = stream_ + ".psnr";
  const std::optional<launcher::StreamTrace> trace = launcher::ReadStreamTrace(FileLines(traceFile));
  // Checked before the trace, so that a missing stream is named as such and not as a missing
  // trace.
  if (stream_.isEmpty() || !QFileInfo(stream_).isFile()) {
    fail("no stream " + stream_);
    return false;
  }
  if (!trace) {
    fail("no trace " + traceFile + ": the pictures cannot be placed or measured");
    return false;
  }
  original_.clear();
  QStringList tried;
  // The first candidate that exists as a file is taken; the names tried are kept for the message.
  for (const std::string& candidate : launcher::OriginalCandidates(style, traceFile.toStdString(), trace->original)) {
    tried << QString::fromStdString(candidate);
    if (QFileInfo(tried.last()).isFile()) {
      original_ = tried.last();
      break;
    }
  }
  if (original_.isEmpty()) {
    fail("cannot find the original pictures: tried " + tried.join(", "));
    return false;
  }
  if (decoder_.isEmpty() || tempFolder_.isEmpty()) {
    fail("no decoder or no temporary folder in the settings");
    return false;
  }
  size_ = {trace->width, trace->height};
  // The process id keeps the files of two running launchers apart, while a later run in the same
  // launcher uses the same names again: process 4711 gives "Qorv_Ovanti-view-4711".
  const QString stem = QString("Qorv_Ovanti-view-%1").arg(QCoreApplication::applicationPid());
  run_ = launcher::ComposeViewDecode(style, tempFolder_.toStdString(), stem.toStdString(), original_.toStdString());
  const QString copyStream = QString::fromStdString(run_.stream), copyTrace = QString::fromStdString(run_.trace);
  for (const auto& [from, to] : {std::pair{stream_, copyStream}, std::pair{traceFile, copyTrace}}) {
    // QFile::copy does not overwrite, so the copy left by the run before has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
      fail("cannot copy " + from + " to " + to);
      return false;
    }
  }
  QFile header(original_);
  // The layout is judged from the first line. The limit keeps a raw file without line breaks from
  // being read in whole; a file that cannot be opened gets the default layout.
  originalLayout_ = header.open(QIODevice::ReadOnly)
                        ? launcher::OriginalLayoutOf(header.readLine(4097).toStdString())
                        : launcher::OriginalLayout{};
  QStringList arguments;
  for (const std::string& word : run_.arguments) arguments << QString::fromStdString(word);
  // Blocks a second start and browsing while the decoder runs. fail() or finished() enables the
  // button again, but the slider comes back only with new results.
  start_->setEnabled(false);
  slider_->setEnabled(false);
  info_->setText("decoding " + stream_ + " ...");
  process_.setWorkingDirectory(tempFolder_);
  // A decoder that reads its standard input meets the end at once instead of waiting.
  process_.setStandardInputFile(QProcess::nullDevice());
  process_.start(decoder_, arguments);
  return true;
}

// waitForFinished() emits the finished signal before it returns, so finished() has filled results_
// by the time it is tested. On a timeout the decoder runs on and the answer is false.
bool PictureView::waitForDecode(int timeoutMs) {
  if (process_.state() != QProcess::NotRunning) process_.waitForFinished(timeoutMs);
  return process_.state() == QProcess::NotRunning && !results_.empty();
}

void PictureView::finished(int exitCode, QProcess::ExitStatus status) {
  // Cleared before anything can fail, so that a failed run does not leave the pictures of an
  // earlier one.
  results_.clear();
  concealed_.clear();
  if (status != QProcess::NormalExit || exitCode != 0) {
    // The output is collected by QProcess during the run and read only here; its first 300
    // characters go into the message.
    const QString error = QString::fromLocal8Bit(process_.readAllStandardOutput() + process_.readAllStandardError());
    fail(QString("the decoder ended with status %1: %2").arg(exitCode).arg(error.trimmed().left(300)));
    return;
  }
  const QString csvFile = QString::fromStdString(run_.csv);
  std::optional<std::vector<launcher::PictureResult>> results =
      launcher::ReadPictureResults(base::ParseCsv(FileLines(csvFile)));
  if (!results || results->empty()) {
    fail("the decoder wrote no per-picture results to " + csvFile);
    return;
  }
  results_ = std::move(*results);
  // Only whole macroblocks count: 176 x 144 gives 11 columns and a total of 99.
  const int columns = size_.width / kMacroblock;
  concealed_ = launcher::ReadConcealedMacroblocks(FileLines(QString::fromStdString(run_.log)), columns,
                                                  columns * (size_.height / kMacroblock));
  start_->setEnabled(true);
  // Narrowing the range can move the slider and so call showPicture(), which is why results_ and
  // concealed_ are filled before this.
  slider_->setRange(0, pictureCount() - 1);
  slider_->setEnabled(true);
  slider_->setValue(0);
  // The slider sends no signal when it already stands at 0, so the first picture is drawn by a
  // direct call.
  showPicture(0);
  emit decoded(stream_, csvFile);
}

// The picture with the most concealed macroblocks wins, and on a tie the one with the lower PSNR
// Y. A missing PSNR counts as 1e9 and so loses to a measured one; on a full tie the earlier
// picture stays. Of 11 at 28.4 dB, 11 at 25.1 dB and 7 at 20.0 dB, the second is chosen.
int PictureView::mostDamagedPicture() const {
  int best = 0;
  for (int i = 1; i < pictureCount(); ++i) {
    const launcher::PictureResult &a = results_[i], &b = results_[best];
    if (a.concealed_macroblocks > b.concealed_macroblocks ||
        (a.concealed_macroblocks == b.concealed_macroblocks && a.psnr_y.value_or(1e9) < b.psnr_y.value_or(1e9)))
      best = i;
  }
  return best;
}

QString PictureView::info() const { return info_->text(); }

qint64 PictureView::originalOffset(int sourcePicture) const {
  return static_cast<qint64>(launcher::OriginalPictureOffset(originalLayout_, size_, sourcePicture));
}

// Reads one raw frame and converts it to RGB. The result is a null image when the file cannot be
// opened or positioned, or when the conversion gives no pixels, and showPicture() tests for that.
QImage PictureView::picture(const QString& file, qint64 offset) const {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly) || !in.seek(offset)) return {};
  const QByteArray frame = in.read(static_cast<qint64>(size_.FrameBytes()));
  const std::vector<std::uint32_t> pixels = launcher::RgbPixels(
      {reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<size_t>(frame.size())}, size_);
  if (pixels.empty()) return {};
  QImage image(size_.width, size_.height, QImage::Format_ARGB32);
  // The rows are copied into the image's own buffer, so the image stays valid after the pixel
  // vector is gone.
  for (int y = 0; y < size_.height; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(y) * size_.width, size_.width,
                reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
  return image;
}

// Draws the picture at a position of results_ and ignores one out of range. When the slider stands
// elsewhere it is moved first, and its signal calls this method again with the positions equal, so
// slider and picture cannot drift apart.
void PictureView::showPicture(int index) {
  if (index < 0 || index >= pictureCount()) return;
  if (slider_->value() != index) {
    slider_->setValue(index);  // shows it through the slider's signal
    return;
  }
  const launcher::PictureResult& result = results_[index];
  const int zoom = zoom_->currentData().toInt();
  const qint64 frameBytes = static_cast<qint64>(size_.FrameBytes());
  // The decoded pictures lie back to back from the start of their file: with frames of 38016
  // bytes, index 3 starts at byte 114048.
  QImage decoded = picture(QString::fromStdString(run_.pictures), index * frameBytes);
  // A result without a source picture has nothing to compare with, so both the original and the
  // difference stay empty.
  QImage original = result.source_picture ? picture(original_, originalOffset(*result.source_picture)) : QImage();
  QImage difference;
  if (!decoded.isNull() && !original.isNull()) {
    // The difference is made from the raw frames, not from the RGB images above, so both frames
    // are read again.
    QFile a(original_), b(QString::fromStdString(run_.pictures));
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    a.seek(originalOffset(*result.source_picture));
    b.seek(index * frameBytes);
    const QByteArray fa = a.read(frameBytes), fb = b.read(frameBytes);
    const std::vector<std::uint32_t> pixels = launcher::DifferencePixels(
        {reinterpret_cast<const std::uint8_t*>(fa.constData()), static_cast<size_t>(fa.size())},
        {reinterpret_cast<const std::uint8_t*>(fb.constData()), static_cast<size_t>(fb.size())}, size_);
    if (!pixels.empty()) {
      difference = QImage(size_.width, size_.height, QImage::Format_ARGB32);
      for (int y = 0; y < size_.height; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(y) * size_.width, size_.width,
                    reinterpret_cast<std::uint32_t*>(difference.scanLine(y)));
    }
  }
  // Reset here, as the loop sets it only for a picture that has outlines.
  outlined_ = 0;
  // The map is keyed by the index in the decoder's result, not by the position in results_.
  auto found = concealed_.find(result.index);
  const int columns = size_.width / kMacroblock;
  QImage* shown[] = {&original, &decoded, &difference};
  for (int i = 0; i < 3; ++i) {
    if (shown[i]->isNull()) {
      views_[i]->setText("(not available)");
      continue;
    }
    // Scaling comes before painting, so the outlines are not enlarged with the picture. The fast
    // mode repeats pixels without smoothing and keeps them sharp.
    QImage scaled = shown[i]->scaled(shown[i]->size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The original, at index 0, gets no outlines.
    if (i > 0 && found != concealed_.end()) {
      QPainter painter(&scaled);
      int count = 0;
      for (const launcher::MacroblockSpan& span : found->second) {
        // The pen is 1 pixel wide at zoom 1 to 3 and 2 pixels at zoom 4.
        painter.setPen(QPen(OutlineColour(span.by), std::max(1, zoom / 2)));
        // With 11 columns, macroblock 25 lies in column 3 of row 2, so at zoom 2 its corner is at
        // 96, 64. The size is one less than the 32 pixels it covers, because drawRect adds the
        // width of a thin pen.
        for (int mb = span.first; mb < span.first + span.count; ++mb, ++count)
          painter.drawRect((mb % columns) * kMacroblock * zoom, (mb / columns) * kMacroblock * zoom,
                           kMacroblock * zoom - 1, kMacroblock * zoom - 1);
      }
      // Assigned and not added up, since the decoded and the difference view outline the same
      // macroblocks.
      outlined_ = count;
    }
    views_[i]->setPixmap(QPixmap::fromImage(scaled));
    views_[i]->setMinimumSize(scaled.size());  // scrolled, never cut
  }
  QString text = QString("Picture %1 of %2").arg(index + 1).arg(pictureCount());
  if (result.source_picture) text += QString(" (input picture %1)").arg(*result.source_picture);
  text += QString(", %1 %2: PSNR Y %3, Cb %4, Cr %5")
              .arg(result.type == "-" ? QString("no picture") : QString::fromStdString(result.type))
              .arg(QString::fromStdString(result.state))
              .arg(Db(result.psnr_y), Db(result.psnr_cb), Db(result.psnr_cr));
  if (result.concealed_macroblocks > 0) {
    // The first number comes from the decoder's results and the second from its log, so they can
    // differ; the second is also 0 when neither view could be drawn.
    text += QString("; %1 macroblocks concealed, %2 outlined").arg(result.concealed_macroblocks).arg(outlined_);
    if (found != concealed_.end()) text += " (" + MethodCounts(found->second) + ")";
    if (!result.fill.empty())
      text += QString("; %1 fill, as %2").arg(QString::fromStdString(result.fill), FillReasonText(result.fill_reason));
  }
  info_->setText(text);
}

}  // namespace qorv::ui
