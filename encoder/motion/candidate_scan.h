// The candidate scan of the fast integer search: every position of the window whose lower
// bound is below the best error so far gets a sum of absolute differences, four rows at a
// time, abandoned once its partial sum plus the bound of the rows left reaches the best.
// The bounds come from the 4x4 block sums of the reference views: the source block is sixteen
// 4x4 blocks, and a sum of absolute differences over a block is never below the difference
// of the block sums.
#pragma once

#include <cstdint>

#include "encoder/common/motion_search_state.h"

namespace qorv::encoder {

struct ScanInput {
  const std::uint8_t* reference = nullptr;  // ReferenceViews::luma, line length `pels`
  const std::uint16_t* sums = nullptr;      // ReferenceViews::sum4x4
  int pels = 0;
  const std::uint8_t* block = nullptr;  // 16x16 source block, line length 16, 16-byte aligned
  // Source sums of the 4x4 blocks: strip q (rows 4q .. 4q + 3), quarter c (columns 4c .. 4c + 3).
  int block_sums[4][4] = {};
  int x = 0;  // block position; the zero vector is not a candidate of the scan
  int y = 0;
  SearchWindow window;
  // Visiting order of the spiral (MotionSearchState::spiral_rank): ties go to the lower rank.
  const std::uint16_t* spiral_rank = nullptr;
};

// The smallest (error, spiral rank) pair seen so far and its vector.
struct ScanBest {
  std::int32_t sad = 0;
  int dx = 0;
  int dy = 0;
  int rank = 0;
};

namespace candidate_scan {

// Keeps the smallest (error, rank) pair; called only with errors not above the best.
inline void Consider(const ScanInput& in, ScanBest& best, int dx, int dy, std::int32_t sad) {
  const int rank = in.spiral_rank[(dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + dx + MAX_SEARCH_WINDOW];
  if (sad < best.sad || rank < best.rank) {
    best.sad = sad;
    best.dx = dx;
    best.dy = dy;
    best.rank = rank;
  }
}

}  // namespace candidate_scan

void BlockSums4x4Plain(const std::uint8_t* block, int block_sums[4][4]);
void BlockSums4x4Sse2(const std::uint8_t* block, int block_sums[4][4]);  // block 16-byte aligned

// All give the same best. The plain one bounds and sums one position at a time, the SSE2 one
// bounds eight positions at once and sums the survivors one by one, the AVX2 one bounds and
// sums sixteen positions at once.
void ScanCandidatesPlain(const ScanInput& in, ScanBest& best);
void ScanCandidatesSse2(const ScanInput& in, ScanBest& best);
void ScanCandidatesAvx2(const ScanInput& in, ScanBest& best);

}  // namespace qorv::encoder
