#include "decoder/concealed_edges.h"

#include <algorithm>
#include <cstdlib>

#include "decoder/concealment.h"

namespace qorvdec {

namespace {

// A step is filtered when it exceeds the larger gradient next to it by this factor, plus a
// small margin for noise: a smooth ramp or a texture passes unchanged.
constexpr int GRADIENT_FACTOR = 2;
constexpr int NOISE_MARGIN = 2;

// The three samples each side of the edge between s[-1] and s[0], `step` apart.
void FilterAcross(std::uint8_t* s, int step) {
  const int p2 = s[-3 * step], p1 = s[-2 * step], p0 = s[-step];
  const int q0 = s[0], q1 = s[step], q2 = s[2 * step];
  const int d = q0 - p0;
  const int gradient = std::max(std::abs(p1 - p0), std::abs(q1 - q0));
  if (std::abs(d) <= GRADIENT_FACTOR * gradient + NOISE_MARGIN) return;
  const auto set = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  // A ramp: 3/8, 2/8 and 1/8 of the step taken off each side, a quarter of it left.
  s[-step] = set(p0 + (3 * d) / 8);
  s[-2 * step] = set(p1 + (2 * d) / 8);
  s[-3 * step] = set(p2 + d / 8);
  s[0] = set(q0 - (3 * d) / 8);
  s[step] = set(q1 - (2 * d) / 8);
  s[2 * step] = set(q2 - d / 8);
}

void FilterPlane(std::uint8_t* plane, int stride, int n, const PictureGeometry& g,
                 const std::vector<std::uint8_t>& states) {
  const auto concealed = [&](int column, int row) {
    return states[static_cast<std::size_t>(row * g.mb_columns + column)] == MB_CONCEALED;
  };
  for (int row = 0; row < g.mb_rows; ++row)
    for (int column = 1; column < g.mb_columns; ++column) {
      if (!concealed(column, row) && !concealed(column - 1, row)) continue;
      for (int y = 0; y < n; ++y) FilterAcross(plane + static_cast<std::size_t>(n * row + y) * stride + n * column, 1);
    }
  for (int row = 1; row < g.mb_rows; ++row)
    for (int column = 0; column < g.mb_columns; ++column) {
      if (!concealed(column, row) && !concealed(column, row - 1)) continue;
      for (int x = 0; x < n; ++x) FilterAcross(plane + static_cast<std::size_t>(n * row) * stride + n * column + x, stride);
    }
}

}  // namespace

void SmoothConcealedEdges(const PictureGeometry& g, const std::vector<std::uint8_t>& states, qorv::Image& picture) {
  FilterPlane(picture.lum.data(), g.pels, 16, g, states);
  FilterPlane(picture.cb.data(), g.chroma_pels, 8, g, states);
  FilterPlane(picture.cr.data(), g.chroma_pels, 8, g, states);
}

}  // namespace qorvdec
