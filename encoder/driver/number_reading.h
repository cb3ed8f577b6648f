// Lenient reading of option arguments: a number is read up to the first character that
// does not belong to it; an argument that does not start as a number is refused.
#pragma once

namespace qorv::encoder::driver {

// Leading blanks, an optional sign, then decimal digits up to the first other character;
// 0 when no digit follows. Values beyond the int range saturate.
int ReadInteger(const char* text);

// The same leniency for a floating-point number (as strtof reads it: "nan" and "inf" too).
float ReadFloat(const char* text);

// Whether ReadInteger (ReadFloat) finds a number at the start of `text`: after blanks and
// a sign, a digit (whatever strtof reads). "-r", "x" or "" hold none.
bool StartsAsInteger(const char* text);
bool StartsAsFloat(const char* text);

}  // namespace qorv::encoder::driver
