#include "launcher/ui/position_slider.h"

#include <algorithm>

namespace qorv::ui {

PositionSlider::PositionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setRange(0, kLastPosition);
  setPageStep(1);
  setSingleStep(1);
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(1);
  // QSlider emits valueChanged only when the value differs from the old one.
  connect(this, &QSlider::valueChanged, this, &PositionSlider::positionChanged);
}

void PositionSlider::setPosition(int position) {
  setValue(std::clamp(position, 0, kLastPosition));
}

}  // namespace qorv::ui
