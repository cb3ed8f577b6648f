// The squared-error sum with SSE2, sixteen samples a step; the same sum as the plain path.
#include <emmintrin.h>

#include "codec/squared_error.h"

namespace qorv::codec {

std::int64_t SquaredErrorSse2(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  const __m128i zero = _mm_setzero_si128();
  std::int64_t sum = 0;
  std::size_t i = 0;
  while (i + 16 <= count) {
    // Each 32-bit lane gains at most 4 x 255^2 per 16 samples; 2048 steps stay below 2^31.
    __m128i lanes = zero;
    for (int step = 0; step < 2048 && i + 16 <= count; ++step, i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      const __m128i low = _mm_sub_epi16(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
      const __m128i high = _mm_sub_epi16(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
      lanes = _mm_add_epi32(lanes, _mm_add_epi32(_mm_madd_epi16(low, low), _mm_madd_epi16(high, high)));
    }
    alignas(16) std::uint32_t parts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(parts), lanes);
    sum += static_cast<std::int64_t>(parts[0]) + parts[1] + parts[2] + parts[3];
  }
  return sum + SquaredErrorPlain(a + i, b + i, count - i);
}

}  // namespace qorv::codec
