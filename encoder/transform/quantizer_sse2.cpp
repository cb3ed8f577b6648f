// The quantizer with SSE2 finding the few coefficients whose level is not 0. With a divisor
// d = 2 qp and s subtracted (0 or qp / 2 < d), (|v| - s) / d truncates to 0 exactly when
// |v| - s < d, so only coefficients with |v| > s + d - 1 need the division.
#include <emmintrin.h>

#include "encoder/transform/quantizer_level.h"
#include "encoder/transform/transform.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

using quantizer::IntraDcLevel;
using quantizer::Level;

namespace {

// Quantizers for which the threshold above cannot overflow; others take the plain path.
constexpr int LARGEST_QP = 1 << 20;

}  // namespace

void QuantizeSse2(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]) {
  if (qp <= 0 || qp > LARGEST_QP) {
    QuantizePlain(coefficients, qp, type, levels);
    return;
  }
  const bool intra = type == codec::INTRA || type == codec::INTRA_Q;
  const int subtracted = intra ? 0 : qp / 2;
  const __m128i threshold = _mm_set1_epi32(subtracted + 2 * qp - 1);
  const __m128i zero = _mm_setzero_si128();
  std::uint64_t candidates = 0;
  for (int i = 0; i < 64; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + i));
    const __m128i sign = _mm_srai_epi32(v, 31);
    const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(v, sign), sign);
    // The most negative value keeps a negative magnitude; the plain formula handles it.
    const __m128i hit = _mm_or_si128(_mm_cmpgt_epi32(magnitude, threshold), _mm_cmplt_epi32(magnitude, zero));
    candidates |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(hit))) << i;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(levels + i), zero);
  }
  while (candidates != 0) {
    const int i = __builtin_ctzll(candidates);
    candidates &= candidates - 1;
    levels[i] = Level(coefficients[i], qp, subtracted);
  }
  if (intra) levels[0] = IntraDcLevel(coefficients[0]);
}

}  // namespace qorv::encoder
