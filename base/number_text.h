// Whole-text number parsing: the text must be a number and nothing else, in range.
#pragma once

#include <cstdint>
#include <optional>

namespace qorv::base {

// A decimal integer with optional sign (and leading white space), within 32 bits.
std::optional<int32_t> ParseInt32(const char* text);

// A finite real in any form strtod reads; "nan" and overflowing texts are refused.
std::optional<double> ParseReal(const char* text);

}  // namespace qorv::base
