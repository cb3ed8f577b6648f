// AVX2 paths of the SSIM kernels: eight blocks (32 samples of a line) a step, and the windows
// four at a time in double lanes with the plain operations in the plain order; the totals are
// added one by one, so the sum is the plain one to the last bit.
#include <immintrin.h>

#include "decoder/driver/ssim.h"

namespace qorvdec {

namespace {

__attribute__((target("avx2"))) inline __m256i Load8(const std::int32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The sums of eight windows from x on, of one figure.
__attribute__((target("avx2"))) inline __m256i WindowSums(const std::int32_t* up, const std::int32_t* down, int x) {
  return _mm256_add_epi32(_mm256_add_epi32(Load8(up + x), Load8(up + x + 1)),
                          _mm256_add_epi32(Load8(down + x), Load8(down + x + 1)));
}

// WindowSsim of four windows, lane by lane.
__attribute__((target("avx2"))) inline __m256d WindowsSsim(__m128i sum_a, __m128i sum_b, __m128i sum_squares,
                                                            __m128i sum_products) {
  const __m256d n = _mm256_set1_pd(SSIM_N);
  const __m256d c1 = _mm256_set1_pd(SSIM_C1);
  const __m256d c2 = _mm256_set1_pd(SSIM_C2);
  const __m256d a = _mm256_cvtepi32_pd(sum_a);
  const __m256d b = _mm256_cvtepi32_pd(sum_b);
  const __m256d aa = _mm256_mul_pd(a, a);
  const __m256d bb = _mm256_mul_pd(b, b);
  const __m256d ab = _mm256_mul_pd(a, b);
  const __m256d variances = _mm256_sub_pd(_mm256_sub_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(sum_squares), n), aa), bb);
  const __m256d covariance = _mm256_sub_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(sum_products), n), ab);
  const __m256d numerator = _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(ab, ab), c1),
                                          _mm256_add_pd(_mm256_add_pd(covariance, covariance), c2));
  const __m256d denominator = _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(aa, bb), c1), _mm256_add_pd(variances, c2));
  return _mm256_div_pd(numerator, denominator);
}

__attribute__((target("avx2"))) inline double AddLanes(double total, __m256d values) {
  const __m128d low = _mm256_castpd256_pd128(values);
  const __m128d high = _mm256_extractf128_pd(values, 1);
  total += _mm_cvtsd_f64(low);
  total += _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
  total += _mm_cvtsd_f64(high);
  return total + _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
}

// Sums of adjacent lanes of two sets of column-pair sums: lanes 0-1, 2-3 of each 128-bit half
// are blocks 0, 1 | 4, 5 in `low` and 2, 3 | 6, 7 in `high`, so the result is blocks 0 to 7.
__attribute__((target("avx2"))) inline void StorePairSums(std::int32_t* out, __m256i low, __m256i high) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_hadd_epi32(low, high));
}

}  // namespace

__attribute__((target("avx2"))) void SsimBlockRowAvx2(const std::uint8_t* a, const std::uint8_t* b, int stride,
                                                       int blocks, const SsimBlockRow& row) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi16(1);
  int x = 0;
  for (; x + 8 <= blocks; x += 8) {
    // Sample sums in 16-bit lanes (at most 4 x 255), squares and products as column pairs; the
    // unpacks take samples 0-7 | 16-23 into [0] and 8-15 | 24-31 into [1].
    __m256i sum_a[2] = {zero, zero};
    __m256i sum_b[2] = {zero, zero};
    __m256i squares[2] = {zero, zero};
    __m256i products[2] = {zero, zero};
    for (int y = 0; y < 4; ++y) {
      const __m256i la = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + y * stride + x * 4));
      const __m256i lb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + y * stride + x * 4));
      const __m256i wa[2] = {_mm256_unpacklo_epi8(la, zero), _mm256_unpackhi_epi8(la, zero)};
      const __m256i wb[2] = {_mm256_unpacklo_epi8(lb, zero), _mm256_unpackhi_epi8(lb, zero)};
      for (int h = 0; h < 2; ++h) {
        sum_a[h] = _mm256_add_epi16(sum_a[h], wa[h]);
        sum_b[h] = _mm256_add_epi16(sum_b[h], wb[h]);
        squares[h] = _mm256_add_epi32(squares[h],
                                      _mm256_add_epi32(_mm256_madd_epi16(wa[h], wa[h]), _mm256_madd_epi16(wb[h], wb[h])));
        products[h] = _mm256_add_epi32(products[h], _mm256_madd_epi16(wa[h], wb[h]));
      }
    }
    StorePairSums(row.a + x, _mm256_madd_epi16(sum_a[0], ones), _mm256_madd_epi16(sum_a[1], ones));
    StorePairSums(row.b + x, _mm256_madd_epi16(sum_b[0], ones), _mm256_madd_epi16(sum_b[1], ones));
    StorePairSums(row.squares + x, squares[0], squares[1]);
    StorePairSums(row.products + x, products[0], products[1]);
  }
  if (x < blocks) {
    const SsimBlockRow rest{row.a + x, row.b + x, row.squares + x, row.products + x};
    SsimBlockRowSse2(a + x * 4, b + x * 4, stride, blocks - x, rest);
  }
}

__attribute__((target("avx2"))) double SsimWindowRowAvx2(const SsimBlockRow& upper, const SsimBlockRow& lower,
                                                         int windows, double total) {
  for (int x = 0; x < windows; x += 8) {
    const __m256i a = WindowSums(upper.a, lower.a, x);
    const __m256i b = WindowSums(upper.b, lower.b, x);
    const __m256i squares = WindowSums(upper.squares, lower.squares, x);
    const __m256i products = WindowSums(upper.products, lower.products, x);
    const __m256d first = WindowsSsim(_mm256_castsi256_si128(a), _mm256_castsi256_si128(b),
                                      _mm256_castsi256_si128(squares), _mm256_castsi256_si128(products));
    const __m256d second = WindowsSsim(_mm256_extracti128_si256(a, 1), _mm256_extracti128_si256(b, 1),
                                       _mm256_extracti128_si256(squares, 1), _mm256_extracti128_si256(products, 1));
    if (x + 8 <= windows) {
      total = AddLanes(AddLanes(total, first), second);
    } else {
      // The last step: the windows over the padding are left out.
      alignas(32) double values[8];
      _mm256_store_pd(values, first);
      _mm256_store_pd(values + 4, second);
      for (int k = 0; k < windows - x; ++k) total += values[k];
    }
  }
  return total;
}

}  // namespace qorvdec
