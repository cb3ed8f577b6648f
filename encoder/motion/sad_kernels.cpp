// 16x16 sums of absolute differences: the table path and the SSE2 path.
#include "encoder/motion/sad_kernels.h"

#include <emmintrin.h>

#include "encoder/motion/motion_estimation.h"

namespace qorv {

std::int32_t SadPlain(const std::uint8_t* reference, int reference_stride,
                      const std::uint8_t* source, int source_stride, std::int32_t best) {
  const std::int32_t* absolute = ABSOLUTE_DIFFERENCE.data() + 255;
  std::int32_t sum = 0;
  for (int row = 0; row < 16; ++row) {
    const std::uint8_t* r = reference + row * reference_stride;
    const std::uint8_t* s = source + row * source_stride;
    for (int k = 0; k < 16; ++k) sum += absolute[r[k] - s[k]];
    if (row < 15 && sum > best) return SAD_GIVE_UP;
  }
  return sum;
}

namespace {

inline std::int32_t Total(__m128i sums) {
  return _mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8)));
}

inline __m128i RowSad(const std::uint8_t* reference, const std::uint8_t* source) {
  const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(reference));
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
  return _mm_sad_epu8(r, s);
}

}  // namespace

std::int32_t SadSse2(const std::uint8_t* reference, int reference_stride,
                     const std::uint8_t* source, int source_stride, std::int32_t best) {
  // Tested after every row like the plain path, so the two return the same value.
  __m128i sums = _mm_setzero_si128();
  for (int row = 0; row < 15; ++row) {
    sums = _mm_add_epi64(sums, RowSad(reference + row * reference_stride, source + row * source_stride));
    if (Total(sums) > best) return SAD_GIVE_UP;
  }
  sums = _mm_add_epi64(sums, RowSad(reference + 15 * reference_stride, source + 15 * source_stride));
  return Total(sums);
}

std::int32_t SadFullSse2(const std::uint8_t* reference, int reference_stride,
                         const std::uint8_t* source) {
  __m128i a = _mm_setzero_si128();
  __m128i b = _mm_setzero_si128();
  for (int row = 0; row < 16; row += 2) {
    a = _mm_add_epi64(a, RowSad(reference + row * reference_stride, source + row * 16));
    b = _mm_add_epi64(b, RowSad(reference + (row + 1) * reference_stride, source + (row + 1) * 16));
  }
  return Total(_mm_add_epi64(a, b));
}

std::int32_t DeviationSse2(const std::uint8_t* block, int stride, int value) {
  const __m128i v = _mm_set1_epi8(static_cast<char>(value));
  __m128i sums = _mm_setzero_si128();
  for (int row = 0; row < 16; ++row) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + row * stride));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(s, v));
  }
  return Total(sums);
}

std::int32_t BlockSumSse2(const std::uint8_t* block, int stride) {
  return DeviationSse2(block, stride, 0);
}

}  // namespace qorv
