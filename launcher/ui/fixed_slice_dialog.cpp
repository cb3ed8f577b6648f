/*
 * Shows six picture buttons in a fixed window and reports which one is down. The scheme number is
 * the button's id in the group, so clicks, the checked state and the pictures are all reached
 * through the same 1 to 6. A click is passed on at once, while OK and Cancel only end the dialog
 * with its result.
 */
#include "launcher/ui/fixed_slice_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "launcher/model/schemas_window.h"
#include "launcher/ui/controls.h"
#include "launcher/ui/glyphs.h"
#include "launcher/ui/scheme_pictures.h"

namespace qorv::ui {

FixedSliceDialog::FixedSliceDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      schemes_(new QButtonGroup(this)) {
  setObjectName("SSlice_Form");
  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(6, 6, 6, 6);
  auto* grid = new QGridLayout;
  grid->setSpacing(4);
  for (int tag = 1; tag <= 6; ++tag) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString("SS_%1").arg(tag));
    button->setToolTip(QString::fromUtf8(launcher::SchemasWindow::Hint(tag)));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(98, 90);
    button->setIconSize(QSize(92, 76));
    schemes_->addButton(button, tag);
    // Three to a row: scheme 5 lands in row 1, column 1.
    grid->addWidget(button, (tag - 1) / 3, (tag - 1) % 3);
  }
  schemes_->setExclusive(true);
  window->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  QPushButton* ok = MakeButton(this, "Button1", "&OK");
  ok->setIcon(GlyphIcon(Glyph::Ok));
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(this, "Button2", "&Cancel");
  cancel->setIcon(GlyphIcon(Glyph::Cancel));
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  window->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(schemes_, &QButtonGroup::idClicked, this, &FixedSliceDialog::schemeClicked);
  // Needs the six buttons in the group already, since it looks each one up by number.
  loadPictures(true);
  setSchemeDown(1);
  // Three buttons of 98 with two gaps of 4 and margins of 6 take 314 of the 315 pixels.
  setFixedSize(315, 241);
}

// A number outside 1 to 6 has no button and changes nothing. Checking from code does not fire
// idClicked, so schemeClicked stays a sign of the user's clicks.
void FixedSliceDialog::setSchemeDown(int tag) {
  if (QAbstractButton* button = schemes_->button(tag)) button->setChecked(true);
}

int FixedSliceDialog::schemeDown() const { return schemes_->checkedId(); }

void FixedSliceDialog::loadPictures(bool qcif) {
  // The initial -1 equals neither 0 nor 1, so the first call loads the pictures whichever set is
  // asked for.
  if (pictureSet_ == int(qcif)) return;
  pictureSet_ = int(qcif);
  for (int tag = 1; tag <= 6; ++tag) schemes_->button(tag)->setIcon(QIcon(SchemePicture(tag, qcif)));
}

}  // namespace qorv::ui
