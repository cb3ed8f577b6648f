// The candidate scan with AVX2: bounds and sums of sixteen positions of a line at once. Only
// called when the processor has AVX2; it keeps the same smallest (error, rank) pair as the
// SSE2 scan.
#include <immintrin.h>

#include <algorithm>

#include "encoder/motion/candidate_scan.h"

namespace qorv::encoder {

namespace {

__attribute__((target("avx2"))) inline __m256i Load16(const std::uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline __m256i Distance(__m256i a, __m256i b) {
  return _mm256_abs_epi16(_mm256_sub_epi16(a, b));
}

// Two 16-byte lines of the reference, the second 8 bytes on.
__attribute__((target("avx2"))) inline __m256i LoadPair(const std::uint8_t* p) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), 1);
}

// Errors of four rows of the source at the sixteen positions from `reference` on, one per
// 16-bit lane in position order. Each mpsadbw gives eight positions' errors over four columns
// per 128-bit half: the low half serves positions 0..7, the high half 8..15. Reads 32 bytes
// per row.
__attribute__((target("avx2"))) inline __m256i FourRowsSixteen(const std::uint8_t* reference, int stride,
                                                               const std::uint8_t* source) {
  __m256i sums = _mm256_setzero_si256();
  for (int r = 0; r < 4; ++r) {
    const std::uint8_t* p = reference + r * stride;
    const __m256i near = LoadPair(p);     // columns 0..7 of every position
    const __m256i far = LoadPair(p + 8);  // columns 8..15
    const __m256i s = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(source + 16 * r)));
    // Immediates: source quarter c in both halves, reference 4 bytes on for odd c.
    const __m256i c01 = _mm256_add_epi16(_mm256_mpsadbw_epu8(near, s, 0x00), _mm256_mpsadbw_epu8(near, s, 0x2D));
    const __m256i c23 = _mm256_add_epi16(_mm256_mpsadbw_epu8(far, s, 0x12), _mm256_mpsadbw_epu8(far, s, 0x3F));
    sums = _mm256_add_epi16(sums, _mm256_add_epi16(c01, c23));
  }
  return sums;
}

// Two mask bits per position: set where the unsigned 16-bit lane is below `limit`.
__attribute__((target("avx2"))) inline unsigned Below(__m256i value, __m256i limit) {
  const __m256i not_below = _mm256_cmpeq_epi16(_mm256_subs_epu16(limit, value), _mm256_setzero_si256());
  return ~static_cast<unsigned>(_mm256_movemask_epi8(not_below));
}

}  // namespace

__attribute__((target("avx2"))) void ScanCandidatesAvx2(const ScanInput& in, ScanBest& best) {
  const SearchWindow& w = in.window;
  __m256i source[4][4];
  for (int q = 0; q < 4; ++q)
    for (int c = 0; c < 4; ++c) source[q][c] = _mm256_set1_epi16(static_cast<short>(in.block_sums[q][c]));
  for (int j = w.y_low; j <= w.y_high; ++j) {
    const std::uint16_t* strip[4];
    for (int q = 0; q < 4; ++q) strip[q] = in.sums + static_cast<std::size_t>(j + 4 * q) * in.pels;
    const std::uint8_t* line = in.reference + static_cast<std::size_t>(j) * in.pels;
    for (int i = w.x_low; i <= w.x_high; i += 16) {
      __m256i d[4];
      for (int q = 0; q < 4; ++q)
        d[q] = _mm256_add_epi16(_mm256_add_epi16(Distance(Load16(strip[q] + i), source[q][0]),
                                                 Distance(Load16(strip[q] + i + 4), source[q][1])),
                                _mm256_add_epi16(Distance(Load16(strip[q] + i + 8), source[q][2]),
                                                 Distance(Load16(strip[q] + i + 12), source[q][3])));
      const __m256i rest12 = d[3];
      const __m256i rest8 = _mm256_add_epi16(d[2], rest12);
      const __m256i rest4 = _mm256_add_epi16(d[1], rest8);
      const __m256i bound = _mm256_add_epi16(d[0], rest4);
      // A bound equal to the best may still tie it at an earlier rank, so the limit is best + 1.
      const __m256i limit = _mm256_set1_epi16(static_cast<short>(best.sad + 1));
      const int count = std::min(16, w.x_high - i + 1);
      unsigned alive = Below(bound, limit) & (count == 16 ? ~0u : (1u << 2 * count) - 1);
      if (j == in.y && in.x >= i && in.x < i + 16) alive &= ~(3u << 2 * (in.x - i));  // counted with its bias
      if (alive == 0) continue;
      // Four rows at a time for all sixteen positions; a partial error plus the bound of the
      // rows left must stay below the limit. Every error and sum is below 2^16.
      const std::uint8_t* at = line + i;
      __m256i sad = FourRowsSixteen(at, in.pels, in.block);
      alive &= Below(_mm256_add_epi16(sad, rest4), limit);
      if (alive == 0) continue;
      sad = _mm256_add_epi16(sad, FourRowsSixteen(at + 4 * in.pels, in.pels, in.block + 64));
      alive &= Below(_mm256_add_epi16(sad, rest8), limit);
      if (alive == 0) continue;
      sad = _mm256_add_epi16(sad, FourRowsSixteen(at + 8 * in.pels, in.pels, in.block + 128));
      alive &= Below(_mm256_add_epi16(sad, rest12), limit);
      if (alive == 0) continue;
      sad = _mm256_add_epi16(sad, FourRowsSixteen(at + 12 * in.pels, in.pels, in.block + 192));
      alive &= Below(sad, limit);
      if (alive == 0) continue;
      alignas(32) std::uint16_t sads[16];
      _mm256_store_si256(reinterpret_cast<__m256i*>(sads), sad);
      while (alive != 0) {
        const int lane = __builtin_ctz(alive) / 2;
        alive &= ~(3u << 2 * lane);
        if (sads[lane] <= best.sad) candidate_scan::Consider(in, best, i + lane - in.x, j - in.y, sads[lane]);
      }
    }
  }
}

}  // namespace qorv::encoder
