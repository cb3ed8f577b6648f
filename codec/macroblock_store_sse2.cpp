// SSE2 paths of the clip and the store of a reconstructed macroblock (shared with the
// decoder), apart and in one pass. The clip saturates through 16 and 8 bits, which is a clamp
// to 0..255 for every int; the store keeps the low 8 bits of each value, as the plain byte
// conversion does.
#include <emmintrin.h>

#include "codec/kernels.h"
#include "codec/macroblock_layout.h"

namespace qorv::codec {

namespace {

inline __m128i Load4(const std::int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Sixteen values to bytes, low 8 bits of each.
inline __m128i LowBytes16(const std::int32_t* p) {
  const __m128i mask = _mm_set1_epi32(0xFF);
  const __m128i a = _mm_packs_epi32(_mm_and_si128(Load4(p), mask), _mm_and_si128(Load4(p + 4), mask));
  const __m128i b = _mm_packs_epi32(_mm_and_si128(Load4(p + 8), mask), _mm_and_si128(Load4(p + 12), mask));
  return _mm_packus_epi16(a, b);
}

// Sixteen values to bytes, each clamped to 0..255 (saturation through 16 and 8 bits).
inline __m128i ClippedBytes16(const std::int32_t* p) {
  return _mm_packus_epi16(_mm_packs_epi32(Load4(p), Load4(p + 4)), _mm_packs_epi32(Load4(p + 8), Load4(p + 12)));
}

// Sixteen values a line of 16 luminance samples, then two chroma lines of 8 per 16 values.
template <__m128i (*Bytes)(const std::int32_t*)>
inline void StoreBytes(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                       std::uint8_t* cb, int chroma_pels) {
  for (int r = 0; r < 16; ++r)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lum + static_cast<std::ptrdiff_t>(r) * pels),
                     Bytes(samples.data() + r * 16));
  for (int r = 0; r < 8; r += 2) {
    const __m128i cr_lines = Bytes(samples.data() + CR_OFFSET + r * 8);
    const __m128i cb_lines = Bytes(samples.data() + CB_OFFSET + r * 8);
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(r) * chroma_pels;
    const std::ptrdiff_t below = at + chroma_pels;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cr + at), cr_lines);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cr + below), _mm_srli_si128(cr_lines, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cb + at), cb_lines);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cb + below), _mm_srli_si128(cb_lines, 8));
  }
}

}  // namespace

void ClipMacroblockSse2(MacroblockSamples& samples) {
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 384; i += 16) {
    std::int32_t* p = samples.data() + i;
    const __m128i bytes = ClippedBytes16(p);
    const __m128i low = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(bytes, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi16(low, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), _mm_unpackhi_epi16(low, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), _mm_unpacklo_epi16(high, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 12), _mm_unpackhi_epi16(high, zero));
  }
}

void StoreMacroblockSse2(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                         std::uint8_t* cb, int chroma_pels) {
  StoreBytes<LowBytes16>(samples, lum, pels, cr, cb, chroma_pels);
}

void StoreClippedSse2(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                      std::uint8_t* cb, int chroma_pels) {
  StoreBytes<ClippedBytes16>(samples, lum, pels, cr, cb, chroma_pels);
}

}  // namespace qorv::codec
