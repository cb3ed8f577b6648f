#include "decoder/spatial_concealment.h"

#include "codec/macroblock_layout.h"

namespace qorvdec {

namespace {

// One plane's n x n block at (x, y) into out[r * n + k]: weights n - d for the sample at
// distance d + 1 beyond each usable edge, so a side counts the more the nearer it is.
void InterpolatePlane(const std::uint8_t* plane, int stride, int x, int y, int n, const MacroblockSides& sides,
                      std::int32_t* out) {
  const auto at = [&](int px, int py) { return static_cast<int>(plane[static_cast<std::size_t>(py) * stride + px]); };
  for (int r = 0; r < n; ++r) {
    for (int k = 0; k < n; ++k) {
      int sum = 0;
      int weight = 0;
      const auto add = [&](int w, int value) {
        sum += w * value;
        weight += w;
      };
      if (sides.above) add(n - r, at(x + k, y - 1));
      if (sides.below) add(r + 1, at(x + k, y + n));
      if (sides.left) add(n - k, at(x - 1, y + r));
      if (sides.right) add(k + 1, at(x + n, y + r));
      out[r * n + k] = (sum + weight / 2) / weight;
    }
  }
}

}  // namespace

void InterpolateFromEdges(const PictureGeometry& g, const MacroblockSides& sides, int column, int row,
                          const qorv::Image& picture, qorv::MacroblockSamples& samples) {
  InterpolatePlane(picture.lum.data(), g.pels, 16 * column, 16 * row, 16, sides, samples.data());
  InterpolatePlane(picture.cb.data(), g.chroma_pels, 8 * column, 8 * row, 8, sides, samples.data() + qorv::CB_OFFSET);
  InterpolatePlane(picture.cr.data(), g.chroma_pels, 8 * column, 8 * row, 8, sides, samples.data() + qorv::CR_OFFSET);
}

}  // namespace qorvdec
