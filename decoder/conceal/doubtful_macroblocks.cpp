#include "decoder/conceal/doubtful_macroblocks.h"

#include <cstdlib>

#include "decoder/conceal/damaged_region.h"

namespace qorv::decoder {

namespace {

// A step is implausible beyond this many times the texture next to it plus this margin
// (mean absolute differences per sample along the 16-sample edge).
constexpr int TEXTURE_FACTOR = 4;
constexpr int STEP_MARGIN = 24;

bool Implausible(const codec::PictureGeometry& g, int column, int row, const codec::Image& picture) {
  const auto at = [&](int x, int y) { return static_cast<int>(picture.lum[static_cast<std::size_t>(y) * g.pels + x]); };
  const int x0 = 16 * column;
  const int y0 = 16 * row;
  int step = 0;
  int texture = 0;
  for (int k = 0; k < 16; ++k) {
    step += std::abs(at(x0 + k, y0) - at(x0 + k, y0 - 1));
    texture += std::abs(at(x0 + k, y0 - 1) - at(x0 + k, y0 - 2)) + std::abs(at(x0 + k, y0 + 1) - at(x0 + k, y0));
  }
  // Per sample: step / 16 against TEXTURE_FACTOR * texture / 32 + STEP_MARGIN.
  return 2 * step > TEXTURE_FACTOR * texture + 32 * STEP_MARGIN;
}

}  // namespace

std::size_t FirstImplausible(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                             int first_address, const std::vector<int>& placed, const codec::Image& picture) {
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const int column = placed[k] % g.mb_columns;
    const int row = placed[k] / g.mb_columns;
    const int above = placed[k] - g.mb_columns;
    if (row == 0 || above >= first_address || states[static_cast<std::size_t>(above)] != MB_DECODED) continue;
    if (Implausible(g, column, row, picture)) return k;
  }
  return placed.size();
}

}  // namespace qorv::decoder
