// The reversible universal code U(n) read forwards or backwards. Its bits are a 0, then pairs
// (bit of r, marker) ending with marker 0, or a single 1 for n = 0; read backwards the same
// shape appears with the bits of r in reverse order.
#pragma once

#include <cstdint>

namespace qorv::decoder {

// Longest code accepted: 2 x 24 + 1 bits, far beyond any number the encoder writes.
constexpr int UNIVERSAL_MAX_PAIRS = 24;

// Reader: anything with int ReadBit(). `backwards` tells in which order the bits of r come.
// Kept out of line: it serves long codes, damage and backward reading, and inlined it would
// make every caller of the one-peek path save and restore registers.
template <typename Reader>
[[gnu::noinline]] bool ReadUniversalBits(Reader& reader, bool backwards, int* n) {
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

// U(n) forwards from the next 32 bits, for codes of up to 15 pairs: the markers (odd bit
// positions after the leading 0) give the pair count, the even ones the bits of r, gathered by
// halving steps. False (for the bit-by-bit reading) on a longer code or none.
inline bool UniversalFromBits(std::uint32_t next, int* n, int* length) {
  if ((next >> 31) != 0) {
    *n = 0;
    *length = 1;
    return true;
  }
  const std::uint32_t x = next << 1;
  const std::uint32_t stop_markers = ~x & 0x55555554u;  // marker bits 1, 3, .. 29 from the top that read 0
  if (stop_markers == 0) return false;
  const int pairs = (__builtin_clz(stop_markers) + 1) / 2;
  std::uint32_t r = (x >> 1) & 0x55555555u;
  r = (r | (r >> 1)) & 0x33333333u;
  r = (r | (r >> 2)) & 0x0F0F0F0Fu;
  r = (r | (r >> 4)) & 0x00FF00FFu;
  r = (r | (r >> 8)) & 0x0000FFFFu;  // the bits of r from bit 15 down
  const int value = (1 << pairs) + static_cast<int>(r >> (16 - pairs)) - 2;
  if (value <= 0) return false;
  *n = value;
  *length = 1 + 2 * pairs;
  return true;
}

// Reads U(n). A forward reader over a BitReader takes codes of up to 15 pairs from one peek;
// longer codes and damage are read bit by bit, so they end where they always did.
template <typename Reader>
[[gnu::always_inline]] inline bool ReadUniversal(Reader& reader, bool backwards, int* n) {
  if constexpr (requires { reader.bits.Peek(32); }) {
    int length = 0;
    if (!backwards && UniversalFromBits(reader.bits.Peek(32), n, &length)) {
      reader.bits.Skip(static_cast<std::size_t>(length));
      return true;
    }
  }
  return ReadUniversalBits(reader, backwards, n);
}

// The signed form: 0, then 2v for v > 0 and -2v - 1 for v < 0.
template <typename Reader>
[[gnu::always_inline]] inline bool ReadSignedUniversal(Reader& reader, bool backwards, int* v) {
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

}  // namespace qorv::decoder
