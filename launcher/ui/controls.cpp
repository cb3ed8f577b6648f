/*
 * Each builder makes one Qt widget, gives it its starting state and returns it, so a page can
 * adjust it further before putting it in a layout. The parent handed in owns the widget, so
 * callers don't delete it. Radio buttons also carry a number in the "tag" property, which TagOf
 * reads back.
 */
#include "launcher/ui/controls.h"

#include <QVariant>

namespace qorv::ui {

// The text is rewritten in place and then accepted, so "out.raw" becomes "OUT.RAW" instead of
// being refused.
QValidator::State UpperCaseValidator::validate(QString& input, int&) const {
  input = input.toUpper();
  return Acceptable;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, const QString& name) {
  auto* label = new QLabel(caption, parent);
  // ApplyControlViews skips widgets without a name, so a plain caption stays out of the model's
  // reach.
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& caption, bool ticked,
                     const QString& hint) {
  auto* check = new QCheckBox(caption, parent);
  check->setObjectName(name);
  check->setChecked(ticked);
  check->setToolTip(hint);
  return check;
}

QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& caption, bool selected,
                        int tag) {
  auto* radio = new QRadioButton(caption, parent);
  radio->setObjectName(name);
  radio->setChecked(selected);
  radio->setProperty("tag", tag);
  return radio;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text, const QString& hint,
                    bool upperCase, bool readOnly) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setToolTip(hint);
  edit->setReadOnly(readOnly);
  // The edit is the validator's parent and deletes it; QLineEdit does not take ownership in
  // setValidator.
  if (upperCase) edit->setValidator(new UpperCaseValidator(edit));
  return edit;
}

SpinEdit* MakeSpin(QWidget* parent, const QString& name, double minimum, double maximum, double value,
                   double step, int decimals, bool typing) {
  auto* spin = new SpinEdit(minimum, maximum, value, step, decimals, parent);
  spin->setObjectName(name);
  spin->setTypingAllowed(typing);
  return spin;
}

QToolButton* MakeToggle(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setToolTip(hint);
  button->setCheckable(true);
  // font() gives a copy, so the bold font has to be set back on the button.
  QFont font = button->font();
  font.setBold(true);
  button->setFont(font);
  return button;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  return button;
}

// A control without the property gives an invalid QVariant, which toInt turns into 0, the same as
// tag 0.
int TagOf(const QObject* control) { return control->property("tag").toInt(); }

}  // namespace qorv::ui
