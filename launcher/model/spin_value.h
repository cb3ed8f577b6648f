#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "launcher/model/number_text.h"

namespace qorv::launcher {

// The value of a spin edit: always kept between its minimum and maximum.
struct SpinValue {
  double minimum;
  double maximum;
  double value;
  double step = 1;
  int decimals = 0;

  void Set(double v) { value = std::clamp(v, minimum, maximum); }
  int Rounded() const { return static_cast<int>(std::lround(value)); }
  std::string Text() const { return NumberText(value); }
};

}  // namespace qorv::launcher
