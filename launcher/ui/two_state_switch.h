#pragma once

#include <QAbstractButton>

namespace qorv::ui {

// A two-state switch showing one picture per state. A click flips the state
// and fires switchedOn or switchedOff.
class TwoStateSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TwoStateSwitch(QWidget* parent = nullptr);

  bool isOn() const { return isChecked(); }
  QSize sizeHint() const override;

 signals:
  void switchedOn();
  void switchedOff();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qorv::ui
