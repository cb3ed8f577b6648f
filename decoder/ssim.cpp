/*
 * Compares two planes by summing 4x4 blocks once and then joining each 2x2 group of neighbouring
 * blocks into an 8x8 window. Windows overlap by half, so an inner block serves four of them
 * without its samples being read again. The result is the plain mean of the window scores.
 */
#include "decoder/ssim.h"

#include <vector>

namespace qorvdec {

namespace {

// Sums of one 4x4 block: samples of each plane, their squares (both planes) and products.
struct BlockSums {
  long long a = 0;
  long long b = 0;
  long long squares = 0;
  long long products = 0;
};

BlockSums SumBlock(const std::uint8_t* a, const std::uint8_t* b, int stride) {
  BlockSums s;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int pa = a[y * stride + x];
      const int pb = b[y * stride + x];
      s.a += pa;
      s.b += pb;
      s.squares += pa * pa + pb * pb;
      s.products += pa * pb;
    }
  }
  return s;
}

// One 8x8 window from its four blocks' sums; the constants are scaled to sums of 64 samples.
double WindowSsim(const BlockSums& s) {
  // Both constants are positive, so a black window gives C1 * C2 / (C1 * C2) = 1 instead of 0 / 0.
  constexpr double N = 64;
  constexpr double C1 = 0.01 * 0.01 * 255 * 255 * N;
  constexpr double C2 = 0.03 * 0.03 * 255 * 255 * N * (N - 1);
  const double a = static_cast<double>(s.a);
  const double b = static_cast<double>(s.b);
  // Both variances together, scaled by N * N, which avoids dividing by the sample count;
  // covariance has the same scale.
  const double variances = static_cast<double>(s.squares) * N - a * a - b * b;
  const double covariance = static_cast<double>(s.products) * N - a * b;
  return (2 * a * b + C1) * (2 * covariance + C2) / ((a * a + b * b + C1) * (variances + C2));
}

}  // namespace

double PlaneSsim(const std::uint8_t* a, const std::uint8_t* b, int width, int height) {
  // Rounds down, so up to three samples at the right and bottom edges are left out.
  const int columns = width / 4;
  const int rows = height / 4;
  if (columns < 2 || rows < 2) return 1;
  std::vector<BlockSums> blocks(static_cast<std::size_t>(columns) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * 4 * width + static_cast<std::size_t>(x) * 4;
      blocks[static_cast<std::size_t>(y) * columns + x] = SumBlock(a + at, b + at, width);
    }
  }
  double total = 0;
  for (int y = 0; y + 1 < rows; ++y) {
    for (int x = 0; x + 1 < columns; ++x) {
      BlockSums window;
      for (const int k : {y * columns + x, y * columns + x + 1, (y + 1) * columns + x, (y + 1) * columns + x + 1}) {
        const BlockSums& s = blocks[static_cast<std::size_t>(k)];
        window.a += s.a;
        window.b += s.b;
        window.squares += s.squares;
        window.products += s.products;
      }
      total += WindowSsim(window);
    }
  }
  // A 176x144 plane has 44x36 blocks and so 43 * 35 = 1505 windows.
  return total / (static_cast<double>(columns - 1) * (rows - 1));
}

}  // namespace qorvdec
