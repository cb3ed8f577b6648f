/*
 * Configures a number box that uses the C locale whatever the system language, with typing and
 * background colour switched independently of each other.
 */
#include "launcher/ui/spin_edit.h"

#include <QLineEdit>
#include <QLocale>

namespace qorv::ui {

SpinEdit::SpinEdit(double minimum, double maximum, double value, double step, int decimals,
                   QWidget* parent)
    : QDoubleSpinBox(parent) {
  // Decimals come first because QDoubleSpinBox rounds the range and value to the current
  // precision.
  setDecimals(decimals);
  setRange(minimum, maximum);
  setSingleStep(step);
  setValue(value);
  setKeyboardTracking(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  setLocale(QLocale::c());
}

// Just the inner line edit becomes read-only; making the whole box read-only would stop the arrows
// too.
void SpinEdit::setTypingAllowed(bool allowed) { lineEdit()->setReadOnly(!allowed); }

bool SpinEdit::typingAllowed() const { return !lineEdit()->isReadOnly(); }

void SpinEdit::setWindowColour(bool window) {
  windowColour_ = window;
  QPalette colours = palette();
  colours.setColor(QPalette::Base, window ? QPalette().color(QPalette::Base)
                                          : QPalette().color(QPalette::Button));
  setPalette(colours);
}

QString SpinEdit::textFromValue(double value) const {
  return QLocale::c().toString(value, 'f', decimals());
}

}  // namespace qorv::ui
