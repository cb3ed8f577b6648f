// The candidate scan with SSE2: bounds of eight positions of a line at once.
#include <emmintrin.h>

#include <algorithm>

#include "encoder/motion/candidate_scan.h"
#include "encoder/motion/candidate_scan_lane_sse2.h"

namespace qorv::encoder {

namespace {

inline __m128i Load8(const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// |a - b| of sums below 2^15.
inline __m128i Distance(__m128i a, __m128i b) {
  const __m128i d = _mm_sub_epi16(a, b);
  return _mm_max_epi16(d, _mm_sub_epi16(_mm_setzero_si128(), d));
}

}  // namespace

void BlockSums4x4Sse2(const std::uint8_t* block, int block_sums[4][4]) {
  const __m128i zero = _mm_setzero_si128();
  // Keeps the even quarters of a line, so that the 8-byte sums are those of quarters 0 and 2.
  const __m128i even = _mm_set_epi32(0, -1, 0, -1);
  for (int q = 0; q < 4; ++q) {
    __m128i sums_even = zero;
    __m128i sums_odd = zero;
    for (int r = 4 * q; r < 4 * q + 4; ++r) {
      const __m128i line = _mm_load_si128(reinterpret_cast<const __m128i*>(block + 16 * r));
      sums_even = _mm_add_epi64(sums_even, _mm_sad_epu8(_mm_and_si128(line, even), zero));
      sums_odd = _mm_add_epi64(sums_odd, _mm_sad_epu8(_mm_andnot_si128(even, line), zero));
    }
    block_sums[q][0] = _mm_cvtsi128_si32(sums_even);
    block_sums[q][1] = _mm_cvtsi128_si32(sums_odd);
    block_sums[q][2] = _mm_cvtsi128_si32(_mm_srli_si128(sums_even, 8));
    block_sums[q][3] = _mm_cvtsi128_si32(_mm_srli_si128(sums_odd, 8));
  }
}

void ScanCandidatesSse2(const ScanInput& in, ScanBest& best) {
  const SearchWindow& w = in.window;
  __m128i source[4][4];
  for (int q = 0; q < 4; ++q)
    for (int c = 0; c < 4; ++c) source[q][c] = _mm_set1_epi16(static_cast<short>(in.block_sums[q][c]));
  const __m128i zero = _mm_setzero_si128();
  for (int j = w.y_low; j <= w.y_high; ++j) {
    const std::uint16_t* strip[4];
    for (int q = 0; q < 4; ++q) strip[q] = in.sums + static_cast<std::size_t>(j + 4 * q) * in.pels;
    for (int i = w.x_low; i <= w.x_high; i += 8) {
      __m128i d[4];
      for (int q = 0; q < 4; ++q)
        d[q] = _mm_add_epi16(_mm_add_epi16(Distance(Load8(strip[q] + i), source[q][0]),
                                           Distance(Load8(strip[q] + i + 4), source[q][1])),
                             _mm_add_epi16(Distance(Load8(strip[q] + i + 8), source[q][2]),
                                           Distance(Load8(strip[q] + i + 12), source[q][3])));
      // Each strip bound is below 2^14 and the total below 2^16: no lane overflows.
      const __m128i rest12 = d[3];
      const __m128i rest8 = _mm_add_epi16(d[2], rest12);
      const __m128i rest4 = _mm_add_epi16(d[1], rest8);
      const __m128i bound = _mm_add_epi16(d[0], rest4);
      // A bound equal to the best may still tie it at an earlier rank, so the limit is
      // best + 1; lanes where limit - bound saturates to 0 cannot win.
      const __m128i limit = _mm_set1_epi16(static_cast<short>(best.sad + 1));
      const __m128i hopeless = _mm_cmpeq_epi16(_mm_subs_epu16(limit, bound), zero);
      unsigned lanes = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(hopeless, zero))) & 0xFFu;
      lanes &= (2u << std::min(7, w.x_high - i)) - 1;
      if (j == in.y && in.x >= i && in.x < i + 8) lanes &= ~(1u << (in.x - i));  // counted with its bias
      if (lanes == 0) continue;
      alignas(16) std::uint16_t rests[3][8];
      _mm_store_si128(reinterpret_cast<__m128i*>(rests[0]), rest4);
      _mm_store_si128(reinterpret_cast<__m128i*>(rests[1]), rest8);
      _mm_store_si128(reinterpret_cast<__m128i*>(rests[2]), rest12);
      const std::uint16_t* const rest[3] = {rests[0], rests[1], rests[2]};
      candidate_scan::VisitLanes(in, best, i, j, lanes, rest);
    }
  }
}

}  // namespace qorv::encoder
