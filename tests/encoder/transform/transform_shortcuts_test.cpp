// The transform shortcuts against the plain transform and quantizer: the zero-block test and
// EncodeMacroblock over every block of real pictures and over edge inputs. (The SIMD paths are
// held to the plain ones by tests/codec.)
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <random>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "support/encoder_context.h"
#include "encoder/transform/transform.h"
#include "encoder/transform/transform_kernels.h"
#include "support/picture_fixture.h"
#include "support/transform_blocks.h"

namespace qorv::encoder {
namespace {

using Block = qorv_test::TransformBlock;
using qorv_test::EdgeBlocks;

// Every 8x8 luminance block of two CIF sample pictures, as samples and as the difference of
// the two pictures (the range of prediction errors).
std::vector<Block> SampleBlocks() {
  encoder::EncoderContext e = qorv_test::ContextFor(codec::CIF);
  const codec::Image a = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", 40);
  const codec::Image b = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", 47);
  std::vector<Block> blocks;
  if (a.lum.empty() || b.lum.empty()) return blocks;
  for (int y = 0; y + 8 <= e.settings.lines; y += 8) {
    for (int x = 0; x + 8 <= e.settings.pels; x += 8) {
      Block samples, errors;
      for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k) {
          const std::size_t at = static_cast<std::size_t>(y + r) * e.settings.pels + x + k;
          samples[r * 8 + k] = a.lum[at];
          errors[r * 8 + k] = a.lum[at] - b.lum[at];
        }
      blocks.push_back(samples);
      blocks.push_back(errors);
    }
  }
  return blocks;
}

// The transform is left out of inter blocks only when the plain transform and quantizer give
// 64 zero levels: checked over real prediction errors, over blocks that put an absolute sum
// just under the limit where the basis functions are largest, and over blocks that pass by
// their energy alone (flat noise, and each basis function scaled to just under the energy
// limit, where one coefficient takes all of it), for every quantizer.
TEST(TransformKernels, ZeroBlockTestOnlyAcceptsBlocksOfZeroLevels) {
  std::vector<Block> blocks = SampleBlocks();
  ASSERT_FALSE(blocks.empty()) << "samples/vtest.cif missing";
  for (const Block& b : EdgeBlocks()) blocks.push_back(b);
  std::mt19937 random(11);
  for (int qp = 1; qp <= 31; ++qp) {
    const int limit = 4 * (2 * qp + qp / 2);
    for (int n = 0; n < 400; ++n) {
      // The sum limit - 1 spread over one to four samples, signs at random.
      Block b{};
      const int parts = 1 + n % 4;
      int left = limit - 1;
      for (int p = 0; p < parts; ++p) {
        const int amount = p == parts - 1 ? left : left / 2;
        left -= amount;
        const int at = std::uniform_int_distribution<int>(0, 63)(random);
        b[at] += (random() & 1) ? amount : -amount;
      }
      blocks.push_back(b);
    }
  }
  // Flat noise: every value +-1 .. +-m, signs at random.
  for (int m = 1; m <= 12; ++m) {
    for (int n = 0; n < 50; ++n) {
      Block b{};
      for (auto& v : b) v = static_cast<int>(1 + random() % m) * ((random() & 1) ? 1 : -1);
      blocks.push_back(b);
    }
  }
  // Basis function (u, v) rounded at 1.0 to 6.0 times its unit energy's scale: for each quantizer
  // some of them land just under the energy limit.
  for (int u = 0; u < 8; ++u) {
    for (int v = 0; v < 8; ++v) {
      for (double scale = 1.0; scale <= 80.0; scale *= 1.02) {
        Block b{};
        for (int r = 0; r < 8; ++r)
          for (int k = 0; k < 8; ++k) {
            const double cu = (u == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * r + 1) * u * M_PI / 16);
            const double cv = (v == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * k + 1) * v * M_PI / 16);
            b[r * 8 + k] = static_cast<int>(std::lround(scale * 8 * cu * cv));
          }
        blocks.push_back(b);
      }
    }
  }
  int accepted = 0, by_energy = 0;
  for (int qp = 1; qp <= 31; ++qp) {
    for (const Block& b : blocks) {
      if (!InterBlockQuantizesToZero(b.data(), qp)) continue;
      ++accepted;
      int sum = 0;
      for (const int v : b) sum += std::abs(v);
      by_energy += sum >= 4 * (2 * qp + qp / 2) ? 1 : 0;
      std::int32_t coefficients[64];
      std::int32_t levels[64];
      ForwardDctPlain(b.data(), coefficients);
      QuantizePlain(coefficients, qp, codec::INTER, levels);
      for (int k = 0; k < 64; ++k) ASSERT_EQ(levels[k], 0) << "qp " << qp << " index " << k;
    }
  }
  EXPECT_GT(accepted, 10000);
  EXPECT_GT(by_energy, 1000);  // the energy bound is exercised, not only the sum
  // Blocks of zero levels are also refused: the test may only be cautious, and QP 0 sends the
  // coefficients themselves.
  Block one{};
  one[0] = 1;
  EXPECT_FALSE(InterBlockQuantizesToZero(one.data(), 0));
  Block at_limit{};
  at_limit[0] = 4 * (2 * 10 + 5);
  EXPECT_FALSE(InterBlockQuantizesToZero(at_limit.data(), 10));
}

// EncodeMacroblock with the zero-block test gives the levels of the plain transform and
// quantizer for every type and over real prediction errors.
TEST(TransformKernels, EncodeMacroblockEqualsPlainBlocks) {
  encoder::EncoderContext e = qorv_test::ContextFor(codec::CIF);
  const codec::Image a = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", 60);
  const codec::Image b = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", 61);
  ASSERT_FALSE(a.lum.empty()) << "samples/vtest.cif missing";
  for (int column = 0; column < e.settings.mb_columns; column += 3) {
    for (int row = 0; row < e.settings.mb_rows; ++row) {
      codec::MacroblockSamples sa, sb, error;
      LoadMacroblock(e.settings.geometry(), column, row, a, sa);
      LoadMacroblock(e.settings.geometry(), column, row, b, sb);
      for (int i = 0; i < 384; ++i) error[i] = sa[i] - sb[i];
      for (int type : {codec::INTER, codec::INTER_Q, codec::INTRA}) {
        for (int qp : {1, 4, 10, 31}) {
          const codec::MacroblockSamples& in = type == codec::INTRA ? sa : error;
          codec::MacroblockCoefficients levels;
          EncodeMacroblock(in, qp, type, levels);
          for (int blk = 0; blk < 6; ++blk) {
            std::int32_t block[64], coefficients[64], expected[64];
            for (int k = 0; k < 64; ++k) {
              const int r = k / 8, c = k % 8;
              block[k] = blk < 4 ? in[(blk / 2 * 8 + r) * 16 + blk % 2 * 8 + c] : in[(blk == 4 ? 320 : 256) + k];
            }
            ForwardDctPlain(block, coefficients);
            QuantizePlain(coefficients, qp, type, expected);
            for (int k = 0; k < 64; ++k)
              ASSERT_EQ(levels[64 * blk + k], expected[k]) << column << "," << row << " block " << blk;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qorv::encoder
