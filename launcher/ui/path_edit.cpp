/*
 * Pairs a read-only line edit with a browse button. A click runs openDialog(), which calls the
 * exchangeable runner_, stores a confirmed path and then emits afterDialog. A changed text is
 * announced by textChanged before that.
 */
#include "launcher/ui/path_edit.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "launcher/ui/glyphs.h"

namespace qorv::ui {
namespace {

std::optional<QString> RunToolkitDialog(const PathEdit& edit) {
  QString chosen;
  // The runner sees the edit as const, but a dialog needs a non-const parent widget.
  QWidget* parent = const_cast<PathEdit*>(&edit);
  if (edit.kind() == PathEdit::Kind::Folder) {
    // The toolkit's folder dialog offers to create a new folder.
    chosen = QFileDialog::getExistingDirectory(parent, edit.dialogTitle(),
                                               edit.text().isEmpty() ? edit.startFolder() : edit.text());
  } else {
    chosen = QFileDialog::getOpenFileName(parent, edit.dialogTitle(), edit.startFolder(),
                                          QtFilterFromPipes(edit.filter()));
  }
  // The Qt dialogs return an empty string when cancelled.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

}  // namespace

QString QtFilterFromPipes(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList captions;
  // Captions stand at the even positions and patterns at the odd ones. The patterns can go, as Qt
  // reads them from the brackets in the caption.
  for (int i = 0; i < parts.size(); i += 2) captions << parts[i];
  return captions.join(";;");
}

PathEdit::PathEdit(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), edit_(new QLineEdit(this)), button_(new QToolButton(this)),
      runner_(RunToolkitDialog) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  edit_->setReadOnly(true);
  button_->setIcon(GlyphIcon(Glyph::Folder));
  button_->setToolTip(kind == Kind::Folder ? "Browse for folder" : "Browse for file");
  row->addWidget(edit_, 1);
  row->addWidget(button_);
  setFocusProxy(edit_);
  connect(button_, &QToolButton::clicked, this, &PathEdit::openDialog);
  connect(edit_, &QLineEdit::textChanged, this, &PathEdit::textChanged);
}

QString PathEdit::text() const { return edit_->text(); }

void PathEdit::setText(const QString& text) {
  // Setting the same text again would still move the cursor and clear the selection.
  if (edit_->text() != text) edit_->setText(text);
}

void PathEdit::openDialog() {
  const std::optional<QString> chosen = runner_(*this);
  if (chosen) setText(*chosen);
  // A cancelled dialog is announced too, with an empty name and false.
  emit afterDialog(chosen.value_or(QString()), chosen.has_value());
}

}  // namespace qorv::ui
