// The row-pass zero test of inter blocks: it accepts a block only when the plain transform and
// quantizer give 64 zero levels, and the transform that uses it gives the plain coefficients
// whenever it goes on to the column pass. (The SIMD paths are held to the plain ones by
// tests/codec.)
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "encoder/common/coder_state.h"
#include "encoder/transform/transform.h"
#include "encoder/transform/transform_kernels.h"
#include "support/encoder_context.h"
#include "support/picture_fixture.h"
#include "support/transform_blocks.h"

namespace qorv::encoder {
namespace {

using Block = qorv_test::TransformBlock;
using qorv_test::ThresholdBlocks;

// Prediction errors of CIF sample pictures a few pictures apart, and their shifted versions.
std::vector<Block> ErrorBlocks() {
  encoder::EncoderContext e = qorv_test::ContextFor(codec::CIF);
  std::vector<Block> blocks;
  for (const auto& [first, second] : {std::pair{40, 43}, std::pair{200, 201}}) {
    const codec::Image a = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", first);
    const codec::Image b = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", second);
    if (a.lum.empty() || b.lum.empty()) return {};
    for (int y = 0; y + 9 <= e.settings.lines; y += 8) {
      for (int x = 0; x + 9 <= e.settings.pels; x += 8) {
        for (int shift : {0, 1}) {
          Block errors;
          for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
              errors[r * 8 + k] = a.lum[static_cast<std::size_t>(y + r) * e.settings.pels + x + k] -
                                  b.lum[static_cast<std::size_t>(y + r + shift) * e.settings.pels + x + k + shift];
          blocks.push_back(errors);
        }
      }
    }
  }
  return blocks;
}

bool PlainLevelsAllZero(const Block& b, int qp) {
  std::int32_t coefficients[64];
  std::int32_t levels[64];
  ForwardDctPlain(b.data(), coefficients);
  QuantizePlain(coefficients, qp, codec::INTER, levels);
  for (int k = 0; k < 64; ++k)
    if (levels[k] != 0) return false;
  return true;
}

TEST(ColumnZeroTest, OnlyAcceptsZeroLevels) {
  const std::vector<Block> errors = ErrorBlocks();
  ASSERT_FALSE(errors.empty()) << "samples/vtest.cif missing";
  int accepted = 0;
  int refused_zero = 0;
  for (int qp = 0; qp <= 31; ++qp) {
    std::vector<Block> blocks = ThresholdBlocks(std::max(qp, 1));
    if (qp % 3 == 1 || qp == 10) blocks.insert(blocks.end(), errors.begin(), errors.end());
    for (const Block& b : blocks) {
      alignas(16) float rows[64];
      ForwardDctRowsPlain(b.data(), rows);
      const bool plain = ColumnsQuantizeToZeroPlain(rows, qp);
      if (qp == 0) {
        ASSERT_FALSE(plain);  // QP 0 sends the coefficients themselves
        continue;
      }
      const bool zero = PlainLevelsAllZero(b, qp);
      if (plain) {
        ++accepted;
        ASSERT_TRUE(zero) << "qp " << qp << " block starting " << b[0] << "," << b[1];
      } else if (zero) {
        ++refused_zero;
      }
    }
  }
  // The test may only be cautious, but it should catch most blocks of zero levels.
  EXPECT_GT(accepted, 10000);
  EXPECT_GT(accepted, 4 * refused_zero);
}

TEST(ColumnZeroTest, InterForwardDctGivesPlainCoefficientsWhenItTransforms) {
  const std::vector<Block> errors = ErrorBlocks();
  ASSERT_FALSE(errors.empty()) << "samples/vtest.cif missing";
  for (int qp : {0, 1, 4, 10, 31}) {
    std::vector<Block> blocks = ThresholdBlocks(std::max(qp, 1));
    blocks.insert(blocks.end(), errors.begin(), errors.end());
    for (const Block& b : blocks) {
      Block plain;
      Block inter;
      inter.fill(12345);
      ForwardDctPlain(b.data(), plain.data());
      if (InterForwardDctPlain(b.data(), qp, inter.data())) {
        ASSERT_EQ(inter, plain) << "qp " << qp;
      } else {
        ASSERT_TRUE(PlainLevelsAllZero(b, qp)) << "qp " << qp;
        for (std::int32_t c : inter) ASSERT_EQ(c, 12345);  // left alone
      }
    }
  }
}

}  // namespace
}  // namespace qorv::encoder
