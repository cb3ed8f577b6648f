// Forward 8x8 DCT with SSE2, four rows (then four columns) side by side, through the butterfly
// of forward_dct_butterfly.h: float where that is exact, which removes most conversions (the
// cost of the plain path), double two lanes per register elsewhere.
#include <emmintrin.h>
#include <xmmintrin.h>

#include "encoder/transform/forward_dct_butterfly.h"
#include "encoder/transform/transform.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv {

namespace {

using namespace forward_dct;

// Four lanes in double precision.
struct Wide {
  __m128d low, high;
};

struct Sse2Ops {
  using Floats = __m128;
  using Doubles = Wide;
  static Floats Add(Floats a, Floats b) { return _mm_add_ps(a, b); }
  static Floats Sub(Floats a, Floats b) { return _mm_sub_ps(a, b); }
  static Doubles D(Floats v) { return {_mm_cvtps_pd(v), _mm_cvtps_pd(_mm_movehl_ps(v, v))}; }
  static Floats F(Doubles v) { return _mm_movelh_ps(_mm_cvtpd_ps(v.low), _mm_cvtpd_ps(v.high)); }
  static Doubles AddD(Doubles a, Doubles b) { return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)}; }
  static Doubles SubD(Doubles a, Doubles b) { return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)}; }
  static Doubles MulD(Doubles a, float c) {
    const __m128d k = _mm_set1_pd(static_cast<double>(c));
    return {_mm_mul_pd(a.low, k), _mm_mul_pd(a.high, k)};
  }
};

inline void Transform8(__m128 x[8]) { Butterfly8<Sse2Ops>(x); }

inline __m128 LoadFloats(const std::int32_t* p) {
  return _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Row pass, rows 4p .. 4p + 3 together: a transpose puts sample j of the four rows in x[j],
// and another one puts the results back in row order.
void RowPass(const std::int32_t block[64], float rows[64]) {
  for (int p = 0; p < 2; ++p) {
    const std::int32_t* in = block + 32 * p;
    __m128 x[8];
    for (int half = 0; half < 2; ++half) {
      __m128* q = x + 4 * half;
      q[0] = LoadFloats(in + 4 * half);
      q[1] = LoadFloats(in + 8 + 4 * half);
      q[2] = LoadFloats(in + 16 + 4 * half);
      q[3] = LoadFloats(in + 24 + 4 * half);
      _MM_TRANSPOSE4_PS(q[0], q[1], q[2], q[3]);
    }
    Transform8(x);
    for (int half = 0; half < 2; ++half) {
      __m128* q = x + 4 * half;
      _MM_TRANSPOSE4_PS(q[0], q[1], q[2], q[3]);
      for (int l = 0; l < 4; ++l) _mm_store_ps(rows + (4 * p + l) * 8 + 4 * half, q[l]);
    }
  }
}

// Column pass, columns 4q .. 4q + 3 together; conversion truncates toward zero.
void ColumnPass(const float rows[64], std::int32_t coefficients[64]) {
  alignas(16) std::int32_t raster[64];
  for (int q = 0; q < 2; ++q) {
    __m128 x[8];
    for (int r = 0; r < 8; ++r) x[r] = _mm_load_ps(rows + r * 8 + 4 * q);
    Transform8(x);
    for (int k = 0; k < 8; ++k)
      _mm_store_si128(reinterpret_cast<__m128i*>(raster + k * 8 + 4 * q), _mm_cvttps_epi32(x[k]));
  }
  for (int k = 0; k < 64; ++k) coefficients[ZIGZAG[k]] = raster[k];
}

}  // namespace

void ForwardDctSse2(const std::int32_t block[64], std::int32_t coefficients[64]) {
  TwoPasses<RowPass, ColumnPass>(block, coefficients);
}

bool InterForwardDctSse2(const std::int32_t block[64], int qp, std::int32_t coefficients[64]) {
  return InterTwoPasses<RowPass, ColumnPass>(block, qp, coefficients);
}

}  // namespace qorv
