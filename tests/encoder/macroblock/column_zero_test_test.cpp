// The row-pass zero test of inter blocks: its SSE2 path answers as the plain one, it accepts a
// block only when the plain transform and quantizer give 64 zero levels, and the transform
// that uses it gives the plain coefficients whenever it goes on to the column pass.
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

namespace qorv {
namespace {

using Block = std::array<std::int32_t, 64>;

// Prediction errors of CIF sample pictures a few pictures apart, and their shifted versions.
std::vector<Block> ErrorBlocks() {
  qorv::EncoderContext e = qorv_test::ContextFor(CIF);
  std::vector<Block> blocks;
  for (const auto& [first, second] : {std::pair{40, 43}, std::pair{200, 201}}) {
    const Image a = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", first);
    const Image b = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", second);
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

// Single basis patterns of the transform whose coefficient lands just below, at and above the
// level-1 threshold of a quantizer, and pairs of them; flat, extreme and checkerboard blocks.
std::vector<Block> ThresholdBlocks(int qp) {
  std::vector<Block> blocks;
  const double pi = 3.14159265358979323846;
  auto basis = [&](int f, int t) { return f == 0 ? std::sqrt(0.125) : 0.5 * std::cos((2 * t + 1) * f * pi / 16); };
  const int limit = 2 * qp + qp / 2;
  std::mt19937 random(static_cast<unsigned>(qp));
  for (int u = 0; u < 8; ++u) {
    for (int v = 0; v < 8; ++v) {
      for (double amplitude : {limit - 1.5, limit - 0.5, limit + 0.0, limit + 0.5, limit + 2.0}) {
        Block b;
        for (int r = 0; r < 8; ++r)
          for (int k = 0; k < 8; ++k) b[8 * r + k] = static_cast<int>(std::lround(amplitude * basis(u, r) * basis(v, k)));
        blocks.push_back(b);
        const int u2 = std::uniform_int_distribution<int>(0, 7)(random);
        const int v2 = std::uniform_int_distribution<int>(0, 7)(random);
        for (int r = 0; r < 8; ++r)
          for (int k = 0; k < 8; ++k) b[8 * r + k] += static_cast<int>(std::lround(amplitude * basis(u2, r) * basis(v2, k)));
        blocks.push_back(b);
      }
    }
  }
  // Impulses: one sample, whose largest coefficients (0.4904^2 of it) sit next to the level-1
  // threshold, where only the first bound's 0.4904 separates a zero block from a non-zero one.
  for (int at : {0, 7, 9, 27, 63}) {
    for (int amount = limit * 4 - 8; amount <= limit * 9 / 2 + 2; ++amount) {
      Block b{};
      b[at] = (amount & 1) ? -amount : amount;
      blocks.push_back(b);
    }
  }
  for (int value : {0, 1, -1, limit, -limit, 255, -255}) {
    Block b;
    b.fill(value);
    blocks.push_back(b);
  }
  Block checkerboard;
  for (int k = 0; k < 64; ++k) checkerboard[k] = ((k + k / 8) & 1) ? 255 : -255;
  blocks.push_back(checkerboard);
  return blocks;
}

bool PlainLevelsAllZero(const Block& b, int qp) {
  std::int32_t coefficients[64];
  std::int32_t levels[64];
  ForwardDctPlain(b.data(), coefficients);
  QuantizePlain(coefficients, qp, INTER, levels);
  for (int k = 0; k < 64; ++k)
    if (levels[k] != 0) return false;
  return true;
}

TEST(ColumnZeroTest, Sse2AgreesWithPlainAndOnlyAcceptsZeroLevels) {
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
      ASSERT_EQ(ColumnsQuantizeToZeroSse2(rows, qp), plain) << "qp " << qp << " block starting " << b[0];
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
      Block fast;
      fast.fill(12345);
      ForwardDctPlain(b.data(), plain.data());
      if (InterForwardDctSse2(b.data(), qp, fast.data())) {
        ASSERT_EQ(fast, plain) << "qp " << qp;
      } else {
        ASSERT_TRUE(PlainLevelsAllZero(b, qp)) << "qp " << qp;
        for (std::int32_t c : fast) ASSERT_EQ(c, 12345);  // left alone
      }
    }
  }
}

}  // namespace
}  // namespace qorv
