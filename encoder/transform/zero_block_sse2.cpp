// The zero-block test of zero_block.cpp with SSE2: the absolute sum four values a step, the
// energy from 16-bit products (the values are small once the sum passed); the same answers.
#include <emmintrin.h>

#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

namespace {

inline int Total(__m128i four) {
  four = _mm_add_epi32(four, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 3, 2)));
  four = _mm_add_epi32(four, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(four);
}

}  // namespace

bool InterBlockQuantizesToZeroSse2(const std::int32_t block[64], int qp) {
  if (qp <= 0) return false;
  const int limit = 2 * qp + qp / 2;
  __m128i v[16];
  __m128i sums = _mm_setzero_si128();
  for (int k = 0; k < 16; ++k) {
    v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 4 * k));
    const __m128i sign = _mm_srai_epi32(v[k], 31);
    sums = _mm_add_epi32(sums, _mm_sub_epi32(_mm_xor_si128(v[k], sign), sign));
  }
  const int sum = Total(sums);
  if (sum < 4 * limit) return true;
  if (sum >= 8 * limit) return false;
  __m128i energy = _mm_setzero_si128();
  for (int k = 0; k < 16; k += 2) {
    const __m128i pairs = _mm_packs_epi32(v[k], v[k + 1]);
    energy = _mm_add_epi32(energy, _mm_madd_epi16(pairs, pairs));
  }
  return 101 * Total(energy) < 100 * limit * limit;
}

}  // namespace qorv::encoder
