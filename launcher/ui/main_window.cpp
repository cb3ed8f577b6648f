/*
 * Builds the main window: five tabbed pages above a row of four start buttons. Of the buttons only
 * Exit is connected here; the others just carry names by which they can be found. Dropped files
 * and the closing of the window leave as signals, so the window itself decides nothing about them.
 */
#include "launcher/ui/main_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QTabWidget>
#include <QVBoxLayout>

#include "launcher/ui/codec_page.h"
#include "launcher/ui/controls.h"
#include "launcher/ui/decoder_page.h"
#include "launcher/ui/encoder_page.h"
#include "launcher/ui/errors_page.h"
#include "launcher/ui/glyphs.h"
#include "launcher/ui/resilience_page.h"

namespace qorv::ui {

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), pages_(new QTabWidget(this)) {
  setObjectName("MAINForm");
  setWindowTitle("Dax Wenor Ovanti for Reference CODEC");
  setWindowIcon(WindowIcon());
  setAcceptDrops(true);
  pages_->setObjectName("Pages");
  // The pages are made without a parent; addTab hands them to the tab widget, which deletes them.
  pages_->addTab(new CodecPage, "CODEC Version");
  pages_->addTab(new EncoderPage, "Encoder");
  pages_->addTab(new DecoderPage, "Decoder");
  pages_->addTab(new ErrorsPage, "Errors");
  pages_->addTab(new ResiliencePage, "Error Resilense");
  pages_->setCurrentIndex(0);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  struct Start {
    const char* name;
    const char* caption;
    const char* hint;
    Glyph glyph;
  };
  const Start starts[] = {{"StrEncoder", "&Encoder", "Start Encoder", Glyph::Encoder},
                          {"BitBtn2", "&Error", "Start Error Generator", Glyph::Error},
                          {"StrDecoder", "&Decoder", "Start Decoder", Glyph::Decoder},
                          {"ExitBut", "&Exit", "Bye bye ...", Glyph::Exit}};
  for (const Start& start : starts) {
    QPushButton* button = MakeButton(this, start.name, start.caption, start.hint);
    button->setIcon(GlyphIcon(start.glyph));
    buttons->addWidget(button);
  }
  // The button is found by its object name, so this text must match the entry in the table above.
  connect(findChild<QPushButton*>("ExitBut"), &QPushButton::clicked, this, &QWidget::close);

  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(3, 3, 3, 3);
  window->setSpacing(3);
  window->addWidget(pages_, 1);
  window->addLayout(buttons);
  // Runs after the layout is complete, since sizeHint depends on it. Width and height are each
  // raised separately when the contents need more than the standard size.
  setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(sizeHint()));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag that is not accepted here never reaches dropEvent, so plain text is turned away.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  takeDroppedFiles(event->mimeData()->urls());
  event->acceptProposedAction();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Drops are switched off first, so a window on its way out takes no more files.
  setAcceptDrops(false);
  QWidget::closeEvent(event);
  emit closed();
}

// An empty list or a first URL that is not a local file is ignored; later entries are not tried in
// its place.
void MainWindow::takeDroppedFiles(const QList<QUrl>& urls) {
  // Only the first dropped file counts.
  if (!urls.isEmpty() && urls.first().isLocalFile()) emit fileDropped(urls.first().toLocalFile());
}

}  // namespace qorv::ui
