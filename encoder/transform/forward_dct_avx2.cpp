// Forward 8x8 DCT with AVX2: all eight rows side by side (a transpose puts sample j of every row
// in x[j] and another one puts the results back), then all eight columns, through the butterfly
// of forward_dct_butterfly.h. Only called when the processor has AVX2; the same levels as the
// plain path. The whole file is compiled for AVX2 (without FMA, so that no multiplication and
// addition fuse into one rounding).
#pragma GCC push_options
#pragma GCC target("avx2")

#include <immintrin.h>

#include "encoder/transform/forward_dct_butterfly.h"
#include "encoder/transform/transform.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv {

namespace {

using namespace forward_dct;

// Eight lanes in double precision.
struct Wide {
  __m256d low, high;
};

struct Avx2Ops {
  using Floats = __m256;
  using Doubles = Wide;
  static Floats Add(Floats a, Floats b) { return _mm256_add_ps(a, b); }
  static Floats Sub(Floats a, Floats b) { return _mm256_sub_ps(a, b); }
  static Doubles D(Floats v) {
    return {_mm256_cvtps_pd(_mm256_castps256_ps128(v)), _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1))};
  }
  static Floats F(Doubles v) { return _mm256_set_m128(_mm256_cvtpd_ps(v.high), _mm256_cvtpd_ps(v.low)); }
  static Doubles AddD(Doubles a, Doubles b) { return {_mm256_add_pd(a.low, b.low), _mm256_add_pd(a.high, b.high)}; }
  static Doubles SubD(Doubles a, Doubles b) { return {_mm256_sub_pd(a.low, b.low), _mm256_sub_pd(a.high, b.high)}; }
  static Doubles MulD(Doubles a, float c) {
    const __m256d k = _mm256_set1_pd(static_cast<double>(c));
    return {_mm256_mul_pd(a.low, k), _mm256_mul_pd(a.high, k)};
  }
};

// Transposes the 8x8 matrix of floats held one row per register.
inline void Transpose8(__m256 m[8]) {
  __m256 t[8];
  for (int k = 0; k < 4; ++k) {
    t[2 * k] = _mm256_unpacklo_ps(m[2 * k], m[2 * k + 1]);
    t[2 * k + 1] = _mm256_unpackhi_ps(m[2 * k], m[2 * k + 1]);
  }
  __m256 u[8];
  for (int k = 0; k < 2; ++k) {
    const __m256 a = t[4 * k], b = t[4 * k + 1], c = t[4 * k + 2], d = t[4 * k + 3];
    u[4 * k] = _mm256_shuffle_ps(a, c, _MM_SHUFFLE(1, 0, 1, 0));
    u[4 * k + 1] = _mm256_shuffle_ps(a, c, _MM_SHUFFLE(3, 2, 3, 2));
    u[4 * k + 2] = _mm256_shuffle_ps(b, d, _MM_SHUFFLE(1, 0, 1, 0));
    u[4 * k + 3] = _mm256_shuffle_ps(b, d, _MM_SHUFFLE(3, 2, 3, 2));
  }
  for (int k = 0; k < 4; ++k) {
    m[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
    m[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
  }
}

void RowPass(const std::int32_t block[64], float rows[64]) {
  __m256 x[8];
  for (int r = 0; r < 8; ++r)
    x[r] = _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 8 * r)));
  Transpose8(x);
  Butterfly8<Avx2Ops>(x);
  Transpose8(x);
  for (int r = 0; r < 8; ++r) _mm256_store_ps(rows + 8 * r, x[r]);
}

// Column pass; conversion truncates toward zero.
void ColumnPass(const float rows[64], std::int32_t coefficients[64]) {
  alignas(32) std::int32_t raster[64];
  __m256 x[8];
  for (int r = 0; r < 8; ++r) x[r] = _mm256_load_ps(rows + 8 * r);
  Butterfly8<Avx2Ops>(x);
  for (int k = 0; k < 8; ++k)
    _mm256_store_si256(reinterpret_cast<__m256i*>(raster + 8 * k), _mm256_cvttps_epi32(x[k]));
  for (int k = 0; k < 64; ++k) coefficients[ZIGZAG[k]] = raster[k];
}

}  // namespace

void ForwardDctAvx2(const std::int32_t block[64], std::int32_t coefficients[64]) {
  TwoPasses<RowPass, ColumnPass>(block, coefficients);
}

bool InterForwardDctAvx2(const std::int32_t block[64], int qp, std::int32_t coefficients[64]) {
  return InterTwoPasses<RowPass, ColumnPass>(block, qp, coefficients);
}

}  // namespace qorv

#pragma GCC pop_options
