// The per-position part of the candidate scan, shared by its SSE2 and AVX2 bound loops.
#pragma once

#include <emmintrin.h>

#include "encoder/macroblock/candidate_scan.h"

namespace qorv::candidate_scan {

inline std::int32_t Total(__m128i sums) {
  return _mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8)));
}

inline __m128i FourRows(const std::uint8_t* reference, int stride, const std::uint8_t* source) {
  auto row = [&](int r) {
    return _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(reference + r * stride)),
                        _mm_load_si128(reinterpret_cast<const __m128i*>(source + 16 * r)));
  };
  return _mm_add_epi64(_mm_add_epi64(row(0), row(1)), _mm_add_epi64(row(2), row(3)));
}

// The error of the position at `reference` when it is below `limit` (the best + 1), else -1.
// rest[q] bounds the rows from 4q + 4 on from below.
inline std::int32_t BoundedSad(const std::uint8_t* reference, int stride, const std::uint8_t* source,
                               std::int32_t limit, const int rest[3]) {
  __m128i sums = FourRows(reference, stride, source);
  for (int q = 0; q < 3; ++q) {
    if (Total(sums) + rest[q] >= limit) return -1;
    sums = _mm_add_epi64(sums, FourRows(reference + 4 * (q + 1) * stride, stride, source + 64 * (q + 1)));
  }
  const std::int32_t sad = Total(sums);
  return sad < limit ? sad : -1;
}

// Keeps the smallest (error, rank) pair; called only with errors not above the best.
inline void Consider(ScanBest& best, int dx, int dy, std::int32_t sad) {
  const int rank = motion_search.spiral_rank[(dy + MAX_SEARCH_WINDOW) * SPIRAL_SIDE + dx + MAX_SEARCH_WINDOW];
  if (sad < best.sad || rank < best.rank) {
    best.sad = sad;
    best.dx = dx;
    best.dy = dy;
    best.rank = rank;
  }
}

// Visits the positions of `lanes` (bit l: position i + l of line j) with their rest bounds.
inline void VisitLanes(const ScanInput& in, ScanBest& best, int i, int j, unsigned lanes,
                       const std::uint16_t* rest4, const std::uint16_t* rest8,
                       const std::uint16_t* rest12) {
  const std::uint8_t* line = in.reference + j * in.pels;
  while (lanes != 0) {
    const int lane = __builtin_ctz(lanes);
    lanes &= lanes - 1;
    const int at = i + lane;
    if (at == in.x && j == in.y) continue;  // the zero vector is counted with its bias
    const int rest[3] = {rest4[lane], rest8[lane], rest12[lane]};
    const std::int32_t sad = BoundedSad(line + at, in.pels, in.block, best.sad + 1, rest);
    if (sad >= 0) Consider(best, at - in.x, j - in.y, sad);
  }
}

}  // namespace qorv::candidate_scan
