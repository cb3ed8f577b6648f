#include "decoder/conceal/concealed_edges.h"

#include <algorithm>
#include <cstdlib>

#include "decoder/conceal/damaged_region.h"

namespace qorv::decoder {

namespace {

// A step is filtered when it exceeds the larger gradient next to it by this factor, plus a
// small margin for noise: a smooth ramp or a texture passes unchanged.
constexpr int GRADIENT_FACTOR = 2;
constexpr int NOISE_MARGIN = 2;

// The three samples each side of the edge between s[-1] and s[0], `step` apart. Only concealed
// samples change: with both sides concealed the step is ramped over both (3/8, 2/8, 1/8 of it
// off each side, a quarter left); with one, the concealed side takes it all (3/4, 2/4, 1/4),
// so the decoded samples stay as decoded.
void FilterAcross(std::uint8_t* s, int step, bool before_concealed, bool after_concealed) {
  const int p0 = s[-step], q0 = s[0];
  const int d = q0 - p0;
  const int gradient = std::max(std::abs(s[-2 * step] - p0), std::abs(s[step] - q0));
  if (std::abs(d) <= GRADIENT_FACTOR * gradient + NOISE_MARGIN) return;
  const int parts = before_concealed && after_concealed ? 8 : 4;
  const auto move = [&](std::uint8_t& v, int amount) { v = static_cast<std::uint8_t>(std::clamp(v + amount, 0, 255)); };
  for (int k = 0; k < 3; ++k) {
    if (before_concealed) move(s[-(k + 1) * step], d * (3 - k) / parts);
    if (after_concealed) move(s[k * step], -d * (3 - k) / parts);
  }
}

void FilterPlane(std::uint8_t* plane, int stride, int n, const codec::PictureGeometry& g,
                 const std::vector<std::uint8_t>& states) {
  const auto concealed = [&](int column, int row) {
    return states[static_cast<std::size_t>(row * g.mb_columns + column)] == MB_CONCEALED;
  };
  for (int row = 0; row < g.mb_rows; ++row)
    for (int column = 1; column < g.mb_columns; ++column) {
      if (!concealed(column, row) && !concealed(column - 1, row)) continue;
      for (int y = 0; y < n; ++y)
        FilterAcross(plane + static_cast<std::size_t>(n * row + y) * stride + n * column, 1, concealed(column - 1, row),
                     concealed(column, row));
    }
  for (int row = 1; row < g.mb_rows; ++row)
    for (int column = 0; column < g.mb_columns; ++column) {
      if (!concealed(column, row) && !concealed(column, row - 1)) continue;
      for (int x = 0; x < n; ++x)
        FilterAcross(plane + static_cast<std::size_t>(n * row) * stride + n * column + x, stride,
                     concealed(column, row - 1), concealed(column, row));
    }
}

}  // namespace

void SmoothConcealedEdges(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                          codec::Image& picture) {
  FilterPlane(picture.lum.data(), g.pels, 16, g, states);
  FilterPlane(picture.cb.data(), g.chroma_pels, 8, g, states);
  FilterPlane(picture.cr.data(), g.chroma_pels, 8, g, states);
}

}  // namespace qorv::decoder
