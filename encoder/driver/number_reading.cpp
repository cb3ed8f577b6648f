/*
 * Reads option numbers leniently, with separate tests that tell a real 0 from text holding no
 * number.
 */
#include "encoder/driver/number_reading.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace qorv::encoder::driver {

int ReadInteger(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    // Capping at INT_MAX + 1 on each digit keeps long input from overflowing, yet leaves
    // -2147483648 reachable; a positive value at the cap drops to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

float ReadFloat(const char* text) { return std::strtof(text, nullptr); }

bool StartsAsInteger(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '+' || *text == '-') ++text;
  return std::isdigit(static_cast<unsigned char>(*text)) != 0;
}

bool StartsAsFloat(const char* text) {
  char* end = nullptr;
  std::strtof(text, &end);
  return end != text;
}

}  // namespace qorv::encoder::driver
