// Forward 8x8 DCT with SSE2, four rows (then four columns) side by side. Results the plain path
// (forward_dct.cpp) rounds to float straight after one addition, subtraction or multiplication
// of floats are computed in float here: a double result of one such operation rounded to float
// equals the float operation (53 >= 2 x 24 + 2 bits, so the double rounding is innocuous), and
// that removes most conversions, the cost of the plain path. Expressions of several operations
// run in double, two lanes per register, rounded to float where the plain path rounds.
#include <emmintrin.h>
#include <xmmintrin.h>

#include "encoder/transform/forward_dct_constants.h"
#include "encoder/transform/transform.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

namespace {

using namespace forward_dct;

// Four lanes in double precision.
struct Wide {
  __m128d low, high;
};

inline Wide D(__m128 v) { return {_mm_cvtps_pd(v), _mm_cvtps_pd(_mm_movehl_ps(v, v))}; }
inline __m128 F(Wide v) { return _mm_movelh_ps(_mm_cvtpd_ps(v.low), _mm_cvtpd_ps(v.high)); }
inline Wide Add(Wide a, Wide b) { return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)}; }
inline Wide Sub(Wide a, Wide b) { return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)}; }
inline Wide Mul(Wide a, float c) {
  const __m128d k = _mm_set1_pd(static_cast<double>(c));
  return {_mm_mul_pd(a.low, k), _mm_mul_pd(a.high, k)};
}

// The one-dimensional butterfly of forward_dct.cpp on x[0..7], four lanes, in place.
inline void Transform8(__m128 x[8]) {
  const __m128 a0 = _mm_add_ps(x[0], x[7]);
  const __m128 a7 = _mm_sub_ps(x[0], x[7]);
  const __m128 a1 = _mm_add_ps(x[1], x[6]);
  const __m128 a6 = _mm_sub_ps(x[1], x[6]);
  const __m128 a2 = _mm_add_ps(x[2], x[5]);
  const __m128 a5 = _mm_sub_ps(x[2], x[5]);
  const __m128 a3 = _mm_add_ps(x[3], x[4]);
  const __m128 a4 = _mm_sub_ps(x[3], x[4]);
  const __m128 e0 = _mm_add_ps(a0, a3);
  const __m128 e1 = _mm_add_ps(a1, a2);
  const __m128 e2 = _mm_sub_ps(a1, a2);
  const __m128 e3 = _mm_sub_ps(a0, a3);
  const Wide a5d = D(a5);
  const Wide a6d = D(a6);
  const __m128 e5 = F(Mul(Sub(a6d, a5d), C0));
  const __m128 e6 = F(Mul(Add(a6d, a5d), C0));
  const __m128 g4 = _mm_add_ps(a4, e5);
  const __m128 g5 = _mm_sub_ps(a4, e5);
  const __m128 g6 = _mm_sub_ps(a7, e6);
  const __m128 g7 = _mm_add_ps(a7, e6);

  const Wide e0d = D(e0), e1d = D(e1);
  x[0] = F(Mul(Add(e0d, e1d), C4));
  x[4] = F(Mul(Sub(e0d, e1d), C4));
  // y2 takes the differences unrounded, y6 the rounded e2 and e3.
  const Wide a0d = D(a0), a1d = D(a1), a2d = D(a2), a3d = D(a3);
  x[2] = F(Add(Mul(Sub(a1d, a2d), C6), Mul(Sub(a0d, a3d), C2)));
  const Wide e2d = D(e2), e3d = D(e3);
  x[6] = F(Sub(Mul(e3d, C6), Mul(e2d, C2)));
  const Wide g4d = D(g4), g5d = D(g5), g6d = D(g6), g7d = D(g7);
  x[1] = F(Add(Mul(g4d, C7), Mul(g7d, C1)));
  x[7] = F(Sub(Mul(g7d, C7), Mul(g4d, C1)));
  x[5] = F(Add(Mul(g6d, C5), Mul(g5d, C3)));
  x[3] = F(Sub(Mul(g6d, C3), Mul(g5d, C5)));
}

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
  for (int k = 0; k < 64; ++k) coefficients[codec::ZIGZAG[k]] = raster[k];
}

}  // namespace

void ForwardDctSse2(const std::int32_t block[64], std::int32_t coefficients[64]) {
  alignas(16) float rows[64];
  RowPass(block, rows);
  ColumnPass(rows, coefficients);
}

bool InterForwardDctSse2(const std::int32_t block[64], int qp, std::int32_t coefficients[64]) {
  alignas(16) float rows[64];
  RowPass(block, rows);
  if (ColumnsQuantizeToZeroSse2(rows, qp)) return false;
  ColumnPass(rows, coefficients);
  return true;
}

}  // namespace qorv::encoder
