// Where the six 8x8 blocks of a macroblock sit in its 384 samples: Y1..Y4 as the quarters
// of the 16x16 luminance area, then Cb (entries 320..383) and Cr (entries 256..319).
#pragma once

#include <cstdint>

#include "codec/types.h"

namespace qorv::codec {

constexpr int CR_OFFSET = 256;
constexpr int CB_OFFSET = 320;

// Copies block b (0..5) of the samples into a contiguous 8x8 block.
inline void GatherBlock(const MacroblockSamples& samples, int b, std::int32_t block[64]) {
  if (b < 4) {
    const int origin = (b / 2) * 8 * 16 + (b % 2) * 8;
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) block[r * 8 + k] = samples[origin + r * 16 + k];
    return;
  }
  const int origin = b == 4 ? CB_OFFSET : CR_OFFSET;
  for (int k = 0; k < 64; ++k) block[k] = samples[origin + k];
}

// Writes a contiguous 8x8 block back as block b (0..5) of the samples.
inline void ScatterBlock(const std::int32_t block[64], int b, MacroblockSamples& samples) {
  if (b < 4) {
    const int origin = (b / 2) * 8 * 16 + (b % 2) * 8;
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) samples[origin + r * 16 + k] = block[r * 8 + k];
    return;
  }
  const int origin = b == 4 ? CB_OFFSET : CR_OFFSET;
  for (int k = 0; k < 64; ++k) samples[origin + k] = block[k];
}

// Adds a contiguous 8x8 block to block b (0..5) of the samples.
inline void AddBlock(const std::int32_t block[64], int b, MacroblockSamples& samples) {
  if (b < 4) {
    const int origin = (b / 2) * 8 * 16 + (b % 2) * 8;
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) samples[origin + r * 16 + k] += block[r * 8 + k];
    return;
  }
  const int origin = b == 4 ? CB_OFFSET : CR_OFFSET;
  for (int k = 0; k < 64; ++k) samples[origin + k] += block[k];
}

}  // namespace qorv::codec
