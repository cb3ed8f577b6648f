// 16x16 sums of absolute differences and block sums with SSE2's psadbw.
#include <emmintrin.h>

#include "encoder/motion/sad_kernels.h"

namespace qorv::encoder {

namespace {

// Computes the block sums a row at a time: psadbw leaves one partial sum for each 8-byte half of a
// row, the 64-bit lanes accumulate them, and Total folds both lanes into one number.
inline std::int32_t Total(__m128i sums) {
  return _mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8)));
}

inline __m128i RowSad(const std::uint8_t* reference, const std::uint8_t* source) {
  const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(reference));
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
  return _mm_sad_epu8(r, s);
}

}  // namespace

// Even and odd rows gather in separate accumulators, joined only at the end.
std::int32_t SadFullSse2(const std::uint8_t* reference, int reference_stride, const std::uint8_t* source) {
  __m128i a = _mm_setzero_si128();
  __m128i b = _mm_setzero_si128();
  for (int row = 0; row < 16; row += 2) {
    a = _mm_add_epi64(a, RowSad(reference + row * reference_stride, source + row * 16));
    b = _mm_add_epi64(b, RowSad(reference + (row + 1) * reference_stride, source + (row + 1) * 16));
  }
  return Total(_mm_add_epi64(a, b));
}

std::int32_t DeviationSse2(const std::uint8_t* block, int stride, int value) {
  // The cast keeps the bit pattern: 200 turns into -56 as a signed char, and psadbw reads the byte
  // as 200 again.
  const __m128i v = _mm_set1_epi8(static_cast<char>(value));
  __m128i sums = _mm_setzero_si128();
  for (int row = 0; row < 16; ++row) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + row * stride));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(s, v));
  }
  return Total(sums);
}

// Against 0 the absolute difference of an unsigned sample is the sample itself.
std::int32_t BlockSumSse2(const std::uint8_t* block, int stride) { return DeviationSse2(block, stride, 0); }

}  // namespace qorv::encoder
