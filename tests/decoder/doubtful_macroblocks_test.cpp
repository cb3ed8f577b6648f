// Which decoded macroblocks of a damaged segment the edge with the decoded row above puts in
// doubt: a step far beyond the texture on either side marks the first bad one; a texture
// that runs on across the edge, or a row above that gives nothing to judge by, does not.
// And what a failed check takes back of a segment: the window of bits before it (at least
// one macroblock) and the macroblocks from the first implausible one on; a wrong count all.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "decoder/conceal/damaged_region.h"
#include "decoder/conceal/doubtful_macroblocks.h"
#include "codec/picture_geometry.h"
#include "codec/vector_field.h"

using qorv::codec::Image;
using qorv::codec::PictureGeometry;

namespace {

struct PlausibilityCase {
  const char* name;
  int stripes;           // amplitude of one-line stripes over the whole picture (0: flat)
  int off_level;         // added to the luminance of the segment's 4th macroblock on
  bool above_decoded;    // the row above the segment decoded before it
  std::size_t expected;  // index of the first implausible one; 11: none
};

// Mid level with one-line stripes of `stripes`, `off_level` added from the 4th macroblock of
// the second row on.
Image Luminance(const PictureGeometry& g, int stripes, int off_level) {
  Image picture;
  picture.lum.assign(static_cast<std::size_t>(g.pels) * g.lines, 0);
  for (int y = 0; y < g.lines; ++y)
    for (int x = 0; x < g.pels; ++x) {
      int value = 90 + (y % 2 ? stripes : 0);
      if (y >= 16 && y < 32 && x >= 48) value += off_level;
      picture.lum[static_cast<std::size_t>(y) * g.pels + x] = static_cast<std::uint8_t>(value);
    }
  return picture;
}

class FirstImplausible : public testing::TestWithParam<PlausibilityCase> {};

TEST_P(FirstImplausible, FindsWhereTheDamageBegan) {
  const PlausibilityCase& c = GetParam();
  const PictureGeometry g = qorv::codec::GeometryOf(2);  // QCIF
  const Image picture = Luminance(g, c.stripes, c.off_level);
  std::vector<std::uint8_t> states(static_cast<std::size_t>(g.macroblocks()), qorv::decoder::MB_LOST);
  std::vector<int> placed;
  for (int mb = 11; mb < 22; ++mb) {
    states[static_cast<std::size_t>(mb)] = qorv::decoder::MB_DECODED;
    placed.push_back(mb);
  }
  if (c.above_decoded)
    for (int mb = 0; mb < 11; ++mb) states[static_cast<std::size_t>(mb)] = qorv::decoder::MB_DECODED;
  EXPECT_EQ(qorv::decoder::FirstImplausible(g, states, 11, placed, picture), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FirstImplausible,
    testing::Values(PlausibilityCase{"AStepFarBeyondTheTexture", 0, 120, true, 3},
                    PlausibilityCase{"ASmallStep", 0, 12, true, 11},
                    PlausibilityCase{"AStepInsideAStrongTexture", 100, 60, true, 11},
                    PlausibilityCase{"AStepOverAStrongTexture", 100, -90, true, 11},
                    PlausibilityCase{"NothingDecodedAbove", 0, 120, false, 11}),
    [](const testing::TestParamInfo<PlausibilityCase>& info) { return std::string(info.param.name); });

struct WindowCase {
  const char* name;
  std::size_t failed_at;  // 0: the count disagrees with the next header
  int off_level;          // as above: from the segment's 4th macroblock on
  int standing;           // of the segment's 11
};

class DoubtfulWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(DoubtfulWindow, TakesBackWhatTheDamageMayHaveReached) {
  const WindowCase& c = GetParam();
  const PictureGeometry g = qorv::codec::GeometryOf(2);  // QCIF
  const Image picture = Luminance(g, 0, c.off_level);
  qorv::decoder::DamagedRegion region(g);
  region.BeginSegment(0);
  for (int mb = 0; mb < 11; ++mb) region.Decoded(mb, 0);
  region.BeginSegment(11);
  for (int mb = 11; mb < 22; ++mb) region.Decoded(mb, 100 * static_cast<std::size_t>(mb - 11));  // 0..1000
  if (c.failed_at == 0) {
    region.CountDisagrees();
  } else {
    region.CheckFailed(c.failed_at, picture);
  }
  EXPECT_EQ(region.SegmentStanding(), c.standing);
  for (int mb = 0; mb < g.macroblocks(); ++mb)
    EXPECT_EQ(region.IsDecoded(mb), mb < 11 + c.standing) << "macroblock " << mb;
}

INSTANTIATE_TEST_SUITE_P(
    Segments, DoubtfulWindow,
    testing::Values(WindowCase{"AtLeastTheLastOne", 2000, 0, 10},
                    WindowCase{"ThoseBegunInTheWindow", 1500, 0, 7},
                    WindowCase{"AWindowOverTheSegmentsStart", 500, 0, 0},
                    WindowCase{"AndFromTheFirstImplausible", 2000, 120, 3},
                    WindowCase{"AWrongCountTakesAll", 0, 0, 0}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// A partitioned packet's macroblock that cannot be placed: where an earlier segment decoded
// that place, its decode stands (state and vector); elsewhere the place stays lost and keeps
// a zero vector for the prediction of the packet's next macroblocks.
TEST(PacketLost, LeavesAnEarlierDecodeAsItWas) {
  const PictureGeometry g = qorv::codec::GeometryOf(2);  // QCIF
  qorv::decoder::DamagedRegion region(g);
  region.BeginSegment(0);
  region.Decoded(0, 0);
  qorv::codec::VectorField vectors;
  qorv::codec::PrepareVectorField(vectors, g.mb_columns, g.mb_rows);
  vectors.At(1, 1) = qorv::codec::MotionVector{3, -2, 1, 0, 0, qorv::codec::INTER};
  vectors.At(1, 2) = qorv::codec::MotionVector{5, 5, 0, 1, 0, qorv::codec::INTER};
  region.PacketLost(0, 0, vectors);
  region.PacketLost(1, 0, vectors);
  EXPECT_TRUE(region.IsDecoded(0));
  EXPECT_EQ(vectors.At(1, 1).dx, 3);
  EXPECT_EQ(vectors.At(1, 1).dy, -2);
  EXPECT_EQ(vectors.At(1, 1).half_dx, 1);
  EXPECT_FALSE(region.IsDecoded(1));
  EXPECT_EQ(vectors.At(1, 2).dx, 0);
  EXPECT_EQ(vectors.At(1, 2).dy, 0);
  EXPECT_EQ(vectors.At(1, 2).half_dy, 0);
}

}  // namespace
