// Names of parameterised cases, built from the case's fields: GoogleTest takes only letters,
// digits and '_', and a printed parameter may hold an address that changes from run to run.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace qorv_test {

// `text` as a test name: letters, digits and '_' stay, a minus sign reads "Minus", a decimal
// point "p" and any other character '_' ("-7" gives "Minus7", "0.5" gives "0p5").
inline std::string TestName(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
      name += c;
    else if (c == '-')
      name += "Minus";
    else if (c == '.')
      name += 'p';
    else
      name += '_';
  }
  return name;
}

// A number as a test name, written as a stream writes it (12.6f gives "12p6").
template <typename Number>
std::string NumberName(Number value) {
  std::ostringstream text;
  text << value;
  return TestName(text.str());
}

}  // namespace qorv_test
