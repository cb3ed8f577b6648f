// SSE2 paths of the luminance prediction from the interpolated plane and of the prediction
// subtraction; the same values as the plain paths in prediction.cpp.
#include <emmintrin.h>

#include "codec/kernels.h"

namespace qorv {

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

}  // namespace qorv
