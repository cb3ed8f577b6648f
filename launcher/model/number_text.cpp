/*
 * Prints a double through %.15g, which switches to exponent form from 1e15 upwards.
 */
#include "launcher/model/number_text.h"

#include <cstdio>

namespace qorv::launcher {

std::string NumberText(double value) {
  if (value == 0) value = 0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

}  // namespace qorv::launcher
