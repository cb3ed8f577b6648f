// The inverse DCT with AVX2: one row of eight outputs in two registers of four doubles, and
// only the products of non-zero coefficients (and of non-zero rows in the column pass), taken
// in the plain path's accumulation order from a table per bit mask. Every sum is the plain
// path's sum, product for product (a zero product leaves a double sum unchanged). Multiply and
// add stay two roundings: this file is compiled for AVX2 alone, without FMA, so no pair fuses.
#include <immintrin.h>

#include <array>
#include <cstdint>

#include "codec/inverse_dct_order.h"
#include "codec/inverse_transform.h"
#include "codec/kernels.h"

namespace qorv::codec {

namespace {

using inverse_dct::COLUMN_ORDER;
using inverse_dct::ROW_ORDER;

// The positions of a bit mask's set bits (bit k: position k) in an accumulation order.
struct OrderedPositions {
  std::uint8_t count = 0;
  std::uint8_t at[8] = {};
};

constexpr std::array<OrderedPositions, 256> PositionsInOrder(const int (&order)[8]) {
  std::array<OrderedPositions, 256> lists{};
  for (int mask = 0; mask < 256; ++mask) {
    for (int n = 0; n < 8; ++n) {
      if ((mask >> order[n]) & 1) lists[mask].at[lists[mask].count++] = static_cast<std::uint8_t>(order[n]);
    }
  }
  return lists;
}

constexpr std::array<OrderedPositions, 256> ROW_POSITIONS = PositionsInOrder(ROW_ORDER);
constexpr std::array<OrderedPositions, 256> COLUMN_POSITIONS = PositionsInOrder(COLUMN_ORDER);

// Scan index -> raster position, the inverse of ZIGZAG.
struct ScanToRaster {
  std::uint8_t raster[64];
  ScanToRaster() {
    for (int p = 0; p < 64; ++p) raster[ZIGZAG[p]] = static_cast<std::uint8_t>(p);
  }
};

const ScanToRaster& RasterOfScan() {
  static const ScanToRaster table;
  return table;
}

// Bit z set where coefficient z (scan order) is not zero.
__attribute__((target("avx2"))) std::uint64_t NonZeroScanPositions(const std::int32_t coefficients[64]) {
  const __m256i zero = _mm256_setzero_si256();
  std::uint64_t mask = 0;
  for (int z = 0; z < 64; z += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients + z));
    const unsigned zeros = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, zero))));
    mask |= static_cast<std::uint64_t>(~zeros & 0xFFu) << z;
  }
  return mask;
}

// floor(s + 0.5) clamped to -256..255, as integers.
__attribute__((target("avx2"))) inline __m128i RoundToSample(__m256d s) {
  const __m256d y = _mm256_round_pd(_mm256_add_pd(s, _mm256_set1_pd(0.5)), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  return _mm256_cvtpd_epi32(_mm256_min_pd(_mm256_max_pd(y, _mm256_set1_pd(-256.0)), _mm256_set1_pd(255.0)));
}

// Whether c[0][i] is one value for every i (true of INVERSE_DCT_TABLE).
__attribute__((target("avx2"))) inline bool FlatFirstRow(const InverseDctTable& cosines) {
  const __m256d first = _mm256_broadcast_sd(&cosines.c[0][0]);
  const int low = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(&cosines.c[0][0]), first, _CMP_EQ_OQ));
  const int high = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(&cosines.c[0][4]), first, _CMP_EQ_OQ));
  return (low & high) == 0xF;
}

// The two passes over the coefficients in raster order, `row_mask[i]` the bit mask of row i's
// non-zero columns (not all zero).
__attribute__((target("avx2"))) inline void TransformRows(const std::int32_t x[64], const std::uint8_t row_mask[8],
                                                          const InverseDctTable& cosines, std::int32_t block[64]) {
  const auto& c = cosines.c;
  // Row pass over the rows with a non-zero coefficient; the others stay out of the column pass.
  alignas(32) double tmp[64];
  unsigned used_rows = 0;
  for (int i = 0; i < 8; ++i) {
    if (row_mask[i] == 0) continue;
    used_rows |= 1u << i;
    const OrderedPositions& terms = ROW_POSITIONS[row_mask[i]];
    const std::int32_t* row = x + i * 8;
    __m256d value = _mm256_set1_pd(static_cast<double>(row[terms.at[0]]));
    __m256d low = _mm256_mul_pd(_mm256_loadu_pd(&c[terms.at[0]][0]), value);
    __m256d high = _mm256_mul_pd(_mm256_loadu_pd(&c[terms.at[0]][4]), value);
    for (int n = 1; n < terms.count; ++n) {
      const int k = terms.at[n];
      value = _mm256_set1_pd(static_cast<double>(row[k]));
      low = _mm256_add_pd(low, _mm256_mul_pd(_mm256_loadu_pd(&c[k][0]), value));
      high = _mm256_add_pd(high, _mm256_mul_pd(_mm256_loadu_pd(&c[k][4]), value));
    }
    _mm256_store_pd(tmp + i * 8, low);
    _mm256_store_pd(tmp + i * 8 + 4, high);
  }

  // Column pass, then the rounding to samples. With row 0 alone each output row is its row
  // times c[0][i]; those weights are all one value, so the eight rows are the same.
  if (used_rows == 1 && FlatFirstRow(cosines)) {
    const __m256d weight = _mm256_broadcast_sd(&c[0][0]);
    const __m256i out = _mm256_set_m128i(RoundToSample(_mm256_mul_pd(weight, _mm256_load_pd(tmp + 4))),
                                         RoundToSample(_mm256_mul_pd(weight, _mm256_load_pd(tmp))));
    for (int i = 0; i < 8; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + i * 8), out);
    return;
  }
  const OrderedPositions& terms = COLUMN_POSITIONS[used_rows];
  for (int i = 0; i < 8; ++i) {
    int k = terms.at[0];
    __m256d weight = _mm256_broadcast_sd(&c[k][i]);
    __m256d low = _mm256_mul_pd(weight, _mm256_load_pd(tmp + k * 8));
    __m256d high = _mm256_mul_pd(weight, _mm256_load_pd(tmp + k * 8 + 4));
    for (int n = 1; n < terms.count; ++n) {
      k = terms.at[n];
      weight = _mm256_broadcast_sd(&c[k][i]);
      low = _mm256_add_pd(low, _mm256_mul_pd(weight, _mm256_load_pd(tmp + k * 8)));
      high = _mm256_add_pd(high, _mm256_mul_pd(weight, _mm256_load_pd(tmp + k * 8 + 4)));
    }
    const __m256i out = _mm256_set_m128i(RoundToSample(high), RoundToSample(low));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + i * 8), out);
  }
}

__attribute__((target("avx2"))) inline void ZeroBlock(std::int32_t block[64]) {
  const __m256i zero = _mm256_setzero_si256();
  for (int k = 0; k < 64; k += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(block + k), zero);
}

// Places the values of the scan positions in `scan_mask` at their raster positions, each
// through `value(z)`, and marks their rows' columns.
template <typename Value>
__attribute__((target("avx2"))) inline void ToRaster(std::uint64_t scan_mask, Value value, std::int32_t x[64],
                                                     std::uint8_t row_mask[8]) {
  const ScanToRaster& raster = RasterOfScan();
  for (; scan_mask != 0; scan_mask &= scan_mask - 1) {
    const int z = __builtin_ctzll(scan_mask);
    const int p = raster.raster[z];
    x[p] = value(z);
    row_mask[p >> 3] = static_cast<std::uint8_t>(row_mask[p >> 3] | (1u << (p & 7)));
  }
}

}  // namespace

__attribute__((target("avx2"))) void InverseDctAvx2(const std::int32_t coefficients[64], const InverseDctTable& cosines,
                                                    std::int32_t block[64]) {
  const std::uint64_t scan_mask = NonZeroScanPositions(coefficients);
  if (scan_mask == 0) return ZeroBlock(block);
  std::int32_t x[64];  // only the positions ToRaster writes are read
  std::uint8_t row_mask[8] = {};
  ToRaster(scan_mask, [&](int z) { return coefficients[z]; }, x, row_mask);
  TransformRows(x, row_mask, cosines, block);
}

// The inverse quantizer of the non-zero levels alone (a zero level gives a zero coefficient),
// with Dequantize's arithmetic, then the transform.
__attribute__((target("avx2"))) void DecodeBlockAvx2(const std::int32_t levels[64], int qp, int type,
                                                     std::int32_t block[64]) {
  const std::uint64_t scan_mask = NonZeroScanPositions(levels);
  if (scan_mask == 0) return ZeroBlock(block);
  std::int32_t x[64];  // only the positions ToRaster writes are read
  std::uint8_t row_mask[8] = {};
  if (qp == 0) {
    ToRaster(scan_mask, [&](int z) { return levels[z]; }, x, row_mask);
  } else {
    const int even_correction = (qp % 2 == 0) ? 1 : 0;
    const bool intra = type == INTRA || type == INTRA_Q;
    ToRaster(
        scan_mask,
        [&](int z) {
          const int level = levels[z];
          if (z == 0 && intra) return level * 8;
          const int magnitude = qp * (2 * (level < 0 ? -level : level) + 1) - even_correction;
          return level < 0 ? -magnitude : magnitude;
        },
        x, row_mask);
  }
  TransformRows(x, row_mask, INVERSE_DCT_TABLE, block);
}

}  // namespace qorv::codec
