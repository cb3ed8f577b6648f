// The plain candidate scan and 4x4 block sums: one position at a time, bounded by the strips
// of 4x4 block sums and summed four rows at a time, as the SIMD scans do.
#include <cstdlib>

#include "encoder/motion/candidate_scan.h"

namespace qorv::encoder {

void BlockSums4x4Plain(const std::uint8_t* block, int block_sums[4][4]) {
  for (int q = 0; q < 4; ++q) {
    for (int c = 0; c < 4; ++c) {
      int sum = 0;
      for (int r = 4 * q; r < 4 * q + 4; ++r)
        for (int k = 4 * c; k < 4 * c + 4; ++k) sum += block[16 * r + k];
      block_sums[q][c] = sum;
    }
  }
}

void ScanCandidatesPlain(const ScanInput& in, ScanBest& best) {
  const SearchWindow& w = in.window;
  for (int j = w.y_low; j <= w.y_high; ++j) {
    for (int i = w.x_low; i <= w.x_high; ++i) {
      if (i == in.x && j == in.y) continue;  // counted with its bias
      // rest[q]: the bound of strips q .. 3; rest[4] = 0. A position whose bound equals the
      // best may still tie it at an earlier rank.
      std::int32_t rest[5] = {0, 0, 0, 0, 0};
      for (int q = 3; q >= 0; --q) {
        const std::uint16_t* strip = in.sums + static_cast<std::size_t>(j + 4 * q) * in.pels + i;
        std::int32_t bound = 0;
        for (int c = 0; c < 4; ++c) bound += std::abs(strip[4 * c] - in.block_sums[q][c]);
        rest[q] = rest[q + 1] + bound;
      }
      // Abandoned once the rows summed plus the bound of the rows left exceed the best.
      std::int32_t sad = 0;
      int q = 0;
      for (; q < 4 && sad + rest[q] <= best.sad; ++q) {
        for (int r = 4 * q; r < 4 * q + 4; ++r) {
          const std::uint8_t* line = in.reference + static_cast<std::size_t>(j + r) * in.pels + i;
          for (int k = 0; k < 16; ++k) sad += std::abs(line[k] - in.block[16 * r + k]);
        }
      }
      if (q == 4 && sad <= best.sad) candidate_scan::Consider(in, best, i - in.x, j - in.y, sad);
    }
  }
}

}  // namespace qorv::encoder
