#pragma once

#include <QSlider>

namespace qorv::ui {

// A horizontal slider with six marked positions 0..5. positionChanged fires
// only when the position really changes, whether by the user or by code.
class PositionSlider : public QSlider {
  Q_OBJECT
 public:
  static constexpr int kLastPosition = 5;

  explicit PositionSlider(QWidget* parent = nullptr);

  int position() const { return value(); }
  // Clamps to 0..5.
  void setPosition(int position);

 signals:
  void positionChanged(int position);
};

}  // namespace qorv::ui
