// SSE2 paths of the SSIM kernels: four blocks (sixteen samples of a line) a step, and the
// windows two at a time in double lanes with the plain operations in the plain order; the
// totals are added one by one, so the sum is the plain one to the last bit.
#include <emmintrin.h>

#include "decoder/driver/ssim.h"

namespace qorvdec {

namespace {

// Lanes 0 + 1 and 2 + 3 of `low`, then of `high`: the figures of four blocks from their
// column-pair sums.
inline __m128i PairSums(__m128i low, __m128i high) {
  const __m128 l = _mm_castsi128_ps(low);
  const __m128 h = _mm_castsi128_ps(high);
  return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(2, 0, 2, 0))),
                       _mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(3, 1, 3, 1))));
}

inline __m128i Load(const std::int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The sums of four windows from x on, of one figure.
inline __m128i WindowSums(const std::int32_t* up, const std::int32_t* down, int x) {
  return _mm_add_epi32(_mm_add_epi32(Load(up + x), Load(up + x + 1)), _mm_add_epi32(Load(down + x), Load(down + x + 1)));
}

// WindowSsim of two windows, lane by lane.
inline __m128d WindowsSsim(__m128d a, __m128d b, __m128d squares, __m128d products) {
  const __m128d n = _mm_set1_pd(SSIM_N);
  const __m128d c1 = _mm_set1_pd(SSIM_C1);
  const __m128d c2 = _mm_set1_pd(SSIM_C2);
  const __m128d aa = _mm_mul_pd(a, a);
  const __m128d bb = _mm_mul_pd(b, b);
  const __m128d ab = _mm_mul_pd(a, b);
  const __m128d variances = _mm_sub_pd(_mm_sub_pd(_mm_mul_pd(squares, n), aa), bb);
  const __m128d covariance = _mm_sub_pd(_mm_mul_pd(products, n), ab);
  const __m128d numerator =
      _mm_mul_pd(_mm_add_pd(_mm_add_pd(ab, ab), c1), _mm_add_pd(_mm_add_pd(covariance, covariance), c2));
  const __m128d denominator = _mm_mul_pd(_mm_add_pd(_mm_add_pd(aa, bb), c1), _mm_add_pd(variances, c2));
  return _mm_div_pd(numerator, denominator);
}

inline double AddLanes(double total, __m128d values) {
  total += _mm_cvtsd_f64(values);
  return total + _mm_cvtsd_f64(_mm_unpackhi_pd(values, values));
}

}  // namespace

void SsimBlockRowSse2(const std::uint8_t* a, const std::uint8_t* b, int stride, int blocks, const SsimBlockRow& row) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi16(1);
  int x = 0;
  for (; x + 4 <= blocks; x += 4) {
    // Sample sums in 16-bit lanes (at most 4 x 255), squares and products as column pairs.
    __m128i sum_a[2] = {zero, zero};
    __m128i sum_b[2] = {zero, zero};
    __m128i squares[2] = {zero, zero};
    __m128i products[2] = {zero, zero};
    for (int y = 0; y < 4; ++y) {
      const __m128i la = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + y * stride + x * 4));
      const __m128i lb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + y * stride + x * 4));
      const __m128i wa[2] = {_mm_unpacklo_epi8(la, zero), _mm_unpackhi_epi8(la, zero)};
      const __m128i wb[2] = {_mm_unpacklo_epi8(lb, zero), _mm_unpackhi_epi8(lb, zero)};
      for (int h = 0; h < 2; ++h) {
        sum_a[h] = _mm_add_epi16(sum_a[h], wa[h]);
        sum_b[h] = _mm_add_epi16(sum_b[h], wb[h]);
        squares[h] = _mm_add_epi32(squares[h], _mm_add_epi32(_mm_madd_epi16(wa[h], wa[h]), _mm_madd_epi16(wb[h], wb[h])));
        products[h] = _mm_add_epi32(products[h], _mm_madd_epi16(wa[h], wb[h]));
      }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row.a + x),
                     PairSums(_mm_madd_epi16(sum_a[0], ones), _mm_madd_epi16(sum_a[1], ones)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row.b + x),
                     PairSums(_mm_madd_epi16(sum_b[0], ones), _mm_madd_epi16(sum_b[1], ones)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row.squares + x), PairSums(squares[0], squares[1]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row.products + x), PairSums(products[0], products[1]));
  }
  if (x < blocks) {
    const SsimBlockRow rest{row.a + x, row.b + x, row.squares + x, row.products + x};
    SsimBlockRowPlain(a + x * 4, b + x * 4, stride, blocks - x, rest);
  }
}

double SsimWindowRowSse2(const SsimBlockRow& upper, const SsimBlockRow& lower, int windows, double total) {
  for (int x = 0; x < windows; x += 4) {
    const __m128i a = WindowSums(upper.a, lower.a, x);
    const __m128i b = WindowSums(upper.b, lower.b, x);
    const __m128i squares = WindowSums(upper.squares, lower.squares, x);
    const __m128i products = WindowSums(upper.products, lower.products, x);
    const __m128d first = WindowsSsim(_mm_cvtepi32_pd(a), _mm_cvtepi32_pd(b), _mm_cvtepi32_pd(squares),
                                      _mm_cvtepi32_pd(products));
    const __m128d second =
        WindowsSsim(_mm_cvtepi32_pd(_mm_srli_si128(a, 8)), _mm_cvtepi32_pd(_mm_srli_si128(b, 8)),
                    _mm_cvtepi32_pd(_mm_srli_si128(squares, 8)), _mm_cvtepi32_pd(_mm_srli_si128(products, 8)));
    if (x + 4 <= windows) {
      total = AddLanes(AddLanes(total, first), second);
    } else {
      // The last step: the windows over the padding are left out.
      alignas(16) double values[4];
      _mm_store_pd(values, first);
      _mm_store_pd(values + 2, second);
      for (int k = 0; k < windows - x; ++k) total += values[k];
    }
  }
  return total;
}

}  // namespace qorvdec
