/*
 * Each binding makes two closures: a signal handler that passes the user's edit to Edited(), and
 * an entry in show_ with which Show() copies the value back. The closures hold the values by
 * reference and the handlers hold this object's address, so both must live as long as the controls
 * can signal.
 */
#include "launcher/ui/value_bindings.h"

#include <QSignalBlocker>

namespace qorv::ui {

void ValueBindings::Edited(const Event& write, const Event& event) {
  // Controls changed by Show() must not write back what they were just given.
  if (showing_) return;
  // The event already sees the new value, and the after-edit step sees whatever the event changed.
  if (write) write();
  if (event) event();
  if (after_edit_) after_edit_();
}

void ValueBindings::Ticked(QAbstractButton* control, bool& value, Event event) {
  QObject::connect(control, &QAbstractButton::clicked, control, [this, control, &value, event] {
    Edited([control, &value] { value = control->isChecked(); }, event);
  });
  show_.push_back([control, &value] {
    if (control->isChecked() != value) control->setChecked(value);
  });
}

void ValueBindings::Number(SpinEdit* control, launcher::SpinValue& value, Event event) {
  QObject::connect(control, &SpinEdit::valueChanged, control, [this, &value, event](double number) {
    Edited([&value, number] { value.Set(number); }, event);
  });
  show_.push_back([control, &value] {
    if (control->value() != value.value) {
      // Blocks all signals of the control, so other listeners of valueChanged stay quiet too, not
      // just the handler above.
      const QSignalBlocker quiet(control);
      control->setValue(value.value);
    }
  });
}

void ValueBindings::Text(QLineEdit* control, std::string& value, Event event) {
  QObject::connect(control, &QLineEdit::textEdited, control, [this, control, &value, event] {
    Edited([control, &value] { value = control->text().toStdString(); }, event);
  });
  show_.push_back([control, &value] {
    const QString text = QString::fromStdString(value);
    // Setting an equal text would move the cursor of a field being typed in.
    if (control->text() != text) control->setText(text);
  });
}

void ValueBindings::Shown(QLineEdit* control, const std::string& value) {
  show_.push_back([control, &value] {
    const QString text = QString::fromStdString(value);
    if (control->text() != text) control->setText(text);
  });
}

void ValueBindings::Clicked(QAbstractButton* control, Event event) {
  // The empty write is skipped by Edited(); the event and the after-edit step still run.
  QObject::connect(control, &QAbstractButton::clicked, control,
                   [this, event] { Edited({}, event); });
}

void ValueBindings::Show() {
  showing_ = true;
  for (const Event& show : show_) show();
  showing_ = false;
}

}  // namespace qorv::ui
