// The SSE2 builders of the fast search's reference views against the plain builders, on real
// pictures and on sizes whose widths leave tails for the scalar ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "encoder/common/coder_state.h"
#include "encoder/motion/motion_estimation.h"
#include "codec/prediction.h"
#include "support/encoder_context.h"
#include "support/picture_fixture.h"

namespace qorv {
namespace {

// Runs both builders on one picture of w x h samples and compares all results. The phases are
// built from the interpolated plane, the 4x4 sums from the picture itself.
void ExpectSameViews(const std::string& what, const std::vector<std::uint8_t>& lum, int w, int h) {
  SCOPED_TRACE(what);
  const std::vector<std::uint8_t> interpolated = InterpolateImage(lum.data(), w, h);
  ReferenceViews plain;
  ReferenceViews fast;
  // The builders receive no dimensions as arguments, so both views need their size before the
  // first call.
  plain.pels = fast.pels = w;
  plain.lines = fast.lines = h;
  BuildPhasesPlain(plain, interpolated.data());
  BuildPhasesSse2(fast, interpolated.data());
  BuildSums4x4Plain(plain, lum.data());
  BuildSums4x4Sse2(fast, lum.data());
  for (int p = 0; p < 4; ++p) EXPECT_EQ(fast.phase[p], plain.phase[p]) << "phase " << p;
  EXPECT_EQ(fast.sum4x4, plain.sum4x4);
}

TEST(ReferenceViews, Sse2BuildersEqualPlainOnSamplePictures) {
  for (int format : {QCIF, CIF}) {
    qorv::EncoderContext e = qorv_test::ContextFor(format);
    const std::string name = format == QCIF ? "vtest.qcif" : "vtest.cif";
    // Pictures far apart in the sequence, to vary the content.
    for (int number : {0, 150, 299}) {
      const Image picture = qorv_test::SamplePicture(e.settings.geometry(), name, number);
      ASSERT_FALSE(picture.lum.empty()) << "samples/" << name << " missing";
      ExpectSameViews(name + " " + std::to_string(number), picture.lum, e.settings.pels, e.settings.lines);
    }
  }
}

TEST(ReferenceViews, Sse2BuildersEqualPlainOnEdgeSizesAndValues) {
  // Widths such as 9, 23 and 31 are no multiple of 8 and leave samples over after whole vectors. 7
  // x 3 is too low for even one 4x4 block.
  const int sizes[][2] = {{8, 4}, {9, 5}, {16, 16}, {23, 7}, {31, 12}, {40, 9}, {7, 3}, {176, 144}};
  for (const auto& size : sizes) {
    const int w = size[0];
    const int h = size[1];
    // All samples at 255 give the largest block sum, 16 * 255 = 4080, and the largest averages,
    // where a too narrow intermediate would overflow.
    std::vector<std::uint8_t> bright(static_cast<std::size_t>(w) * h, 255);
    std::vector<std::uint8_t> noise(bright.size());
    std::uint32_t seed = 5u + static_cast<std::uint32_t>(w);
    for (auto& sample : noise) {
      // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The
      // sample is taken from the top byte because the low bits of such a generator repeat quickly.
      seed = seed * 1664525u + 1013904223u;
      sample = static_cast<std::uint8_t>(seed >> 24);
    }
    ExpectSameViews("bright " + std::to_string(w) + "x" + std::to_string(h), bright, w, h);
    ExpectSameViews("noise " + std::to_string(w) + "x" + std::to_string(h), noise, w, h);
  }
}

TEST(ReferenceViews, SumsAreThoseOfTheBlocksAndZeroBeyond) {
  std::vector<std::uint8_t> lum(20 * 6);
  // The 120 samples equal their own index and fit in a byte. Moving a block by n positions
  // therefore adds n to each of its 16 samples, which gives the expected sums below.
  for (std::size_t i = 0; i < lum.size(); ++i) lum[i] = static_cast<std::uint8_t>(i);
  ReferenceViews views;
  views.pels = 20;
  views.lines = 6;
  BuildSums4x4Sse2(views, lum.data());
  int top_left = 0;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) top_left += lum[r * 20 + k];
  EXPECT_EQ(views.sum4x4[0], top_left);
  EXPECT_EQ(views.sum4x4[2 * 20 + 12], top_left + 2 * 20 * 16 + 12 * 16);  // each sample + (2*20+12)
  EXPECT_EQ(views.sum4x4[16], top_left + 16 * 16);  // the last block of the line
  EXPECT_EQ(views.sum4x4[17], 0);      // block would leave on the right
  EXPECT_EQ(views.sum4x4[3 * 20], 0);  // ... and below
}

TEST(ReferenceViews, LumaIsTheReferenceFollowedByZeroPadding) {
  EncoderContext e = qorv_test::ContextFor(QCIF);
  const Image picture = qorv_test::NoiseImage(e.settings.geometry(), 12);
  const std::vector<std::uint8_t> interpolated = InterpolateImage(picture.lum.data(), e.settings.pels, e.settings.lines);
  PrepareReferenceViews(e, picture.lum.data(), interpolated.data());
  const std::vector<std::uint8_t>& luma = e.motion_search.views.luma;
  // Must hold before the checks below, which read luma up to this length without testing it.
  ASSERT_EQ(luma.size(), picture.lum.size() + LUMA_PADDING);
  EXPECT_TRUE(std::equal(picture.lum.begin(), picture.lum.end(), luma.begin()));
  for (std::size_t i = picture.lum.size(); i < luma.size(); ++i) EXPECT_EQ(luma[i], 0) << i;
}

}  // namespace
}  // namespace qorv
