// Forward 8x8 DCT with two doubles per SSE2 register: the row pass holds two rows side by side,
// the column pass two columns. Every operation and float rounding point is the plain path's
// (forward_dct.cpp), lane by lane, so the coefficients are the same.
#include <emmintrin.h>
#include <xmmintrin.h>

#include "encoder/macroblock/forward_dct_constants.h"
#include "encoder/macroblock/transform.h"
#include "encoder/macroblock/transform_kernels.h"

namespace qorv {

namespace {

using namespace forward_dct;

// Rounds both lanes to float and back, where the plain path stores a float.
inline __m128d F(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
inline __m128d K(float c) { return _mm_set1_pd(static_cast<double>(c)); }

// The one-dimensional butterfly of forward_dct.cpp on x[0..7] in place.
inline void Transform8(__m128d x[8]) {
  const __m128d a0 = F(_mm_add_pd(x[0], x[7]));
  const __m128d a7 = F(_mm_sub_pd(x[0], x[7]));
  const __m128d a1 = F(_mm_add_pd(x[1], x[6]));
  const __m128d a6 = F(_mm_sub_pd(x[1], x[6]));
  const __m128d a2 = F(_mm_add_pd(x[2], x[5]));
  const __m128d a5 = F(_mm_sub_pd(x[2], x[5]));
  const __m128d a3 = F(_mm_add_pd(x[3], x[4]));
  const __m128d a4 = F(_mm_sub_pd(x[3], x[4]));
  const __m128d e0 = F(_mm_add_pd(a0, a3));
  const __m128d e1 = F(_mm_add_pd(a1, a2));
  const __m128d d2 = _mm_sub_pd(a1, a2);  // unrounded, for y2
  const __m128d d3 = _mm_sub_pd(a0, a3);
  const __m128d e2 = F(d2);
  const __m128d e3 = F(d3);
  const __m128d e5 = F(_mm_mul_pd(_mm_sub_pd(a6, a5), K(C0)));
  const __m128d e6 = F(_mm_mul_pd(_mm_add_pd(a6, a5), K(C0)));
  const __m128d g4 = F(_mm_add_pd(a4, e5));
  const __m128d g5 = F(_mm_sub_pd(a4, e5));
  const __m128d g6 = F(_mm_sub_pd(a7, e6));
  const __m128d g7 = F(_mm_add_pd(a7, e6));

  x[0] = F(_mm_mul_pd(_mm_add_pd(e0, e1), K(C4)));
  x[4] = F(_mm_mul_pd(_mm_sub_pd(e0, e1), K(C4)));
  x[2] = F(_mm_add_pd(_mm_mul_pd(d2, K(C6)), _mm_mul_pd(d3, K(C2))));
  x[6] = F(_mm_sub_pd(_mm_mul_pd(e3, K(C6)), _mm_mul_pd(e2, K(C2))));
  x[1] = F(_mm_add_pd(_mm_mul_pd(g4, K(C7)), _mm_mul_pd(g7, K(C1))));
  x[7] = F(_mm_sub_pd(_mm_mul_pd(g7, K(C7)), _mm_mul_pd(g4, K(C1))));
  x[5] = F(_mm_add_pd(_mm_mul_pd(g6, K(C5)), _mm_mul_pd(g5, K(C3))));
  x[3] = F(_mm_sub_pd(_mm_mul_pd(g6, K(C3)), _mm_mul_pd(g5, K(C5))));
}

}  // namespace

void ForwardDctSse2(const std::int32_t block[64], std::int32_t coefficients[64]) {
  // Floats as in the plain path, transposed so that a column holds one row's sample j.
  alignas(16) float t[64];
  for (int r = 0; r < 8; r += 4) {
    for (int c = 0; c < 8; c += 4) {
      __m128 q0 = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + r * 8 + c)));
      __m128 q1 = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + (r + 1) * 8 + c)));
      __m128 q2 = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + (r + 2) * 8 + c)));
      __m128 q3 = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + (r + 3) * 8 + c)));
      _MM_TRANSPOSE4_PS(q0, q1, q2, q3);
      _mm_store_ps(t + c * 8 + r, q0);
      _mm_store_ps(t + (c + 1) * 8 + r, q1);
      _mm_store_ps(t + (c + 2) * 8 + r, q2);
      _mm_store_ps(t + (c + 3) * 8 + r, q3);
    }
  }
  // Row pass, rows 2p and 2p + 1 together; the result goes out transposed: rows[k * 8 + r].
  alignas(16) double rows[64];
  for (int p = 0; p < 4; ++p) {
    __m128d x[8];
    for (int j = 0; j < 8; ++j) x[j] = _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(t + j * 8 + 2 * p))));
    Transform8(x);
    for (int k = 0; k < 8; ++k) _mm_store_pd(rows + k * 8 + 2 * p, x[k]);
  }
  // Column pass, columns 2q and 2q + 1 together.
  alignas(16) std::int32_t raster[64];
  for (int q = 0; q < 4; ++q) {
    __m128d x[8];
    for (int r = 0; r < 8; r += 2) {
      const __m128d a = _mm_load_pd(rows + 2 * q * 8 + r);
      const __m128d b = _mm_load_pd(rows + (2 * q + 1) * 8 + r);
      x[r] = _mm_unpacklo_pd(a, b);
      x[r + 1] = _mm_unpackhi_pd(a, b);
    }
    Transform8(x);
    // Truncation toward zero, as the plain conversion of the float.
    for (int k = 0; k < 8; ++k)
      _mm_storel_epi64(reinterpret_cast<__m128i*>(raster + k * 8 + 2 * q), _mm_cvttpd_epi32(x[k]));
  }
  for (int k = 0; k < 64; ++k) coefficients[kZigzag[k]] = raster[k];
}

}  // namespace qorv
