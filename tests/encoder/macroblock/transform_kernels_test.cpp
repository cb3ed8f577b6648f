// The fast block kernels against their plain paths: forward DCT, quantizer and inverse DCT give
// the same values over every block of real pictures and over edge inputs.
#include <gtest/gtest.h>

#include <array>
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

// Every 8x8 luminance block of two CIF sample pictures, as samples and as the difference of
// the two pictures (the range of prediction errors).
std::vector<Block> SampleBlocks() {
  qorv::EncoderContext e = qorv_test::ContextFor(CIF);
  const Image a = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", 40);
  const Image b = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", 47);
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

// Blocks at the ends of the sample and error ranges, and beyond them.
std::vector<Block> EdgeBlocks() {
  std::vector<Block> blocks;
  auto add = [&](auto value) {
    Block b;
    for (int k = 0; k < 64; ++k) b[k] = value(k);
    blocks.push_back(b);
  };
  for (int v : {0, 1, -1, 255, -255, 65535, -65536, 1 << 20})
    add([v](int) { return v; });
  add([](int k) { return ((k + k / 8) & 1) ? 255 : -255; });  // checkerboard
  add([](int k) { return (k & 1) ? 255 : 0; });
  add([](int k) { return (k / 8 & 1) ? -255 : 255; });
  add([](int k) { return k == 0 ? 255 : 0; });
  add([](int k) { return k == 63 ? -255 : 0; });
  std::mt19937 random(7);
  for (int n = 0; n < 2000; ++n) {
    const int range = n % 4 == 0 ? (1 << 16) : 256;
    std::uniform_int_distribution<int> value(-range, range - 1);
    add([&](int) { return value(random); });
  }
  return blocks;
}

TEST(TransformKernels, ForwardDctSse2EqualsPlain) {
  std::vector<Block> blocks = SampleBlocks();
  ASSERT_FALSE(blocks.empty()) << "samples/vtest.cif missing";
  for (const Block& b : EdgeBlocks()) blocks.push_back(b);
  int failures = 0;
  for (const Block& b : blocks) {
    Block plain, fast;
    ForwardDctPlain(b.data(), plain.data());
    ForwardDctSse2(b.data(), fast.data());
    if (plain != fast && ++failures < 5) ADD_FAILURE() << "block starting " << b[0] << "," << b[1];
  }
  EXPECT_EQ(failures, 0);
}

TEST(TransformKernels, QuantizeSse2EqualsPlain) {
  std::vector<Block> coefficients;
  for (const Block& b : SampleBlocks()) {
    Block c;
    ForwardDctPlain(b.data(), c.data());
    coefficients.push_back(c);
  }
  ASSERT_FALSE(coefficients.empty()) << "samples/vtest.cif missing";
  // Every value from -4100 to 4100 at every position, and the ends of the int range.
  for (int start = -4100; start <= 4100; start += 64) {
    Block c;
    for (int k = 0; k < 64; ++k) c[k] = start + k;
    coefficients.push_back(c);
  }
  Block ends;
  for (int k = 0; k < 64; ++k) ends[k] = k % 2 ? INT32_MAX - k : INT32_MIN + 1 + k;
  coefficients.push_back(ends);
  int failures = 0;
  for (int qp : {0, 1, 2, 3, 4, 5, 7, 8, 10, 15, 16, 30, 31, 32, 100, 5000, -3}) {
    for (int type : {INTER, INTER_Q, INTRA, INTRA_Q}) {
      for (const Block& c : coefficients) {
        Block plain, fast;
        QuantizePlain(c.data(), qp, type, plain.data());
        QuantizeSse2(c.data(), qp, type, fast.data());
        if (plain != fast && ++failures < 5) ADD_FAILURE() << "qp " << qp << " type " << type;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(TransformKernels, InverseDctSparseEqualsPlain) {
  std::vector<Block> inputs;
  // Dequantized levels of real blocks at several quantizers, intra and inter.
  for (const Block& b : SampleBlocks()) {
    Block c, levels, back;
    ForwardDctPlain(b.data(), c.data());
    for (int qp : {1, 4, 10, 31}) {
      for (int type : {INTER, INTRA}) {
        QuantizePlain(c.data(), qp, type, levels.data());
        Dequantize(levels.data(), qp, type, back.data());
        inputs.push_back(back);
      }
    }
    inputs.push_back(c);
  }
  ASSERT_FALSE(inputs.empty()) << "samples/vtest.cif missing";
  // One coefficient alone at every scan position, over a range of values.
  for (int i = 0; i < 64; ++i) {
    for (int v = -2100; v <= 2100; v += 7) {
      Block b{};
      b[i] = v;
      inputs.push_back(b);
    }
  }
  // Sparse and dense random blocks with extreme values.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> position(0, 63);
  std::uniform_int_distribution<int> value(-4000, 4000);
  std::uniform_int_distribution<int> huge(-(1 << 24), 1 << 24);
  for (int n = 0; n < 20000; ++n) {
    Block b{};
    const int count = 1 + n % 64;
    for (int m = 0; m < count; ++m) b[position(random)] = n % 10 == 0 ? huge(random) : value(random);
    inputs.push_back(b);
  }
  inputs.push_back(Block{});
  int failures = 0;
  for (const Block& c : inputs) {
    Block plain, fast;
    InverseDctPlain(c.data(), plain.data());
    InverseDctSparse(c.data(), fast.data());
    if (plain != fast && ++failures < 5) ADD_FAILURE() << "input starting " << c[0] << "," << c[1];
  }
  EXPECT_EQ(failures, 0);
}

// The transform is left out of inter blocks only when the plain transform and quantizer give
// 64 zero levels: checked over real prediction errors and over blocks that put an absolute sum
// just under the limit where the basis functions are largest, for every quantizer.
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
  int accepted = 0;
  for (int qp = 1; qp <= 31; ++qp) {
    for (const Block& b : blocks) {
      if (!InterBlockQuantizesToZero(b.data(), qp)) continue;
      ++accepted;
      std::int32_t coefficients[64];
      std::int32_t levels[64];
      ForwardDctPlain(b.data(), coefficients);
      QuantizePlain(coefficients, qp, INTER, levels);
      for (int k = 0; k < 64; ++k) ASSERT_EQ(levels[k], 0) << "qp " << qp << " index " << k;
    }
  }
  EXPECT_GT(accepted, 10000);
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
  qorv::EncoderContext e = qorv_test::ContextFor(CIF);
  const Image a = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", 60);
  const Image b = qorv_test::SamplePicture(e.settings.geometry(), "vtest.cif", 61);
  ASSERT_FALSE(a.lum.empty()) << "samples/vtest.cif missing";
  for (int column = 0; column < e.settings.mb_columns; column += 3) {
    for (int row = 0; row < e.settings.mb_rows; ++row) {
      MacroblockSamples sa, sb, error;
      LoadMacroblock(e.settings.geometry(), column, row, a, sa);
      LoadMacroblock(e.settings.geometry(), column, row, b, sb);
      for (int i = 0; i < 384; ++i) error[i] = sa[i] - sb[i];
      for (int type : {INTER, INTER_Q, INTRA}) {
        for (int qp : {1, 4, 10, 31}) {
          const MacroblockSamples& in = type == INTRA ? sa : error;
          MacroblockCoefficients levels;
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
}  // namespace qorv
