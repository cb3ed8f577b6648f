// The squared-error sum with AVX2, 32 samples a step; the same sum as the plain path.
#include <immintrin.h>

#include "codec/squared_error.h"

namespace qorv {

__attribute__((target("avx2"))) std::int64_t SquaredErrorAvx2(const std::uint8_t* a, const std::uint8_t* b,
                                                               std::size_t count) {
  const __m256i zero = _mm256_setzero_si256();
  std::int64_t sum = 0;
  std::size_t i = 0;
  while (i + 32 <= count) {
    // Each 32-bit lane gains at most 4 x 255^2 per 32 samples; 2048 steps stay below 2^31.
    __m256i lanes = zero;
    for (int step = 0; step < 2048 && i + 32 <= count; ++step, i += 32) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
      const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
      const __m256i low = _mm256_sub_epi16(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero));
      const __m256i high = _mm256_sub_epi16(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero));
      lanes = _mm256_add_epi32(lanes, _mm256_add_epi32(_mm256_madd_epi16(low, low), _mm256_madd_epi16(high, high)));
    }
    alignas(32) std::uint32_t parts[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(parts), lanes);
    for (const std::uint32_t part : parts) sum += part;
  }
  return sum + SquaredErrorSse2(a + i, b + i, count - i);
}

}  // namespace qorv
