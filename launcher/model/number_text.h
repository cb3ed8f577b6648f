#pragma once

#include <string>

namespace qorv::launcher {

// A number in its shortest general form: at most 15 significant digits, no
// trailing zeros, a decimal point only for a fraction (15 -> "15", 0.3 -> "0.3"
// even when 0.3 was reached by adding 0.1 three times).
std::string NumberText(double value);

}  // namespace qorv::launcher
