#pragma once

#include <QLabel>

namespace qorv::ui {

// A label that can be clicked, as the RS level captions under the base slider.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace qorv::ui
