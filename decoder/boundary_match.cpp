/*
 * Measures how well a candidate macroblock would join the picture around it. SidesOf finds which
 * neighbours hold samples worth matching, and SideMismatch sums the luminance steps across just
 * those sides. SideMismatch does no range check of its own, so its sides must come from SidesOf
 * for the same macroblock.
 */
#include "decoder/boundary_match.h"

#include <cstdlib>

#include "decoder/concealment.h"

namespace qorvdec {

namespace {

bool Holds(const PictureGeometry& g, const std::vector<std::uint8_t>& states, int column, int row,
           bool with_concealed) {
  // Tested before the lookup, as a column of -1 would otherwise index the end of the row above.
  if (column < 0 || row < 0 || column >= g.mb_columns || row >= g.mb_rows) return false;
  const std::uint8_t state = states[static_cast<std::size_t>(row * g.mb_columns + column)];
  return state == MB_DECODED || (with_concealed && state == MB_CONCEALED);
}

}  // namespace

MacroblockSides SidesOf(const PictureGeometry& g, const std::vector<std::uint8_t>& states, int column, int row,
                        bool with_concealed) {
  return MacroblockSides{Holds(g, states, column, row - 1, with_concealed),
                         Holds(g, states, column, row + 1, with_concealed),
                         Holds(g, states, column - 1, row, with_concealed),
                         Holds(g, states, column + 1, row, with_concealed)};
}

// The sum grows with the number of sides, so compare results only between candidates measured over
// the same sides; with no sides it is 0.
long SideMismatch(const PictureGeometry& g, const MacroblockSides& sides, int column, int row,
                  const qorv::MacroblockSamples& samples, const qorv::Image& picture) {
  const int x = 16 * column;
  const int y = 16 * row;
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

}  // namespace qorvdec
