// Blocks that put the block kernels to the test: values at the ends of the sample and error
// ranges and beyond, and blocks at the zero tests' thresholds of the forward transform.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace qorv_test {

using TransformBlock = std::array<std::int32_t, 64>;

// Flat blocks at the ends of the sample and error ranges and beyond them, stripes and
// checkerboards, and random blocks of sample, error and wide values.
inline std::vector<TransformBlock> EdgeBlocks() {
  std::vector<TransformBlock> blocks;
  auto add = [&](auto value) {
    TransformBlock b;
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
  for (int n = 0; n < 3000; ++n) {
    const int low = n % 3 == 0 ? 0 : n % 3 == 1 ? -256 : -(1 << 16);
    const int high = n % 3 == 0 ? 255 : n % 3 == 1 ? 255 : (1 << 16) - 1;
    std::uniform_int_distribution<int> value(low, high);
    add([&](int) { return value(random); });
  }
  return blocks;
}

// Basis patterns whose coefficient lands just below, at and above the level-1 threshold of
// quantizer qp, pairs of them, impulses next to the threshold, flat, extreme and
// checkerboard blocks.
inline std::vector<TransformBlock> ThresholdBlocks(int qp) {
  std::vector<TransformBlock> blocks;
  const double pi = 3.14159265358979323846;
  auto basis = [&](int f, int t) { return f == 0 ? std::sqrt(0.125) : 0.5 * std::cos((2 * t + 1) * f * pi / 16); };
  const int limit = 2 * qp + qp / 2;
  std::mt19937 random(static_cast<unsigned>(qp));
  for (int u = 0; u < 8; ++u) {
    for (int v = 0; v < 8; ++v) {
      for (double amplitude : {limit - 1.5, limit - 0.5, limit + 0.0, limit + 0.5, limit + 2.0}) {
        TransformBlock b;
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
      TransformBlock b{};
      b[at] = (amount & 1) ? -amount : amount;
      blocks.push_back(b);
    }
  }
  for (int value : {0, 1, -1, limit, -limit, 255, -255}) {
    TransformBlock b;
    b.fill(value);
    blocks.push_back(b);
  }
  TransformBlock checkerboard;
  for (int k = 0; k < 64; ++k) checkerboard[k] = ((k + k / 8) & 1) ? 255 : -255;
  blocks.push_back(checkerboard);
  return blocks;
}

}  // namespace qorv_test
