// Which decoded macroblocks of a damaged segment the edge with the decoded row above puts in
// doubt: a step far beyond the texture on either side marks the first bad one; a texture
// that runs on across the edge, or a row above that gives nothing to judge by, does not.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "decoder/conceal/concealment.h"
#include "decoder/conceal/doubtful_macroblocks.h"
#include "codec/picture_geometry.h"

namespace {

struct PlausibilityCase {
  const char* name;
  int stripes;           // amplitude of one-line stripes over the whole picture (0: flat)
  int off_level;         // added to the luminance of the segment's 4th macroblock on
  bool above_decoded;    // the row above the segment decoded before it
  std::size_t expected;  // index of the first implausible one; 11: none
};

class FirstImplausible : public testing::TestWithParam<PlausibilityCase> {};

TEST_P(FirstImplausible, FindsWhereTheDamageBegan) {
  const PlausibilityCase& c = GetParam();
  const qorv::codec::PictureGeometry g = qorv::codec::GeometryOf(2);  // QCIF
  qorv::codec::Image picture;
  picture.lum.assign(static_cast<std::size_t>(g.pels) * g.lines, 0);
  for (int y = 0; y < g.lines; ++y)
    for (int x = 0; x < g.pels; ++x) {
      int value = 90 + (y % 2 ? c.stripes : 0);
      if (y >= 16 && y < 32 && x >= 48) value += c.off_level;
      picture.lum[static_cast<std::size_t>(y) * g.pels + x] = static_cast<std::uint8_t>(value);
    }
  std::vector<std::uint8_t> states(static_cast<std::size_t>(g.macroblocks()), qorvdec::MB_LOST);
  std::vector<int> placed;
  for (int mb = 11; mb < 22; ++mb) {
    states[static_cast<std::size_t>(mb)] = qorvdec::MB_DECODED;
    placed.push_back(mb);
  }
  if (c.above_decoded)
    for (int mb = 0; mb < 11; ++mb) states[static_cast<std::size_t>(mb)] = qorvdec::MB_DECODED;
  EXPECT_EQ(qorvdec::FirstImplausible(g, states, 11, placed, picture), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FirstImplausible,
    testing::Values(PlausibilityCase{"AStepFarBeyondTheTexture", 0, 120, true, 3},
                    PlausibilityCase{"ASmallStep", 0, 12, true, 11},
                    PlausibilityCase{"AStepInsideAStrongTexture", 100, 60, true, 11},
                    PlausibilityCase{"AStepOverAStrongTexture", 100, -90, true, 11},
                    PlausibilityCase{"NothingDecodedAbove", 0, 120, false, 11}),
    [](const testing::TestParamInfo<PlausibilityCase>& info) { return std::string(info.param.name); });

}  // namespace
