// The fast search's reference views: the block sums and the zero-padded luminance. (The SIMD
// builders are held to the plain ones by tests/codec.)
#include <gtest/gtest.h>

#include <algorithm>

#include "support/encoder_context.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/motion/motion_kernels.h"
#include "codec/prediction.h"
#include "support/picture_fixture.h"

namespace qorv::encoder {
namespace {

TEST(ReferenceViews, SumsAreThoseOfTheBlocksAndZeroBeyond) {
  std::vector<std::uint8_t> lum(20 * 6);
  for (std::size_t i = 0; i < lum.size(); ++i) lum[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint16_t> sums(lum.size(), 1);
  BuildSums4x4Plain(lum.data(), 20, 6, sums.data());
  int top_left = 0;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) top_left += lum[r * 20 + k];
  EXPECT_EQ(sums[0], top_left);
  EXPECT_EQ(sums[2 * 20 + 12], top_left + 2 * 20 * 16 + 12 * 16);  // each sample + (2*20+12)
  EXPECT_EQ(sums[16], top_left + 16 * 16);  // the last block of the line
  EXPECT_EQ(sums[17], 0);      // block would leave on the right
  EXPECT_EQ(sums[3 * 20], 0);  // ... and below
}

TEST(ReferenceViews, LumaIsTheReferenceFollowedByZeroPadding) {
  const CoderSettings settings = qorv_test::SettingsFor(codec::QCIF);
  MotionSearchState search;
  InitMotionEstimation(search);
  const codec::Image picture = qorv_test::NoiseImage(settings.geometry(), 12);
  const std::vector<std::uint8_t> interpolated =
      codec::InterpolateImage(picture.lum.data(), settings.pels, settings.lines);
  PrepareReferenceViews(settings, search, picture.lum.data(), interpolated.data());
  const std::vector<std::uint8_t>& luma = search.views.luma;
  ASSERT_EQ(luma.size(), picture.lum.size() + LUMA_PADDING);
  EXPECT_TRUE(std::equal(picture.lum.begin(), picture.lum.end(), luma.begin()));
  for (std::size_t i = picture.lum.size(); i < luma.size(); ++i) EXPECT_EQ(luma[i], 0) << i;
}

}  // namespace
}  // namespace qorv::encoder
