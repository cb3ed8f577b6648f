// The inverse DCT without the products of zero coefficients. Adding a zero product leaves a
// double sum unchanged (up to the sign of a zero sum, which the final rounding ignores), so
// every output still gets the plain path's sum in the plain path's order. Two output positions
// share an SSE2 register; nothing is reordered within one output's sum.
#include <emmintrin.h>

#include "codec/inverse_dct_order.h"
#include "codec/inverse_transform.h"
#include "codec/kernels.h"

namespace qorv::codec {

using inverse_dct::COLUMN_ORDER;
using inverse_dct::ROW_ORDER;

void InverseDctSse2(const std::int32_t coefficients[64], const InverseDctTable& cosines, std::int32_t block[64]) {
  const auto& c = cosines.c;
  std::int32_t x[64];
  for (int k = 0; k < 64; ++k) x[k] = coefficients[ZIGZAG[k]];

  // Row pass over the rows that hold a non-zero coefficient; the others stay zero.
  alignas(16) double tmp[64];
  bool row_used[8];
  int used = 0;
  for (int i = 0; i < 8; ++i) {
    const std::int32_t* row = x + i * 8;
    __m128d s[4] = {};
    bool first = true;
    for (int n = 0; n < 8; ++n) {
      const int k = ROW_ORDER[n];
      if (row[k] == 0) continue;
      const __m128d value = _mm_set1_pd(static_cast<double>(row[k]));
      for (int q = 0; q < 4; ++q) {
        const __m128d product = _mm_mul_pd(_mm_loadu_pd(&c[k][2 * q]), value);
        s[q] = first ? product : _mm_add_pd(s[q], product);
      }
      first = false;
    }
    row_used[i] = !first;
    if (first) continue;
    ++used;
    for (int q = 0; q < 4; ++q) _mm_store_pd(tmp + i * 8 + 2 * q, s[q]);
  }
  if (used == 0) {
    for (int k = 0; k < 64; ++k) block[k] = 0;
    return;
  }

  // Column pass over the used rows, then floor(s + 0.5) clamped to -256..255. Clamping before
  // the floor gives the same integer since both limits are integers.
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d low = _mm_set1_pd(-256.0);
  const __m128d high = _mm_set1_pd(255.0);
  for (int i = 0; i < 8; ++i) {
    for (int q = 0; q < 4; ++q) {
      __m128d s = _mm_setzero_pd();
      bool first = true;
      for (int n = 0; n < 8; ++n) {
        const int k = COLUMN_ORDER[n];
        if (!row_used[k]) continue;
        const __m128d product = _mm_mul_pd(_mm_set1_pd(c[k][i]), _mm_load_pd(tmp + k * 8 + 2 * q));
        s = first ? product : _mm_add_pd(s, product);
        first = false;
      }
      const __m128d y = _mm_min_pd(_mm_max_pd(_mm_add_pd(s, half), low), high);
      // Truncation, one less where it rounded up (negative non-integers): the floor.
      __m128i v = _mm_cvttpd_epi32(y);
      const __m128d above = _mm_cmpgt_pd(_mm_cvtepi32_pd(v), y);
      v = _mm_add_epi32(v, _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(block + i * 8 + 2 * q), v);
    }
  }
}

void DecodeBlockSse2(const std::int32_t levels[64], int qp, int type, std::int32_t block[64]) {
  std::int32_t coefficients[64];
  Dequantize(levels, qp, type, coefficients);
  InverseDctSse2(coefficients, INVERSE_DCT_TABLE, block);
}

}  // namespace qorv::codec
