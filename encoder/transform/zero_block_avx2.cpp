// The zero-block test of zero_block.cpp with AVX2: the absolute sum eight values a step, the
// energy from 16-bit products (the values are small once the sum passed); the same answers.
#include <immintrin.h>

#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

namespace {

__attribute__((target("avx2"))) inline int Total(__m256i eight) {
  __m128i four = _mm_add_epi32(_mm256_castsi256_si128(eight), _mm256_extracti128_si256(eight, 1));
  four = _mm_add_epi32(four, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 3, 2)));
  four = _mm_add_epi32(four, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(four);
}

}  // namespace

__attribute__((target("avx2"))) bool InterBlockQuantizesToZeroAvx2(const std::int32_t block[64], int qp) {
  if (qp <= 0) return false;
  const int limit = 2 * qp + qp / 2;
  __m256i v[8];
  __m256i sums = _mm256_setzero_si256();
  for (int k = 0; k < 8; ++k) {
    v[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 8 * k));
    sums = _mm256_add_epi32(sums, _mm256_abs_epi32(v[k]));
  }
  const int sum = Total(sums);
  if (sum < 4 * limit) return true;
  if (sum >= 8 * limit) return false;
  __m256i energy = _mm256_setzero_si256();
  for (int k = 0; k < 8; k += 2) {
    const __m256i pairs = _mm256_packs_epi32(v[k], v[k + 1]);
    energy = _mm256_add_epi32(energy, _mm256_madd_epi16(pairs, pairs));
  }
  return 101 * Total(energy) < 100 * limit * limit;
}

}  // namespace qorv::encoder
