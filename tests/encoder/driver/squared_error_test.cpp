// The SSE2 squared-error sum of the SNR report against the plain one: real pictures, the
// largest differences over more samples than one 32-bit round holds, and ragged lengths.
#include "encoder/driver/squared_error.h"

#include <gtest/gtest.h>

#include <vector>

#include "codec/picture_geometry.h"
#include "support/picture_fixture.h"

namespace qorv {
namespace {

TEST(SquaredError, Sse2EqualsPlain) {
  const Image a = qorv_test::SamplePicture(GeometryOf(CIF), "vtest.cif", 10);
  const Image b = qorv_test::SamplePicture(GeometryOf(CIF), "vtest.cif", 14);
  ASSERT_FALSE(a.lum.empty()) << "samples/vtest.cif missing";
  EXPECT_EQ(SquaredErrorSse2(a.lum.data(), b.lum.data(), a.lum.size()),
            SquaredErrorPlain(a.lum.data(), b.lum.data(), a.lum.size()));
  EXPECT_EQ(SquaredErrorSse2(a.cr.data(), b.cb.data(), a.cr.size()),
            SquaredErrorPlain(a.cr.data(), b.cb.data(), a.cr.size()));

  // 16CIF luminance of extreme differences: 1408 x 1152 x 255^2 needs 64 bits.
  std::vector<std::uint8_t> white(1408 * 1152, 255);
  std::vector<std::uint8_t> black(white.size(), 0);
  EXPECT_EQ(SquaredErrorSse2(white.data(), black.data(), white.size()),
            static_cast<std::int64_t>(white.size()) * 65025);
  for (std::size_t count : {0u, 1u, 15u, 16u, 17u, 33u, 32768u + 5u})
    EXPECT_EQ(SquaredErrorSse2(black.data(), white.data(), count),
              SquaredErrorPlain(black.data(), white.data(), count)) << count;
}

}  // namespace
}  // namespace qorv
