/*
 * Emits clicked() when the left button is released inside an enabled label; releasing outside
 * cancels the click.
 */
#include "launcher/ui/click_label.h"

#include <QMouseEvent>

namespace qorv::ui {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
    emit clicked();
  QLabel::mouseReleaseEvent(event);
}

}  // namespace qorv::ui
