/*
 * Builds a one-line prompt that both its button and the Return key accept; the text is then read
 * through line().
 */
#include "launcher/ui/command_line_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "launcher/ui/glyphs.h"

namespace qorv::ui {

CommandLineDialog::CommandLineDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      line_(new QLineEdit(this)) {
  setObjectName("Command_Form");
  setWindowTitle("Command line");
  line_->setObjectName("Line");
  line_->setFixedWidth(593);
  auto* go = new QToolButton(this);
  go->setObjectName("Go_But");
  go->setToolTip("Go!!!");
  go->setIcon(GlyphIcon(Glyph::Go));
  go->setIconSize(QSize(20, 20));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 6, 6, 6);
  row->addWidget(line_);
  row->addWidget(go);
  connect(go, &QToolButton::clicked, this, &QDialog::accept);
  // Return needs its own connection, because a QToolButton cannot be a dialog's default button.
  connect(line_, &QLineEdit::returnPressed, this, &QDialog::accept);
  // The line's 593 and the side margins of 6 + 6 leave 33 pixels for the spacing and the button.
  setFixedSize(638, 40);
}

}  // namespace qorv::ui
