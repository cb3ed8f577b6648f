// The reversible universal code U(n) read forwards or backwards. Its bits are a 0, then pairs
// (bit of r, marker) ending with marker 0, or a single 1 for n = 0; read backwards the same
// shape appears with the bits of r in reverse order.
#pragma once

#include <cstdint>

namespace qorvdec {

// Longest code accepted: 2 x 24 + 1 bits, far beyond any number the encoder writes.
constexpr int UNIVERSAL_MAX_PAIRS = 24;

// Reader: anything with int ReadBit(). `backwards` tells in which order the bits of r come.
template <typename Reader>
bool ReadUniversal(Reader& reader, bool backwards, int* n) {
  if (reader.ReadBit() == 1) {
    *n = 0;
    return true;
  }
  std::uint32_t r = 0;
  for (int pairs = 1; pairs <= UNIVERSAL_MAX_PAIRS; ++pairs) {
    const std::uint32_t bit = static_cast<std::uint32_t>(reader.ReadBit());
    r = backwards ? (r | (bit << (pairs - 1))) : ((r << 1) | bit);
    if (reader.ReadBit() == 0) {
      const std::int64_t value = (std::int64_t{1} << pairs) + r - 2;
      if (value <= 0) return false;  // 000 is no code: n = 0 is written as 1
      *n = static_cast<int>(value);
      return true;
    }
  }
  return false;
}

// The signed form: 0, then 2v for v > 0 and -2v - 1 for v < 0.
template <typename Reader>
bool ReadSignedUniversal(Reader& reader, bool backwards, int* v) {
  int n = 0;
  if (!ReadUniversal(reader, backwards, &n)) return false;
  *v = (n % 2 == 0) ? n / 2 : -(n + 1) / 2;
  return true;
}

// Forward adapter over a BitReader.
template <typename Bits>
struct ForwardBits {
  Bits& bits;
  int ReadBit() { return static_cast<int>(bits.Read(1)); }
};

}  // namespace qorvdec
