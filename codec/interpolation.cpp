// The 2x2 half-pel interpolation of the reference luminance, halves rounding upward. The last
// column and the last row repeat their edge samples, which is the bilinear average with the
// edge sample standing in for its missing neighbour.
#include "codec/prediction.h"

namespace qorv::codec {

namespace {

// One source line and the line below it (the same line at the bottom edge) to two output lines.
void InterpolateLine(const std::uint8_t* line, const std::uint8_t* below, int w, std::uint8_t* even,
                     std::uint8_t* odd) {
  for (int x = 0; x < w - 1; ++x) {
    const int a = line[x];
    const int b = line[x + 1];
    const int c = below[x];
    const int d = below[x + 1];
    even[2 * x] = static_cast<std::uint8_t>(a);
    even[2 * x + 1] = static_cast<std::uint8_t>((a + b + 1) >> 1);
    odd[2 * x] = static_cast<std::uint8_t>((a + c + 1) >> 1);
    odd[2 * x + 1] = static_cast<std::uint8_t>((a + b + c + d + 2) >> 2);
  }
  const int a = line[w - 1];
  const int c = below[w - 1];
  even[2 * w - 2] = even[2 * w - 1] = static_cast<std::uint8_t>(a);
  odd[2 * w - 2] = odd[2 * w - 1] = static_cast<std::uint8_t>((a + c + 1) >> 1);
}

}  // namespace

std::vector<std::uint8_t> InterpolateImage(const std::uint8_t* lum, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(4) * w * h);
  const std::size_t stride = 2 * static_cast<std::size_t>(w);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* line = lum + static_cast<std::size_t>(y) * w;
    const std::uint8_t* below = y + 1 < h ? line + w : line;
    std::uint8_t* even = out.data() + 2 * static_cast<std::size_t>(y) * stride;
    InterpolateLine(line, below, w, even, even + stride);
  }
  return out;
}

}  // namespace qorv::codec
