// Lenient reading of option arguments: a bad number reads as 0, never as an error.
#pragma once

namespace qorv {

// Leading blanks, an optional sign, then decimal digits up to the first other character;
// 0 when no digit follows. Values beyond the int range saturate.
int ReadInteger(const char* text);

// The same leniency for a floating-point number.
float ReadFloat(const char* text);

}  // namespace qorv
