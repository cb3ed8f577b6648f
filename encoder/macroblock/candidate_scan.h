// The candidate scan of the fast integer search: every position of the window whose lower
// bound is below the best error so far gets a sum of absolute differences, four rows at a
// time, abandoned once its partial sum plus the bound of the rows left reaches the best.
// The bounds come from the 8x4 block sums of the reference views: the source block is eight
// 8x4 blocks, and a sum of absolute differences over a block is never below the difference
// of the block sums.
#pragma once

#include <cstdint>

#include "encoder/macroblock/motion_estimation.h"

namespace qorv {

struct ScanInput {
  const std::uint8_t* reference = nullptr;  // luminance plane, line length `pels`
  const std::uint16_t* sums = nullptr;      // ReferenceViews::sum8x4
  int pels = 0;
  const std::uint8_t* block = nullptr;  // 16x16 source block, line length 16
  // Source sums of the 8x4 blocks: strip q (rows 4q .. 4q + 3), half c (columns 8c .. 8c + 7).
  int strip_sums[4][2] = {};
  int x = 0;  // block position; the zero vector is not a candidate of the scan
  int y = 0;
  SearchWindow window;
};

// The smallest (error, spiral rank) pair seen so far and its vector.
struct ScanBest {
  std::int32_t sad = 0;
  int dx = 0;
  int dy = 0;
  int rank = 0;
};

void StripSumsOfBlock(const std::uint8_t* block, int strip_sums[4][2]);
void StripSumsOfBlockSse2(const std::uint8_t* block, int strip_sums[4][2]);  // block 16-byte aligned

// Both give the same best; the AVX2 one bounds sixteen positions at once.
void ScanCandidatesSse2(const ScanInput& in, ScanBest& best);
void ScanCandidatesAvx2(const ScanInput& in, ScanBest& best);

}  // namespace qorv
