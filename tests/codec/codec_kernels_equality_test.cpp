// The shared kernel tables (inverse DCT, prediction, store) of every SIMD level against the
// plain table: random and extreme values, odd line lengths, blocks at the picture's last
// sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "codec/inverse_transform.h"
#include "codec/kernels.h"
#include "codec/prediction.h"
#include "encoder/transform/transform.h"
#include "kernel_levels.h"

namespace qorv::codec {
namespace {

using qorv_test::RandomBytes;
using Block = std::array<std::int32_t, 64>;

class CodecKernelsEqual : public qorv_test::KernelLevelTest {};

TEST_P(CodecKernelsEqual, InverseDct) {
  std::vector<Block> inputs;
  inputs.push_back(Block{});
  // One coefficient alone at every scan position over a range of values, and at the ends of
  // the int range.
  for (int i = 0; i < 64; ++i) {
    for (int v = -2100; v <= 2100; v += 37) {
      Block b{};
      b[i] = v;
      inputs.push_back(b);
    }
    for (int v : {INT32_MIN, INT32_MAX, -2048, 2047}) {
      Block b{};
      b[i] = v;
      inputs.push_back(b);
    }
  }
  Block largest;
  largest.fill(2047);
  inputs.push_back(largest);
  largest.fill(-2048);
  inputs.push_back(largest);
  // Sparse and dense random blocks, some with huge values.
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
  const auto plain = InverseTransformKernelsFor(CpuLevel::PLAIN).inverse_dct;
  const auto fast = InverseTransformKernelsFor(Level()).inverse_dct;
  for (const Block& c : inputs) {
    Block expected, got;
    plain(c.data(), INVERSE_DCT_TABLE, expected.data());
    fast(c.data(), INVERSE_DCT_TABLE, got.data());
    ASSERT_EQ(got, expected) << "input starting " << c[0] << "," << c[1];
  }
}

// Levels as a stream carries them (|level| up to 127, INTRADC up to 255) and beyond, sparse and
// dense, at every quantizer including 0 and for every macroblock type: the intra types' DC
// takes its own scale.
TEST_P(CodecKernelsEqual, DecodeBlock) {
  const auto plain = InverseTransformKernelsFor(CpuLevel::PLAIN).decode_block;
  const auto fast = InverseTransformKernelsFor(Level()).decode_block;
  std::mt19937 random(17);
  std::uniform_int_distribution<int> position(0, 63);
  std::uniform_int_distribution<int> value(-127, 127);
  std::uniform_int_distribution<int> wide(-2048, 2047);
  for (int n = 0; n < 6000; ++n) {
    Block levels{};
    const int count = n % 5 == 0 ? 64 : n % 7;  // a zero block among them
    for (int m = 0; m < count; ++m) levels[position(random)] = n % 3 == 0 ? wide(random) : value(random);
    if (n % 4 == 0) levels[0] = 1 + n % 255;
    const int qp = n % 32;
    const int type = n % 5;
    Block expected, got;
    plain(levels.data(), qp, type, expected.data());
    fast(levels.data(), qp, type, got.data());
    ASSERT_EQ(got, expected) << "case " << n << " qp " << qp << " type " << type;
  }
}

// Every block position with both half offsets, the last ones ending on the plane's last
// sample, over noise and flat 0 and 255 planes; the plane is exactly its size.
TEST_P(CodecKernelsEqual, PredictLuma) {
  const auto plain = PredictionKernelsFor(CpuLevel::PLAIN).predict_luma;
  const auto fast = PredictionKernelsFor(Level()).predict_luma;
  const int w = 48;
  const int h = 32;
  std::vector<std::vector<std::uint8_t>> pictures = {RandomBytes(w * h, 3), std::vector<std::uint8_t>(w * h, 0),
                                                     std::vector<std::uint8_t>(w * h, 255)};
  for (const auto& picture : pictures) {
    const std::vector<std::uint8_t> interpolated = InterpolateImage(picture.data(), w, h);
    const int stride = 2 * w;
    for (int y = 0; y <= h - 16; ++y) {
      for (int x = 0; x <= w - 16; ++x) {
        for (int phase = 0; phase < 4; ++phase) {
          const int line = 2 * y + (phase >> 1);
          const int sample = 2 * x + (phase & 1);
          if (line + 31 > 2 * h || sample + 31 > stride) continue;
          std::int32_t expected[256], got[256];
          plain(interpolated.data() + line * stride + sample, stride, expected);
          fast(interpolated.data() + line * stride + sample, stride, got);
          ASSERT_TRUE(std::equal(expected, expected + 256, got)) << x << "," << y << " phase " << phase;
        }
      }
    }
  }
}

// Both block sizes at every position of a plane of odd line length where the block and the
// neighbours its half offsets read fit, the last ones ending on the plane's last sample, all
// four phases with both rounding types, over noise and flat 0 and 255 planes.
TEST_P(CodecKernelsEqual, PredictBlocks) {
  const PredictionKernels& plain = PredictionKernelsFor(CpuLevel::PLAIN);
  const PredictionKernels& fast = PredictionKernelsFor(Level());
  const int w = 37;
  const int h = 27;
  const std::vector<std::vector<std::uint8_t>> planes = {RandomBytes(w * h, 4), std::vector<std::uint8_t>(w * h, 0),
                                                         std::vector<std::uint8_t>(w * h, 255)};
  for (const int size : {16, 8}) {
    for (const auto& plane : planes) {
      for (int phase = 0; phase < 8; ++phase) {
        const int half_x = phase & 1;
        const int half_y = (phase >> 1) & 1;
        const int rounding = phase >> 2;
        for (int y = 0; y + size + half_y <= h; ++y) {
          for (int x = 0; x + size + half_x <= w; ++x) {
            const std::uint8_t* first = plane.data() + y * w + x;
            std::int32_t expected[256], got[256];
            if (size == 16) {
              plain.predict_luma_block(first, w, half_x, half_y, rounding, expected);
              fast.predict_luma_block(first, w, half_x, half_y, rounding, got);
            } else {
              plain.predict_chroma_block(first, w, half_x, half_y, rounding, expected);
              fast.predict_chroma_block(first, w, half_x, half_y, rounding, got);
            }
            ASSERT_TRUE(std::equal(expected, expected + size * size, got))
                << size << " at " << x << "," << y << " phase " << phase;
          }
        }
      }
    }
  }
}

// Source planes of odd line lengths; predictions from 0 and 255 out to values no real
// prediction has.
TEST_P(CodecKernelsEqual, SubtractPrediction) {
  const auto plain = PredictionKernelsFor(CpuLevel::PLAIN).subtract_prediction;
  const auto fast = PredictionKernelsFor(Level()).subtract_prediction;
  std::mt19937 random(5);
  for (const auto& [pels, lines] : {std::pair{16, 16}, std::pair{37, 21}, std::pair{176, 144}}) {
    const int chroma_pels = pels / 2 + 1;
    const std::vector<std::uint8_t> lum = RandomBytes(static_cast<std::size_t>(pels) * lines, pels);
    const std::vector<std::uint8_t> cr = RandomBytes(static_cast<std::size_t>(chroma_pels) * (lines / 2), pels + 1);
    const std::vector<std::uint8_t> cb = RandomBytes(cr.size(), pels + 2);
    for (int n = 0; n < 50; ++n) {
      MacroblockSamples prediction;
      const int range = n % 3 == 0 ? 255 : 100000;
      std::uniform_int_distribution<int> value(n % 3 == 0 ? 0 : -range, range);
      for (auto& v : prediction) v = value(random);
      if (n == 1) prediction.fill(0);
      if (n == 2) prediction.fill(255);
      // The last block position of the planes, then positions at random.
      const int x = n == 0 ? pels - 16 : std::uniform_int_distribution<int>(0, pels - 16)(random);
      const int y = n == 0 ? lines - 16 : std::uniform_int_distribution<int>(0, lines - 16)(random);
      const std::size_t at = static_cast<std::size_t>(y) * pels + x;
      const std::size_t chroma_at = static_cast<std::size_t>(y / 2) * chroma_pels + x / 2;
      MacroblockSamples expected, got;
      plain(lum.data() + at, pels, cr.data() + chroma_at, cb.data() + chroma_at, chroma_pels, prediction, expected);
      fast(lum.data() + at, pels, cr.data() + chroma_at, cb.data() + chroma_at, chroma_pels, prediction, got);
      ASSERT_EQ(got, expected) << pels << "x" << lines << " at " << x << "," << y;
    }
  }
}

TEST_P(CodecKernelsEqual, ClipMacroblock) {
  const auto plain = StoreKernelsFor(CpuLevel::PLAIN).clip;
  const auto fast = StoreKernelsFor(Level()).clip;
  std::mt19937 random(5);
  std::uniform_int_distribution<int> value(-600, 900);
  for (int n = 0; n < 400; ++n) {
    MacroblockSamples samples;
    for (auto& v : samples) v = value(random);
    samples[n % 384] = n % 2 ? INT32_MAX : INT32_MIN;
    samples[(n * 7) % 384] = n % 3 ? 65536 + 17 : -65536 - 17;  // beyond the 16-bit saturation
    MacroblockSamples expected = samples, got = samples;
    plain(expected);
    fast(got);
    ASSERT_EQ(got, expected) << n;
  }
}

// The store and the clipped store: unclipped values keep their low 8 bits or are clamped; odd
// line lengths, the picture's last macroblock, and nothing written outside the macroblock.
TEST_P(CodecKernelsEqual, StoreMacroblock) {
  using Store = decltype(StoreKernels::store);
  for (const auto entry : {&StoreKernels::store, &StoreKernels::store_clipped}) {
    const Store plain = StoreKernelsFor(CpuLevel::PLAIN).*entry;
    const Store fast = StoreKernelsFor(Level()).*entry;
    std::mt19937 random(9);
    std::uniform_int_distribution<int> value(-70000, 70000);
    for (const auto& [pels, lines] : {std::pair{16, 16}, std::pair{35, 19}, std::pair{176, 144}}) {
      const int chroma_pels = (pels + 1) / 2;
      const int chroma_lines = lines / 2;
      for (int n = 0; n < 30; ++n) {
        MacroblockSamples samples;
        for (auto& v : samples) v = n % 2 ? value(random) : value(random) & 255;
        const int x = n == 0 ? pels - 16 : std::uniform_int_distribution<int>(0, pels - 16)(random);
        const int y = n == 0 ? lines - 16 : std::uniform_int_distribution<int>(0, lines - 16)(random);
        const int cx = x / 2;
        const int cy = y / 2;
        auto store = [&](auto kernel) {
          Image image;
          image.lum = RandomBytes(static_cast<std::size_t>(pels) * lines, n);
          image.cr = RandomBytes(static_cast<std::size_t>(chroma_pels) * chroma_lines, n + 1);
          image.cb = RandomBytes(image.cr.size(), n + 2);
          kernel(samples, image.lum.data() + y * pels + x, pels, image.cr.data() + cy * chroma_pels + cx,
                 image.cb.data() + cy * chroma_pels + cx, chroma_pels);
          return image;
        };
        const Image expected = store(plain);
        const Image got = store(fast);
        ASSERT_EQ(got.lum, expected.lum) << pels << "x" << lines << " at " << x << "," << y;
        ASSERT_EQ(got.cr, expected.cr);
        ASSERT_EQ(got.cb, expected.cb);
      }
    }
  }
}

QORV_INSTANTIATE_KERNEL_LEVELS(CodecKernelsEqual);

}  // namespace
}  // namespace qorv::codec
