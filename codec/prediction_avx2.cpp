// AVX2 paths of the predictions straight from a reference plane: sixteen samples of a line in
// 16-bit lanes at once (a luminance line, or two chrominance lines), widened to ints in two
// stores. The same values as the plain paths in prediction.cpp.
#include <immintrin.h>

#include "codec/kernels.h"

namespace qorv::codec {

namespace {

// Sixteen bytes as 16-bit lanes: eight from `low` and eight from `high`, which follows it
// straight on in a luminance line.
template <bool CONTIGUOUS>
__attribute__((target("avx2"))) inline __m256i Load16(const std::uint8_t* low, const std::uint8_t* high) {
  if constexpr (CONTIGUOUS) return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low)));
  const __m128i bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(low)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(high)));
  return _mm256_cvtepu8_epi16(bytes);
}

// Sixteen predicted samples: eight from `low` and eight from `high` (each with its right and
// lower neighbours as the half offsets ask), stored as sixteen ints.
template <bool CONTIGUOUS>
__attribute__((target("avx2"))) inline void PredictSixteen(const std::uint8_t* low, const std::uint8_t* high,
                                                           int stride, int half_x, int half_y, __m256i bias,
                                                           __m128i shift, std::int32_t* out) {
  __m256i sum = Load16<CONTIGUOUS>(low, high);
  if (half_x) sum = _mm256_add_epi16(sum, Load16<CONTIGUOUS>(low + 1, high + 1));
  if (half_y) {
    sum = _mm256_add_epi16(sum, Load16<CONTIGUOUS>(low + stride, high + stride));
    if (half_x) sum = _mm256_add_epi16(sum, Load16<CONTIGUOUS>(low + stride + 1, high + stride + 1));
  }
  sum = _mm256_srl_epi16(_mm256_add_epi16(sum, bias), shift);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_cvtepu16_epi32(_mm256_castsi256_si128(sum)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), _mm256_cvtepu16_epi32(_mm256_extracti128_si256(sum, 1)));
}

// Half the divisor, less the rounding type (1 - r for two samples, 2 - r for four; none for one).
inline int Bias(int half_x, int half_y, int rounding) {
  const int shift = half_x + half_y;
  return shift == 0 ? 0 : (1 << (shift - 1)) - rounding;
}

}  // namespace

__attribute__((target("avx2"))) void PredictLumaBlockAvx2(const std::uint8_t* first, int stride, int half_x,
                                                          int half_y, int rounding, std::int32_t prediction[256]) {
  const __m256i bias = _mm256_set1_epi16(static_cast<short>(Bias(half_x, half_y, rounding)));
  const __m128i shift = _mm_cvtsi32_si128(half_x + half_y);
  for (int r = 0; r < 16; ++r) {
    const std::uint8_t* p = first + static_cast<std::ptrdiff_t>(r) * stride;
    PredictSixteen<true>(p, p + 8, stride, half_x, half_y, bias, shift, prediction + 16 * r);
  }
}

__attribute__((target("avx2"))) void PredictChromaBlockAvx2(const std::uint8_t* first, int stride, int half_x,
                                                            int half_y, int rounding, std::int32_t prediction[64]) {
  const __m256i bias = _mm256_set1_epi16(static_cast<short>(Bias(half_x, half_y, rounding)));
  const __m128i shift = _mm_cvtsi32_si128(half_x + half_y);
  for (int r = 0; r < 8; r += 2) {
    const std::uint8_t* p = first + static_cast<std::ptrdiff_t>(r) * stride;
    PredictSixteen<false>(p, p + stride, stride, half_x, half_y, bias, shift, prediction + 8 * r);
  }
}

}  // namespace qorv::codec
