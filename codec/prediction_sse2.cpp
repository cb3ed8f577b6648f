// SSE2 paths of the luminance prediction from the interpolated plane, of the predictions
// straight from a reference plane and of the prediction subtraction; the same values as the
// plain paths in prediction.cpp.
#include <emmintrin.h>

#include "codec/kernels.h"

namespace qorv::codec {

void PredictLumaSse2(const std::uint8_t* first, int stride, std::int32_t prediction[256]) {
  const __m128i even = _mm_set1_epi16(0xFF);
  const __m128i zero = _mm_setzero_si128();
  for (int r = 0; r < 16; ++r) {
    const std::uint8_t* line = first + 2 * r * stride;
    std::int32_t* out = prediction + r * 16;
    // The last sample read is line[30], so the second load starts at line[15].
    const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line)), even);
    const __m128i b = _mm_and_si128(_mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 15)), 1), even);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(a, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(a, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpacklo_epi16(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_unpackhi_epi16(b, zero));
  }
}

void SubtractPredictionSse2(const std::uint8_t* lum, int pels, const std::uint8_t* cr, const std::uint8_t* cb,
                            int chroma_pels, const MacroblockSamples& prediction, MacroblockSamples& error) {
  // Eight samples less their prediction, from entry `at` on.
  auto subtract8 = [&](const std::uint8_t* s, int at) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i samples = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)), zero);
    const __m128i* p = reinterpret_cast<const __m128i*>(prediction.data() + at);
    __m128i* e = reinterpret_cast<__m128i*>(error.data() + at);
    _mm_storeu_si128(e, _mm_sub_epi32(_mm_unpacklo_epi16(samples, zero), _mm_loadu_si128(p)));
    _mm_storeu_si128(e + 1, _mm_sub_epi32(_mm_unpackhi_epi16(samples, zero), _mm_loadu_si128(p + 1)));
  };
  for (int r = 0; r < 16; ++r) {
    const std::uint8_t* s = lum + static_cast<std::ptrdiff_t>(r) * pels;
    subtract8(s, r * 16);
    subtract8(s + 8, r * 16 + 8);
  }
  for (int r = 0; r < 8; ++r) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(r) * chroma_pels;
    subtract8(cr + at, 256 + r * 8);
    subtract8(cb + at, 320 + r * 8);
  }
}

namespace {

inline __m128i Load8(const std::uint8_t* p) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

// Eight predicted samples from p (and its right and lower neighbours as the half offsets ask),
// in 16-bit lanes, stored as eight ints.
inline void PredictEight(const std::uint8_t* p, int stride, int half_x, int half_y, int rounding, std::int32_t* out) {
  __m128i sum = Load8(p);
  if (half_x) sum = _mm_add_epi16(sum, Load8(p + 1));
  if (half_y) {
    sum = _mm_add_epi16(sum, Load8(p + stride));
    if (half_x) sum = _mm_add_epi16(sum, Load8(p + stride + 1));
  }
  const int shift = half_x + half_y;
  if (shift != 0) {
    // Half the divisor, less the rounding type: 1 - r for two samples, 2 - r for four.
    sum = _mm_add_epi16(sum, _mm_set1_epi16(static_cast<short>((1 << (shift - 1)) - rounding)));
    sum = _mm_srl_epi16(sum, _mm_cvtsi32_si128(shift));
  }
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(sum, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(sum, zero));
}

}  // namespace

void PredictLumaBlockSse2(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                          std::int32_t prediction[256]) {
  for (int r = 0; r < 16; ++r) {
    const std::uint8_t* p = first + static_cast<std::ptrdiff_t>(r) * stride;
    PredictEight(p, stride, half_x, half_y, rounding, prediction + 16 * r);
    PredictEight(p + 8, stride, half_x, half_y, rounding, prediction + 16 * r + 8);
  }
}

void PredictChromaBlockSse2(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                            std::int32_t prediction[64]) {
  for (int r = 0; r < 8; ++r)
    PredictEight(first + static_cast<std::ptrdiff_t>(r) * stride, stride, half_x, half_y, rounding, prediction + 8 * r);
}

}  // namespace qorv::codec
