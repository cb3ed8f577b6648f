// The SSIM kernels of every SIMD level against the plain ones, to the last bit: block sums over
// widths that end inside and outside a vector step, extreme samples, window rows over random
// and largest sums (the padding past a row holding values no block has), and whole planes of
// odd sizes through one set of buffers. The plain plane figure against windows summed
// straight from their 64 samples, and its squared error against the sum over every sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "codec/kernel_levels.h"
#include "codec/squared_error.h"
#include "decoder/driver/ssim.h"

using qorv::codec::CpuLevel;

namespace qorvdec {
namespace {

using qorv_test::RandomBytes;

// A row's sums with the padding the window kernels may read, filled with values no block has.
struct RowSums {
  std::vector<std::int32_t> a, b, squares, products;
  int blocks;
  explicit RowSums(int count)
      : a(count + SSIM_ROW_PADDING, -7),
        b(count + SSIM_ROW_PADDING, -7),
        squares(count + SSIM_ROW_PADDING, -7),
        products(count + SSIM_ROW_PADDING, -7),
        blocks(count) {}
  SsimBlockRow View() { return {a.data(), b.data(), squares.data(), products.data()}; }
  // The same block sums, and the padding untouched.
  bool operator==(const RowSums&) const = default;
};

// The window figure of the old form: every window summed from its samples.
double DirectSsim(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int height) {
  const int columns = width / 4;
  const int rows = height / 4;
  if (columns < 2 || rows < 2) return 1;
  double total = 0;
  for (int y = 0; y + 1 < rows; ++y) {
    for (int x = 0; x + 1 < columns; ++x) {
      std::int32_t sa = 0, sb = 0, squares = 0, products = 0;
      for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
          const int pa = a[static_cast<std::size_t>((y * 4 + v) * width + x * 4 + u)];
          const int pb = b[static_cast<std::size_t>((y * 4 + v) * width + x * 4 + u)];
          sa += pa;
          sb += pb;
          squares += pa * pa + pb * pb;
          products += pa * pb;
        }
      }
      total += WindowSsim(sa, sb, squares, products);
    }
  }
  return total / (static_cast<double>(columns - 1) * (rows - 1));
}

// Plane pairs: random, a plane against its negative, flat extremes, and a copy with noise.
std::vector<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> PlanePairs(std::size_t count,
                                                                                        std::uint32_t seed) {
  std::vector<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> pairs;
  const std::vector<std::uint8_t> random = RandomBytes(count, seed);
  std::vector<std::uint8_t> negative(random), noisy(random);
  for (std::uint8_t& v : negative) v = static_cast<std::uint8_t>(255 - v);
  std::mt19937 noise(seed + 1);
  for (std::uint8_t& v : noisy) v = static_cast<std::uint8_t>(std::clamp<int>(v + static_cast<int>(noise() % 9) - 4, 0, 255));
  pairs.push_back({random, RandomBytes(count, seed + 2)});
  pairs.push_back({random, negative});
  pairs.push_back({random, noisy});
  pairs.push_back({std::vector<std::uint8_t>(count, 255), std::vector<std::uint8_t>(count, 255)});
  pairs.push_back({std::vector<std::uint8_t>(count, 255), std::vector<std::uint8_t>(count, 0)});
  return pairs;
}

class SsimKernelsEqual : public qorv_test::KernelLevelTest {};

TEST_P(SsimKernelsEqual, BlockRows) {
  const SsimKernels& plain = SsimKernelsFor(CpuLevel::PLAIN);
  const SsimKernels& fast = SsimKernelsFor(Level());
  for (int blocks = 1; blocks <= 45; ++blocks) {
    // Lines longer than the blocks: the samples past them must not count.
    const int stride = blocks * 4 + 3;
    for (auto& [a, b] : PlanePairs(static_cast<std::size_t>(stride) * 4, 100 + blocks)) {
      RowSums expected(blocks), got(blocks);
      plain.block_row(a.data(), b.data(), stride, blocks, expected.View());
      fast.block_row(a.data(), b.data(), stride, blocks, got.View());
      ASSERT_TRUE(got == expected) << blocks << " blocks";
    }
  }
}

TEST_P(SsimKernelsEqual, WindowRows) {
  const SsimKernels& plain = SsimKernelsFor(CpuLevel::PLAIN);
  const SsimKernels& fast = SsimKernelsFor(Level());
  std::mt19937 random(7);
  for (int windows = 1; windows <= 44; ++windows) {
    for (int round = 0; round < 20; ++round) {
      RowSums upper(windows + 1), lower(windows + 1);
      for (RowSums* row : {&upper, &lower}) {
        for (int x = 0; x <= windows; ++x) {
          // Sums a 4x4 block can have; every fifth round the largest.
          const bool largest = round % 5 == 0;
          const std::int32_t a = largest ? 16 * 255 : static_cast<std::int32_t>(random() % (16 * 255 + 1));
          const std::int32_t b = largest ? 16 * 255 : static_cast<std::int32_t>(random() % (16 * 255 + 1));
          row->a[x] = a;
          row->b[x] = b;
          row->squares[x] = largest ? 2 * 16 * 255 * 255 : (a * a + b * b) / 16 + static_cast<std::int32_t>(random() % 5000);
          row->products[x] = largest ? 16 * 255 * 255 : a * b / 16;
        }
      }
      const double start = round * 0.25;
      const double expected = plain.window_row(upper.View(), lower.View(), windows, start);
      const double got = fast.window_row(upper.View(), lower.View(), windows, start);
      ASSERT_EQ(got, expected) << windows << " windows, round " << round;
    }
  }
}

// One set of buffers for every size, wider and narrower in turn; sizes below one window give 1.
TEST_P(SsimKernelsEqual, Planes) {
  const SsimKernels& plain = SsimKernelsFor(CpuLevel::PLAIN);
  const SsimKernels& fast = SsimKernelsFor(Level());
  SsimBuffers plain_buffers, fast_buffers;
  const int sizes[][2] = {{176, 144}, {37, 23}, {7, 100}, {100, 7}, {8, 8}, {352, 288}, {11, 9}, {131, 64}, {128, 96}};
  for (const auto& [width, height] : sizes) {
    for (auto& [a, b] : PlanePairs(static_cast<std::size_t>(width) * height, width * 1000 + height)) {
      const double expected = PlaneSsim(a.data(), b.data(), width, height, plain_buffers, nullptr, plain);
      ASSERT_EQ(PlaneSsim(a.data(), b.data(), width, height, fast_buffers, nullptr, fast), expected)
          << width << "x" << height;
    }
  }
}

QORV_INSTANTIATE_KERNEL_LEVELS(SsimKernelsEqual);

// The plain figure against windows summed from their samples, and the squared error read off
// the block sums against the sum over every sample (sizes whose blocks leave out columns, lines
// or both, and planes smaller than a window).
TEST(PlaneSsim, PlainEqualsWindowsSummedFromTheirSamples) {
  SsimBuffers buffers;
  const int sizes[][2] = {{64, 48}, {37, 23}, {8, 8}, {12, 8}, {7, 7}, {176, 144}, {3, 40}, {40, 2}};
  for (const auto& [width, height] : sizes) {
    for (auto& [a, b] : PlanePairs(static_cast<std::size_t>(width) * height, width + height)) {
      std::int64_t squared_error = -1;
      const double got = PlaneSsim(a.data(), b.data(), width, height, buffers, &squared_error,
                                   SsimKernelsFor(CpuLevel::PLAIN));
      ASSERT_EQ(got, DirectSsim(a, b, width, height)) << width << "x" << height;
      ASSERT_EQ(squared_error, qorv::codec::SquaredErrorPlain(a.data(), b.data(), a.size())) << width << "x" << height;
    }
  }
  const std::vector<std::uint8_t> same = RandomBytes(64 * 48, 3);
  std::int64_t squared_error = -1;
  EXPECT_EQ(PlaneSsim(same.data(), same.data(), 64, 48, buffers, &squared_error), 1.0);
  EXPECT_EQ(squared_error, 0);
}

}  // namespace
}  // namespace qorvdec
