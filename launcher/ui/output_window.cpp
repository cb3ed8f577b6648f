/*
 * Shows a program's output in a read-only text view that grows at its end; the closing line with
 * the exit status goes in through the same append path.
 */
#include "launcher/ui/output_window.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qorv::ui {

OutputWindow::OutputWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window), view_(new QPlainTextEdit(this)) {
  setObjectName("Output_Window");
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  view_->setReadOnly(true);
  view_->setFont(QFont("Monospace", 9));
  // The oldest lines are dropped beyond this limit, so contents() returns only what is left of a
  // long output.
  view_->setMaximumBlockCount(20000);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  resize(560, 320);
}

void OutputWindow::appendOutput(const QString& text) {
  // Text goes in at the cursor, which a click may have moved. No line break is added, so pieces of
  // one line join up.
  view_->moveCursor(QTextCursor::End);
  view_->insertPlainText(text);
  view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->maximum());
}

void OutputWindow::showFinished(int exitStatus) {
  appendOutput(QString("\n[finished with exit status %1]\n").arg(exitStatus));
}

QString OutputWindow::contents() const { return view_->toPlainText(); }

}  // namespace qorv::ui
