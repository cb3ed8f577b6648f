// The SSE2 macroblock loops against their plain paths: coded block pattern, clip, store and
// luminance prediction over real pictures and edge values.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "codec/inverse_transform.h"
#include "codec/picture_geometry.h"
#include "encoder/macroblock/macroblock_kernels.h"
#include "codec/prediction.h"
#include "support/picture_fixture.h"

namespace qorv {
namespace {

TEST(MacroblockKernels, CbpSse2EqualsPlain) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> position(0, 383);
  for (int n = 0; n < 3000; ++n) {
    MacroblockCoefficients levels{};
    for (int m = 0; m < n % 8; ++m) levels[position(random)] = (n & 1) ? -1 : 127;
    if (n % 5 == 0) levels[64 * (n % 6)] = 1;  // a lone DC: counts for inter blocks only
    for (int type : {INTER, INTER_Q, INTRA, INTRA_Q})
      EXPECT_EQ(ComputeCbpSse2(levels, type), ComputeCbpPlain(levels, type)) << n << " " << type;
  }
}

TEST(MacroblockKernels, ClipAndStoreSse2EqualPlain) {
  const PictureGeometry size = GeometryOf(QCIF);
  std::mt19937 random(5);
  std::uniform_int_distribution<int> value(-600, 900);
  for (int n = 0; n < 200; ++n) {
    MacroblockSamples samples;
    for (auto& v : samples) v = value(random);
    samples[n % 384] = n % 2 ? INT32_MAX : INT32_MIN;
    MacroblockSamples plain = samples, fast = samples;
    ClipMacroblockPlain(plain);
    ClipMacroblockSse2(fast);
    EXPECT_EQ(fast, plain);
    // The store of unclipped values keeps their low 8 bits in both paths.
    Image a = qorv_test::NoiseImage(size, n), b = a;
    const int column = n % size.mb_columns, row = n % size.mb_rows;
    StoreMacroblockPlain(size, column, row, samples, a);
    StoreMacroblockSse2(size, column, row, samples, b);
    EXPECT_EQ(a.lum, b.lum);
    EXPECT_EQ(a.cr, b.cr);
    EXPECT_EQ(a.cb, b.cb);
  }
}

TEST(MacroblockKernels, PredictLumaSse2EqualsPlainUpToThePlaneEnd) {
  const PictureGeometry size = GeometryOf(QCIF);
  const Image picture = qorv_test::SamplePicture(size, "vtest.qcif", 30);
  ASSERT_FALSE(picture.lum.empty()) << "samples/vtest.qcif missing";
  const std::vector<std::uint8_t> interpolated = InterpolateImage(picture.lum.data(), 176, 144);
  const int stride = 2 * 176;
  // Every block position with both half offsets, the last one ending on the plane's last sample.
  for (int y = 0; y <= 144 - 16; y += 3) {
    for (int x = 0; x <= 176 - 16; x += 5) {
      for (int h = 0; h < 4; ++h) {
        const int line = 2 * y + (h >> 1);
        const int sample = 2 * x + (h & 1);
        if (line + 30 >= 2 * 144 || sample + 30 >= stride) continue;
        std::int32_t plain[256], fast[256];
        PredictLumaPlain(interpolated.data() + line * stride + sample, stride, plain);
        PredictLumaSse2(interpolated.data() + line * stride + sample, stride, fast);
        ASSERT_TRUE(std::equal(plain, plain + 256, fast)) << x << "," << y << " phase " << h;
      }
    }
  }
  std::int32_t plain[256], fast[256];
  const std::uint8_t* last = interpolated.data() + (2 * 144 - 31) * stride + stride - 31;
  PredictLumaPlain(last, stride, plain);
  PredictLumaSse2(last, stride, fast);
  EXPECT_TRUE(std::equal(plain, plain + 256, fast));
}

}  // namespace
}  // namespace qorv
