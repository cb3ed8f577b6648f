#pragma once

#include <QDoubleSpinBox>

namespace qorv::ui {

// A number edit that always holds a value between its minimum and maximum.
// It can forbid typing (arrows and keys still step) and can be painted in the
// window colour (active) or the button-face colour (inactive).
class SpinEdit : public QDoubleSpinBox {
  Q_OBJECT
 public:
  SpinEdit(double minimum, double maximum, double value, double step = 1.0, int decimals = 0,
           QWidget* parent = nullptr);

  void setTypingAllowed(bool allowed);
  bool typingAllowed() const;
  // true: window colour; false: button-face colour.
  void setWindowColour(bool window);
  bool windowColour() const { return windowColour_; }

  QString textFromValue(double value) const override;

 private:
  bool windowColour_ = true;
};

}  // namespace qorv::ui
