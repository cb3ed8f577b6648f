/*
 * Draws a checkable button as one centred picture per state and turns each click into one of two
 * signals.
 */
#include "launcher/ui/two_state_switch.h"

#include <QPainter>

#include "launcher/ui/glyphs.h"

namespace qorv::ui {

TwoStateSwitch::TwoStateSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setChecked(true);
  setCursor(Qt::PointingHandCursor);
  // clicked comes after the state has flipped, so on is the new state; a setChecked() from code
  // fires neither signal.
  connect(this, &QAbstractButton::clicked, this, [this](bool on) {
    if (on)
      emit switchedOn();
    else
      emit switchedOff();
  });
}

QSize TwoStateSwitch::sizeHint() const { return SwitchPicture(true).size(); }

void TwoStateSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPixmap picture = SwitchPicture(isOn());
  painter.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

}  // namespace qorv::ui
