// The row-pass zero test of zero_columns.cpp with SSE2, four columns side by side; the same
// float operations in the same order, so the same answers.
#include <emmintrin.h>

#include "encoder/transform/forward_dct_constants.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

namespace {

using namespace forward_dct;

// Clearing the sign bit gives the magnitude of four floats at once, with no rounding and no
// branch.
inline __m128 Abs(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))); }
inline __m128 Mul(__m128 v, float c) { return _mm_mul_ps(v, _mm_set1_ps(c)); }

// The largest output magnitude of the float butterfly of four columns.
__m128 ColumnEstimate(const __m128 x[8]) {
  const __m128 a0 = _mm_add_ps(x[0], x[7]), a7 = _mm_sub_ps(x[0], x[7]);
  const __m128 a1 = _mm_add_ps(x[1], x[6]), a6 = _mm_sub_ps(x[1], x[6]);
  const __m128 a2 = _mm_add_ps(x[2], x[5]), a5 = _mm_sub_ps(x[2], x[5]);
  const __m128 a3 = _mm_add_ps(x[3], x[4]), a4 = _mm_sub_ps(x[3], x[4]);
  const __m128 e0 = _mm_add_ps(a0, a3), e1 = _mm_add_ps(a1, a2);
  const __m128 e2 = _mm_sub_ps(a1, a2), e3 = _mm_sub_ps(a0, a3);
  // The order of sums, differences and products here must stay that of the plain version, since
  // regrouping would change the float roundings and could flip an answer close to the limit.
  const __m128 e5 = Mul(_mm_sub_ps(a6, a5), C0), e6 = Mul(_mm_add_ps(a6, a5), C0);
  const __m128 g4 = _mm_add_ps(a4, e5), g5 = _mm_sub_ps(a4, e5);
  const __m128 g6 = _mm_sub_ps(a7, e6), g7 = _mm_add_ps(a7, e6);
  const __m128 y[8] = {Mul(_mm_add_ps(e0, e1), C4),
                       _mm_add_ps(Mul(g4, C7), Mul(g7, C1)),
                       _mm_add_ps(Mul(e2, C6), Mul(e3, C2)),
                       _mm_sub_ps(Mul(g6, C3), Mul(g5, C5)),
                       Mul(_mm_sub_ps(e0, e1), C4),
                       _mm_add_ps(Mul(g6, C5), Mul(g5, C3)),
                       _mm_sub_ps(Mul(e3, C6), Mul(e2, C2)),
                       _mm_sub_ps(Mul(g7, C7), Mul(g4, C1))};
  __m128 largest = _mm_setzero_ps();
  for (const __m128& v : y) largest = _mm_max_ps(largest, Abs(v));
  return largest;
}

}  // namespace

bool ColumnsQuantizeToZeroSse2(const float rows[64], int qp) {
  if (qp <= 0) return false;
  const __m128 limit = _mm_set1_ps(static_cast<float>(2 * qp + qp / 2));
  // x[q][r] holds row r of columns 4q to 4q+3, so each lane of a vector follows one column.
  __m128 x[2][8];
  __m128 sums[2] = {_mm_setzero_ps(), _mm_setzero_ps()};
  for (int r = 0; r < 8; ++r) {
    for (int q = 0; q < 2; ++q) {
      // The aligned load needs rows on a 16-byte boundary; an unaligned pointer may fault.
      x[q][r] = _mm_load_ps(rows + 8 * r + 4 * q);
      sums[q] = _mm_add_ps(sums[q], Abs(x[q][r]));
    }
  }
  const __m128 half = _mm_set1_ps(0.5f);
  // Both halves are joined with AND, so the mask is 0xF only when all eight columns pass. At qp 5
  // the limit is 10 + 2 = 12, and every column sum must be below 24.
  if (_mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(_mm_mul_ps(sums[0], half), limit),
                                 _mm_cmplt_ps(_mm_mul_ps(sums[1], half), limit))) == 0xF)
    return true;
  const __m128 margin = _mm_set1_ps(1.0f / 1024);
  for (int q = 0; q < 2; ++q) {
    const __m128 bound = _mm_add_ps(ColumnEstimate(x[q]), _mm_mul_ps(sums[q], margin));
    // One failing lane out of four settles the answer. At qp 10 the limit is 25: a column sum of
    // 60 fails the first test (30), but with an estimate of 20 the bound is about 20.06 and
    // passes.
    if (_mm_movemask_ps(_mm_cmplt_ps(bound, limit)) != 0xF) return false;
  }
  return true;
}

}  // namespace qorv::encoder
