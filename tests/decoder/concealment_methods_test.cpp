// The concealment methods on pictures whose lost macroblocks are known: `copy` restores a
// still scene, `motion` a moving textured one (from its decoded neighbours' vectors; the copy
// in place is far off there), `best` a smooth picture without any reference; each is
// measured against the picture before the loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "decoder/conceal/concealment.h"
#include "codec/picture_geometry.h"
#include "codec/vector_field.h"

using qorv::codec::Image;
using qorv::codec::PictureGeometry;

namespace {

constexpr int kFormat = 2;  // QCIF
constexpr int kShift = 2;   // pels the moving scene moves right per picture

// A smooth picture: ramps in both directions (moved right by `shift` pels).
Image Smooth(const PictureGeometry& g, int shift) {
  Image image;
  const auto value = [&](int x, int y, int scale) { return static_cast<std::uint8_t>(40 + ((x - shift) * scale + y) / 3); };
  for (int y = 0; y < g.lines; ++y)
    for (int x = 0; x < g.pels; ++x) image.lum.push_back(value(x, y, 1));
  for (int y = 0; y < g.chroma_lines; ++y)
    for (int x = 0; x < g.chroma_pels; ++x) {
      image.cb.push_back(value(2 * x, 2 * y, 1));
      image.cr.push_back(value(2 * x, 2 * y, 2));
    }
  return image;
}

// Ridges across the picture (60 high, 32 pels apart), moved right by `shift` pels: the copy
// in place is off by several steps of them.
Image Textured(const PictureGeometry& g, int shift) {
  Image image = Smooth(g, shift);
  for (int y = 0; y < g.lines; ++y)
    for (int x = 0; x < g.pels; ++x) {
      const int phase = (x - shift + 64) % 32;
      image.lum[static_cast<std::size_t>(y) * g.pels + x] += static_cast<std::uint8_t>(60 * std::min(phase, 32 - phase) / 16);
    }
  return image;
}

int LargestLumaError(const Image& a, const Image& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.lum.size(); ++i) largest = std::max(largest, std::abs(a.lum[i] - b.lum[i]));
  return largest;
}

struct MethodCase {
  const char* name;
  qorv::decoder::ConcealMethod method;
  bool moving;         // the picture moved against its reference
  bool with_reference;
  int largest_error;   // of any luminance sample
  int copied, motion, spatial;
};

class ConcealmentMethods : public testing::TestWithParam<MethodCase> {};

TEST_P(ConcealmentMethods, RestoreTheLostMacroblocks) {
  const MethodCase& c = GetParam();
  const PictureGeometry g = qorv::codec::GeometryOf(kFormat);
  const Image truth = c.moving ? Textured(g, kShift) : Smooth(g, 0);
  const Image reference = c.moving ? Textured(g, 0) : truth;
  Image grey = truth;
  std::fill(grey.lum.begin(), grey.lum.end(), 128);
  std::fill(grey.cb.begin(), grey.cb.end(), 128);
  std::fill(grey.cr.begin(), grey.cr.end(), 128);

  qorv::codec::VectorField vectors;
  qorv::codec::PrepareVectorField(vectors, g.mb_columns, g.mb_rows);
  Image picture = truth;
  for (int row = 0; row < g.mb_rows; ++row)
    for (int column = 0; column < g.mb_columns; ++column) {
      qorv::codec::MotionVector& v = vectors.At(row + 1, column + 1);
      v = qorv::codec::MotionVector{};
      v.dx = c.moving ? -kShift : 0;
      v.type = qorv::codec::INTER;
    }
  // Two lost pairs and a lost single macroblock, filled with white.
  const int lost[][2] = {{3, 2}, {4, 2}, {1, 5}, {1, 6}, {8, 6}};
  qorv::decoder::DamagedRegion region(g);
  region.BeginSegment(0);
  for (int mb = 0; mb < g.macroblocks(); ++mb) {
    if (std::none_of(std::begin(lost), std::end(lost),
                     [&](const int* at) { return at[1] * g.mb_columns + at[0] == mb; }))
      region.Decoded(mb, 0);
  }
  for (const auto& [column, row] : lost) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) picture.lum[static_cast<std::size_t>(16 * row + y) * g.pels + 16 * column + x] = 255;
  }
  qorv::decoder::PredictionSource source;
  source.reference = c.with_reference ? &reference : &grey;
  source.geometry = g;
  source.vectors = &vectors;
  const qorv::decoder::ConcealInput input{c.method, &source, c.with_reference, nullptr};
  std::vector<qorv::decoder::ConcealedMacroblock> filled;
  const qorv::decoder::ConcealCounts counts = qorv::decoder::ConcealLostMacroblocks(input, region, picture, filled);

  EXPECT_LE(LargestLumaError(picture, truth), c.largest_error);
  EXPECT_EQ(counts.copied, c.copied);
  EXPECT_EQ(counts.motion, c.motion);
  EXPECT_EQ(counts.spatial, c.spatial);
  for (const std::uint8_t state : region.states()) EXPECT_NE(state, qorv::decoder::MB_LOST);
  // Each lost macroblock listed once, in raster order, by the fill its count went to.
  std::vector<int> lost_addresses, filled_addresses;
  for (const auto& [column, row] : lost) lost_addresses.push_back(row * g.mb_columns + column);
  std::sort(lost_addresses.begin(), lost_addresses.end());
  int by_fill[4] = {};
  for (const qorv::decoder::ConcealedMacroblock& mb : filled) {
    filled_addresses.push_back(mb.address);
    ++by_fill[static_cast<int>(mb.fill)];
  }
  EXPECT_EQ(filled_addresses, lost_addresses);
  using F = qorv::decoder::ConcealFill;
  EXPECT_EQ(by_fill[static_cast<int>(c.with_reference ? F::COPY : F::GREY)], c.copied);
  EXPECT_EQ(by_fill[static_cast<int>(c.with_reference ? F::GREY : F::COPY)], 0);
  EXPECT_EQ(by_fill[static_cast<int>(F::MOTION)], c.motion);
  EXPECT_EQ(by_fill[static_cast<int>(F::SPATIAL)], c.spatial);
}

using M = qorv::decoder::ConcealMethod;
INSTANTIATE_TEST_SUITE_P(
    Methods, ConcealmentMethods,
    testing::Values(MethodCase{"CopyOfAStillScene", M::COPY, false, true, 0, 5, 0, 0},
                    MethodCase{"MotionOfAMovingScene", M::MOTION, true, true, 0, 0, 5, 0},
                    MethodCase{"BestOfAMovingScene", M::BEST, true, true, 0, 0, 5, 0},
                    MethodCase{"BestOfASmoothPictureWithoutReference", M::BEST, false, false, 2, 0, 0, 5}),
    [](const testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

}  // namespace
