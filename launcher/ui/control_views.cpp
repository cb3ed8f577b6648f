#include "launcher/ui/control_views.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QTabBar>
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

namespace {

// Pieces of the toolkit's own controls, such as the scroll buttons of a tab
// bar, may carry names too; they are not controls of the launcher.
bool InsideToolkitControl(const QWidget& control, const QWidget& root) {
  for (const QWidget* parent = control.parentWidget(); parent && parent != &root; parent = parent->parentWidget()) {
    if (qobject_cast<const QTabBar*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
        qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractScrollArea*>(parent))
      return true;
  }
  return false;
}

launcher::ControlView ViewOf(const QWidget& control, const ControlViewSource& view) {
  const QByteArray key = control.objectName().toUtf8();
  return view(std::string_view(key.constData(), key.size()));
}

}  // namespace

void ApplyControlViews(QWidget& root, const ControlViewSource& view) {
  // The window itself takes only its caption: showing and hiding it is not
  // the model's, and a modal dialog must not be shown from here.
  if (const std::optional<std::string> caption = ViewOf(root, view).caption)
    root.setWindowTitle(QString::fromStdString(*caption));
  for (QWidget* control : root.findChildren<QWidget*>()) {
    const QString name = control->objectName();
    // Qt's own inner widgets carry names starting with "qt_"; windows owned
    // by this one (the dialogs) get their views on their own.
    if (name.isEmpty() || name.startsWith("qt_") || control->isWindow() || InsideToolkitControl(*control, root))
      continue;
    ApplyControlView(*control, ViewOf(*control, view));
  }
}

}  // namespace qorv::ui
