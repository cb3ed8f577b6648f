#include "launcher/ui/control_views.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "launcher/ui/spin_edit.h"

namespace qorv::ui {

void ApplyControlView(QWidget& control, const launcher::ControlView& view) {
  control.setEnabled(view.enabled);
  control.setVisible(view.visible);
  if (view.hint) control.setToolTip(QString::fromStdString(*view.hint));
  if (view.caption) {
    const QString caption = QString::fromStdString(*view.caption);
    if (auto* button = qobject_cast<QAbstractButton*>(&control))
      button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(&control))
      label->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(&control))
      group->setTitle(caption);
    else if (control.isWindow())
      control.setWindowTitle(caption);
  }
  if (auto* spin = qobject_cast<SpinEdit*>(&control)) spin->setWindowColour(view.window_colour);
}

void ApplyControlViews(QWidget& root, const ControlViewSource& view) {
  for (QWidget* control : root.findChildren<QWidget*>()) {
    const QString name = control->objectName();
    // Qt's own inner widgets carry names starting with "qt_".
    if (name.isEmpty() || name.startsWith("qt_")) continue;
    const QByteArray key = name.toUtf8();
    ApplyControlView(*control, view(std::string_view(key.constData(), key.size())));
  }
}

}  // namespace qorv::ui
