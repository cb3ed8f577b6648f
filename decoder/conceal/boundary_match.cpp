/*
 * Scores how well a candidate for one macroblock fits the picture around it, as a sum of absolute
 * luminance differences where lower is better. SidesOf finds which of the four neighbours can be
 * compared with, and its result steers both measures. SideMismatch sets the candidate's edge
 * samples against the lines just outside it; OuterMismatch needs no candidate samples and tests a
 * motion vector on bands in the neighbours.
 */
#include "decoder/conceal/boundary_match.h"

#include <algorithm>
#include <cstdlib>

#include "decoder/conceal/damaged_region.h"

namespace qorv::decoder {

namespace {

bool Holds(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states, int column, int row,
           bool with_concealed) {
  // The range test must precede the indexing, and it makes a neighbour outside the picture count
  // as not held.
  if (column < 0 || row < 0 || column >= g.mb_columns || row >= g.mb_rows) return false;
  const std::uint8_t state = states[static_cast<std::size_t>(row * g.mb_columns + column)];
  return state == MB_DECODED || (with_concealed && state == MB_CONCEALED);
}

}  // namespace

MacroblockSides SidesOf(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states, int column, int row,
                        bool with_concealed) {
  return MacroblockSides{Holds(g, states, column, row - 1, with_concealed),
                         Holds(g, states, column, row + 1, with_concealed),
                         Holds(g, states, column - 1, row, with_concealed),
                         Holds(g, states, column + 1, row, with_concealed)};
}

long SideMismatch(const codec::PictureGeometry& g, const MacroblockSides& sides, int column, int row,
                  const codec::MacroblockSamples& samples, const codec::Image& picture) {
  const int x = 16 * column;
  const int y = 16 * row;
  // Nothing is clamped here: the coordinates stay inside the picture only because SidesOf never
  // marks a side beyond its edge.
  const auto at = [&](int px, int py) { return static_cast<int>(picture.lum[static_cast<std::size_t>(py) * g.pels + px]); };
  long sum = 0;
  for (int k = 0; k < 16; ++k) {
    if (sides.above) sum += std::abs(samples[k] - at(x + k, y - 1));
    if (sides.below) sum += std::abs(samples[15 * 16 + k] - at(x + k, y + 16));
    if (sides.left) sum += std::abs(samples[16 * k] - at(x - 1, y + k));
    if (sides.right) sum += std::abs(samples[16 * k + 15] - at(x + 16, y + k));
  }
  return sum;
}

long OuterMismatch(const codec::PictureGeometry& g, const MacroblockSides& sides, int column, int row, int vx, int vy,
                   const codec::Image& reference, const codec::Image& picture) {
  // Clamping repeats the edge samples, so a vector may point outside the reference.
  const auto ref = [&](int x, int y) {
    return static_cast<int>(reference.lum[static_cast<std::size_t>(std::clamp(y, 0, g.lines - 1)) * g.pels +
                                          std::clamp(x, 0, g.pels - 1)]);
  };
  // The reference at half-pel position (2x + vx, 2y + vy), averaged as a prediction is.
  const int ix = vx >> 1, iy = vy >> 1, hx = vx & 1, hy = vy & 1;
  // The shift rounds down and the low bit is the half: vx = -3 gives ix = -2 and hx = 1, the mean
  // of columns x - 2 and x - 1. Halves round up, so 10 and 11 give 11.
  const auto predicted = [&](int x, int y) {
    const int a = ref(x + ix, y + iy);
    if (!hx && !hy) return a;
    if (!hy) return (a + ref(x + ix + 1, y + iy) + 1) / 2;
    if (!hx) return (a + ref(x + ix, y + iy + 1) + 1) / 2;
    return (a + ref(x + ix + 1, y + iy) + ref(x + ix, y + iy + 1) + ref(x + ix + 1, y + iy + 1) + 2) / 4;
  };
  const auto at = [&](int x, int y) { return static_cast<int>(picture.lum[static_cast<std::size_t>(y) * g.pels + x]); };
  const int x0 = 16 * column;
  const int y0 = 16 * row;
  long sum = 0;
  // The band is clipped to the picture because `at` does not clamp as `ref` does.
  const auto band = [&](int x, int y, int w, int h) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, g.lines); ++yy)
      for (int xx = std::max(x, 0); xx < std::min(x + w, g.pels); ++xx) sum += std::abs(at(xx, yy) - predicted(xx, yy));
  };
  if (sides.above) band(x0, y0 - OUTER_BAND, 16, OUTER_BAND);
  if (sides.below) band(x0, y0 + 16, 16, OUTER_BAND);
  if (sides.left) band(x0 - OUTER_BAND, y0, OUTER_BAND, 16);
  if (sides.right) band(x0 + 16, y0, OUTER_BAND, 16);
  // With no side held the sum is 0 for every vector, which ranks none above another.
  return sum;
}

}  // namespace qorv::decoder
