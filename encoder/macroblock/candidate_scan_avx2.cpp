// The candidate scan with AVX2: bounds of sixteen positions of a line at once. Only called
// when the processor has AVX2; the per-position sums are those of the SSE2 scan.
#include <immintrin.h>

#include <algorithm>

#include "encoder/macroblock/candidate_scan.h"
#include "encoder/macroblock/candidate_scan_lane.h"

namespace qorv {

namespace {

// The load is unaligned because the scan starts at any column x_low, not at a multiple of sixteen.
__attribute__((target("avx2"))) inline __m256i Load16(const std::uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The signed subtraction cannot overflow for sums of 8x4 samples: each is at most 32 * 255 = 8160.
__attribute__((target("avx2"))) inline __m256i Distance(__m256i a, __m256i b) {
  return _mm256_abs_epi16(_mm256_sub_epi16(a, b));
}

}  // namespace

__attribute__((target("avx2"))) void ScanCandidatesAvx2(const ScanInput& in, ScanBest& best) {
  const SearchWindow& w = in.window;
  __m256i source[4][2];
  for (int q = 0; q < 4; ++q)
    for (int c = 0; c < 2; ++c) source[q][c] = _mm256_set1_epi16(static_cast<short>(in.strip_sums[q][c]));
  const __m256i zero = _mm256_setzero_si256();
  for (int j = w.y_low; j <= w.y_high; ++j) {
    const std::uint16_t* strip[4];
    // Strip q covers rows 4q to 4q + 3 of the candidate block, so its sums start 4q lines below
    // line j.
    for (int q = 0; q < 4; ++q) strip[q] = in.sums + static_cast<std::size_t>(j + 4 * q) * in.pels;
    // Each step loads sums up to column i + 23, even when x_high comes earlier, so those must be
    // readable.
    for (int i = w.x_low; i <= w.x_high; i += 16) {
      __m256i d[4];
      for (int q = 0; q < 4; ++q)
        d[q] = _mm256_add_epi16(Distance(Load16(strip[q] + i), source[q][0]),
                                Distance(Load16(strip[q] + i + 8), source[q][1]));
      // Adding from the bottom strip upward yields the bounds of the remaining rows on the way to
      // the full one. Eight distances of at most 8160 give 65280, which still fits an unsigned
      // 16-bit lane.
      const __m256i rest12 = d[3];
      const __m256i rest8 = _mm256_add_epi16(d[2], rest12);
      const __m256i rest4 = _mm256_add_epi16(d[1], rest8);
      const __m256i bound = _mm256_add_epi16(d[0], rest4);
      // The limit is set anew for each group because VisitLanes may have lowered the best. With a
      // best of 500 the limit is 501: a bound of 500 leaves 1 and stays, since a tie can win on
      // rank, while 501 leaves 0 and is dropped.
      const __m256i limit = _mm256_set1_epi16(static_cast<short>(best.sad + 1));
      const __m256i hopeless = _mm256_cmpeq_epi16(_mm256_subs_epu16(limit, bound), zero);
      // One byte per position, in position order.
      const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packs_epi16(hopeless, zero), 0x08);
      // Packing works within 128-bit halves, so the permute brings quadwords 0 and 2 together; the
      // mask drops the upper sixteen bits, which hold no positions.
      unsigned lanes = ~static_cast<unsigned>(_mm256_movemask_epi8(bytes)) & 0xFFFFu;
      // Positions beyond x_high are cleared: with x_high - i = 3 the mask is (2 << 3) - 1 = 15,
      // lanes 0 to 3.
      lanes &= (2u << std::min(15, w.x_high - i)) - 1;
      if (lanes == 0) continue;
      alignas(32) std::uint16_t rests[3][16];
      _mm256_store_si256(reinterpret_cast<__m256i*>(rests[0]), rest4);
      _mm256_store_si256(reinterpret_cast<__m256i*>(rests[1]), rest8);
      _mm256_store_si256(reinterpret_cast<__m256i*>(rests[2]), rest12);
      candidate_scan::VisitLanes(in, best, i, j, lanes, rests[0], rests[1], rests[2]);
    }
  }
}

}  // namespace qorv
