// The per-position part of the candidate scan with SSE2, shared by its SSE2 and AVX2 bound loops.
#pragma once

#include <emmintrin.h>

#include "encoder/motion/candidate_scan.h"

namespace qorv::encoder::candidate_scan {

inline std::int32_t FourRows(const std::uint8_t* reference, int stride, const std::uint8_t* source) {
  auto row = [&](int r) {
    return _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(reference + r * stride)),
                        _mm_load_si128(reinterpret_cast<const __m128i*>(source + 16 * r)));
  };
  const __m128i sums = _mm_add_epi64(_mm_add_epi64(row(0), row(1)), _mm_add_epi64(row(2), row(3)));
  return _mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8)));
}

// Visits the positions of `lanes` (bit l: position i + l of line j, never the zero vector)
// four rows at a time: after each step only the positions whose partial sum plus the bound
// of the rows left (rest[q], none after the last step) stays below the best + 1 go on. The
// survivors of a step are collected as a bit set instead of leaving each position's loop
// early, which keeps the unpredictable exits out of the branches. The limit is the best at
// the start of the line; a best improved on the way only lets through more than needed,
// and the final comparison is against the best itself.
inline void VisitLanes(const ScanInput& in, ScanBest& best, int i, int j, unsigned lanes,
                       const std::uint16_t* const rest[3]) {
  const std::uint8_t* line = in.reference + j * in.pels + i;
  const std::int32_t limit = best.sad + 1;
  std::int32_t sums[16];
  for (int q = 0; q < 4; ++q) {
    const std::uint8_t* rows = line + 4 * q * in.pels;
    const std::uint8_t* source = in.block + 64 * q;
    unsigned next = 0;
    for (unsigned m = lanes; m != 0; m &= m - 1) {
      const int lane = __builtin_ctz(m);
      const std::int32_t sum = (q == 0 ? 0 : sums[lane]) + FourRows(rows + lane, in.pels, source);
      sums[lane] = sum;
      next |= static_cast<unsigned>(sum + (q < 3 ? rest[q][lane] : 0) < limit) << lane;
    }
    lanes = next;
    if (lanes == 0) return;
  }
  for (unsigned m = lanes; m != 0; m &= m - 1) {
    const int lane = __builtin_ctz(m);
    if (sums[lane] <= best.sad) Consider(in, best, i + lane - in.x, j - in.y, sums[lane]);
  }
}

}  // namespace qorv::encoder::candidate_scan
