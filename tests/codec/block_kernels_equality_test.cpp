// The encoder's block kernel tables (forward DCT, the inter forward DCT with its row-pass zero
// test, the zero-block test, quantizer, coded block pattern, squared error) of every SIMD level
// against the plain table, on random and extreme inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "codec/squared_error.h"
#include "encoder/macroblock/macroblock_kernels.h"
#include "encoder/transform/transform_kernels.h"
#include "kernel_levels.h"
#include "support/transform_blocks.h"

namespace qorv::codec {
namespace {

using qorv_test::RandomBytes;
using Block = qorv_test::TransformBlock;
using qorv_test::EdgeBlocks;

class BlockKernelsEqual : public qorv_test::KernelLevelTest {};

TEST_P(BlockKernelsEqual, ForwardDct) {
  const auto plain = encoder::TransformKernelsFor(CpuLevel::PLAIN).forward_dct;
  const auto fast = encoder::TransformKernelsFor(Level()).forward_dct;
  for (const Block& b : EdgeBlocks()) {
    Block expected, got;
    plain(b.data(), expected.data());
    fast(b.data(), got.data());
    ASSERT_EQ(got, expected) << "block starting " << b[0] << "," << b[1];
  }
}

// The answer of the row-pass zero test and, when it transforms, the coefficients; blocks at the
// zero test's thresholds of every quantizer and small prediction errors.
TEST_P(BlockKernelsEqual, InterForwardDct) {
  const auto plain = encoder::TransformKernelsFor(CpuLevel::PLAIN).inter_forward_dct;
  const auto fast = encoder::TransformKernelsFor(Level()).inter_forward_dct;
  std::mt19937 random(13);
  std::uniform_int_distribution<int> error(-12, 12);
  std::vector<Block> errors(2000);
  for (Block& b : errors)
    for (auto& v : b) v = error(random);
  int stopped = 0;
  for (int qp : {-1, 0, 1, 2, 3, 4, 5, 8, 10, 13, 16, 20, 25, 31}) {
    std::vector<Block> blocks = qorv_test::ThresholdBlocks(std::max(qp, 1));
    blocks.insert(blocks.end(), errors.begin(), errors.end());
    for (const Block& b : blocks) {
      Block expected, got;
      expected.fill(12345);
      got.fill(12345);
      const bool transformed = plain(b.data(), qp, expected.data());
      ASSERT_EQ(fast(b.data(), qp, got.data()), transformed) << "qp " << qp << " block starting " << b[0];
      ASSERT_EQ(got, expected) << "qp " << qp << " block starting " << b[0];
      stopped += transformed ? 0 : 1;
    }
  }
  EXPECT_GT(stopped, 1000);  // the stop after the row pass is exercised, not only the transform
}

// The zero-block test around each quantizer's limits: sums near 4 L and 8 L spread over random
// positions and signs, flat noise near the energy limit, large values (whose 16-bit packing
// would saturate), and the edge blocks.
TEST_P(BlockKernelsEqual, InterBlockZero) {
  const auto plain = encoder::TransformKernelsFor(CpuLevel::PLAIN).inter_block_zero;
  const auto fast = encoder::TransformKernelsFor(Level()).inter_block_zero;
  std::mt19937 random(29);
  std::vector<Block> blocks = EdgeBlocks();
  for (int n = 0; n < 6000; ++n) {
    Block b{};
    const int qp = 1 + n % 31;
    const int limit = 2 * qp + qp / 2;
    const int target = (n % 2 ? 8 : 4) * limit - 3 + n % 7;
    const int largest = 1 + n % 9;
    for (int left = target; left > 0;) {
      const int v = std::min(left, 1 + static_cast<int>(random() % largest));
      b[random() % 64] += random() % 2 ? v : -v;
      left -= v;
    }
    blocks.push_back(b);
  }
  for (const int big : {32767, 32768, 65535, 1 << 20}) {
    Block b{};
    b[5] = big;
    b[9] = -big;
    blocks.push_back(b);
  }
  for (int qp : {-1, 0, 1, 2, 3, 5, 8, 10, 13, 16, 20, 25, 31}) {
    for (const Block& b : blocks)
      ASSERT_EQ(fast(b.data(), qp), plain(b.data(), qp)) << "qp " << qp << " block starting " << b[0];
  }
}

TEST_P(BlockKernelsEqual, Quantize) {
  const auto plain = encoder::QuantizerKernelsFor(CpuLevel::PLAIN).quantize;
  const auto fast = encoder::QuantizerKernelsFor(Level()).quantize;
  std::vector<Block> coefficients;
  for (const Block& b : EdgeBlocks()) {
    Block c;
    encoder::TransformKernelsFor(CpuLevel::PLAIN).forward_dct(b.data(), c.data());
    coefficients.push_back(c);
  }
  // Every value from -4100 to 4100 at every position, all zero, and the ends of the int range.
  for (int start = -4100; start <= 4100; start += 64) {
    Block c;
    for (int k = 0; k < 64; ++k) c[k] = start + k;
    coefficients.push_back(c);
  }
  coefficients.push_back(Block{});
  Block ends;
  for (int k = 0; k < 64; ++k) ends[k] = k % 2 ? INT32_MAX - k : INT32_MIN + 1 + k;
  coefficients.push_back(ends);
  for (int qp : {-3, 0, 1, 2, 3, 4, 5, 7, 8, 10, 15, 16, 30, 31, 32, 100, 5000, 1 << 20, (1 << 20) + 1}) {
    for (int type : {INTER, INTER_Q, INTRA, INTRA_Q}) {
      for (const Block& c : coefficients) {
        Block expected, got;
        plain(c.data(), qp, type, expected.data());
        fast(c.data(), qp, type, got.data());
        ASSERT_EQ(got, expected) << "qp " << qp << " type " << type << " block starting " << c[0];
      }
    }
  }
}

// Few levels at random places, lone DCs (counted for inter blocks only), the largest levels,
// all zero and all non-zero.
TEST_P(BlockKernelsEqual, CodedBlockPattern) {
  const auto plain = encoder::CodedBlockPatternKernelsFor(CpuLevel::PLAIN).coded_block_pattern;
  const auto fast = encoder::CodedBlockPatternKernelsFor(Level()).coded_block_pattern;
  std::mt19937 random(3);
  std::uniform_int_distribution<int> position(0, 383);
  for (int n = 0; n < 3000; ++n) {
    MacroblockCoefficients levels{};
    for (int m = 0; m < n % 8; ++m) levels[position(random)] = (n & 1) ? -1 : 127;
    if (n % 5 == 0) levels[64 * (n % 6)] = n % 2 ? INT32_MIN : 1;
    if (n == 1) levels.fill(-127);
    for (int type : {INTER, INTER_Q, INTER4V, INTRA, INTRA_Q})
      ASSERT_EQ(fast(levels, type), plain(levels, type)) << n << " type " << type;
  }
}

// Random planes, every length around the vector steps, unaligned starts, and the largest
// differences over more samples than one 32-bit round holds (16CIF luminance needs 64 bits).
TEST_P(BlockKernelsEqual, SquaredError) {
  const auto plain = SquaredErrorKernelsFor(CpuLevel::PLAIN).squared_error;
  const auto fast = SquaredErrorKernelsFor(Level()).squared_error;
  const std::vector<std::uint8_t> a = RandomBytes(100000, 1);
  const std::vector<std::uint8_t> b = RandomBytes(100000, 2);
  for (std::size_t count = 0; count <= 70; ++count)
    for (std::size_t offset : {0u, 1u, 7u})
      ASSERT_EQ(fast(a.data() + offset, b.data() + offset * 3, count),
                plain(a.data() + offset, b.data() + offset * 3, count)) << count << " from " << offset;
  EXPECT_EQ(fast(a.data(), b.data(), a.size()), plain(a.data(), b.data(), a.size()));
  const std::vector<std::uint8_t> white(1408 * 1152, 255);
  const std::vector<std::uint8_t> black(white.size(), 0);
  for (std::size_t count : {white.size(), std::size_t{32768 + 5}, std::size_t{32768 - 1}, std::size_t{32768 * 16}})
    EXPECT_EQ(fast(white.data(), black.data(), count), plain(white.data(), black.data(), count)) << count;
  EXPECT_EQ(plain(black.data(), white.data(), white.size()), static_cast<std::int64_t>(white.size()) * 65025);
}

QORV_INSTANTIATE_KERNEL_LEVELS(BlockKernelsEqual);

}  // namespace
}  // namespace qorv::codec
