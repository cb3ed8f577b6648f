// The cases of a candidate scan test over one reference and source picture: every macroblock
// and blocks off the grid next to the right and bottom edges, windows from the full one to a
// single position, starting bests from 0 (nothing can win) to the largest error (every
// position is summed, ties decided by rank).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "encoder/motion/candidate_scan.h"

namespace qorv_test {

// `luma` and `sums` are the reference views of `reference` (w x h); check(in, from) runs once
// per case, inside a trace that names it.
template <typename Check>
void ForEachScanCase(const std::uint8_t* reference, const std::uint8_t* source, int w, int h, const std::uint8_t* luma,
                     const std::uint16_t* sums, const std::uint16_t* spiral_rank, Check check) {
  alignas(16) std::uint8_t block[256];
  qorv::encoder::ScanInput in;
  in.reference = luma;
  in.sums = sums;
  in.pels = w;
  in.block = block;
  in.spiral_rank = spiral_rank;
  std::vector<std::pair<int, int>> places;
  for (int y = 0; y + 16 <= h; y += 16)
    for (int x = 0; x + 16 <= w; x += 16) places.emplace_back(x, y);
  places.emplace_back(w - 17, h - 16);
  places.emplace_back(w - 16, h - 19);
  for (const auto& [x, y] : places) {
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < 16; ++k) block[16 * r + k] = source[(y + r) * w + x + k];
    qorv::encoder::BlockSums4x4Plain(block, in.block_sums);
    in.x = x;
    in.y = y;
    std::int32_t zero = 0;
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < 16; ++k) zero += std::abs(reference[(y + r) * w + x + k] - block[16 * r + k]);
    for (int s : {15, 7, 3, 1, 0}) {
      in.window.x_low = std::max(0, x - s);
      in.window.x_high = std::min(w - 16, x + s);
      in.window.y_low = std::max(0, y - s);
      in.window.y_high = std::min(h - 16, y + s);
      for (std::int32_t start : {0, 1, zero - qorv::encoder::ZERO_VECTOR_BIAS, zero, 2000, 16 * 16 * 255}) {
        SCOPED_TRACE(::testing::Message() << "at " << x << "," << y << " window " << s << " start " << start);
        check(in, qorv::encoder::ScanBest{start, 0, 0, 0});
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

inline void ExpectSameBest(const qorv::encoder::ScanBest& got, const qorv::encoder::ScanBest& expected) {
  ASSERT_EQ(got.sad, expected.sad);
  ASSERT_EQ(got.dx, expected.dx);
  ASSERT_EQ(got.dy, expected.dy);
  ASSERT_EQ(got.rank, expected.rank);
}

}  // namespace qorv_test
