// Inverse 8x8 DCT, shared with the decoder: the direct double-precision form over a cosine
// table. The accumulation orders are fixed so that sums that fall on a rounding boundary come
// out the same in encoder and decoder.
#include <algorithm>
#include <cmath>

#include "codec/inverse_dct_order.h"
#include "codec/inverse_transform.h"
#include "codec/kernels.h"

namespace qorv::codec {

// c[0][t] = sqrt(1/8) and c[f][t] = cos((t + 1/2) f pi / 8) / 2, each rounded to double as
// computed with pi / 8 = 0.39269908169872414 (tests/codec/inverse_dct_table_test.cpp holds
// them to the formula).
const InverseDctTable INVERSE_DCT_TABLE = {{
    {0x1.6a09e667f3bcdp-2, 0x1.6a09e667f3bcdp-2, 0x1.6a09e667f3bcdp-2, 0x1.6a09e667f3bcdp-2, 0x1.6a09e667f3bcdp-2, 0x1.6a09e667f3bcdp-2, 0x1.6a09e667f3bcdp-2, 0x1.6a09e667f3bcdp-2},
    {0x1.f6297cff75cbp-2, 0x1.a9b66290ea1a3p-2, 0x1.1c73b39ae68c9p-2, 0x1.8f8b83c69a60dp-4, -0x1.8f8b83c69a608p-4, -0x1.1c73b39ae68c6p-2, -0x1.a9b66290ea1a4p-2, -0x1.f6297cff75cbp-2},
    {0x1.d906bcf328d46p-2, 0x1.87de2a6aea964p-3, -0x1.87de2a6aea962p-3, -0x1.d906bcf328d46p-2, -0x1.d906bcf328d47p-2, -0x1.87de2a6aea96dp-3, 0x1.87de2a6aea967p-3, 0x1.d906bcf328d44p-2},
    {0x1.a9b66290ea1a3p-2, -0x1.8f8b83c69a608p-4, -0x1.f6297cff75cbp-2, -0x1.1c73b39ae68c8p-2, 0x1.1c73b39ae68c5p-2, 0x1.f6297cff75cbp-2, 0x1.8f8b83c69a61dp-4, -0x1.a9b66290ea1a2p-2},
    {0x1.6a09e667f3bcdp-2, -0x1.6a09e667f3bccp-2, -0x1.6a09e667f3bcep-2, 0x1.6a09e667f3bcbp-2, 0x1.6a09e667f3bcep-2, -0x1.6a09e667f3bc5p-2, -0x1.6a09e667f3bc9p-2, 0x1.6a09e667f3bc4p-2},
    {0x1.1c73b39ae68c9p-2, -0x1.f6297cff75cbp-2, 0x1.8f8b83c69a60cp-4, 0x1.a9b66290ea1a5p-2, -0x1.a9b66290ea1a2p-2, -0x1.8f8b83c69a602p-4, 0x1.f6297cff75cb2p-2, -0x1.1c73b39ae68c2p-2},
    {0x1.87de2a6aea964p-3, -0x1.d906bcf328d47p-2, 0x1.d906bcf328d44p-2, -0x1.87de2a6aea965p-3, -0x1.87de2a6aea971p-3, 0x1.d906bcf328d46p-2, -0x1.d906bcf328d43p-2, 0x1.87de2a6aea95fp-3},
    {0x1.8f8b83c69a60dp-4, -0x1.1c73b39ae68c8p-2, 0x1.a9b66290ea1a5p-2, -0x1.f6297cff75cb2p-2, 0x1.f6297cff75cbp-2, -0x1.a9b66290ea1a1p-2, 0x1.1c73b39ae68c2p-2, -0x1.8f8b83c69a616p-4},
}};

using inverse_dct::COLUMN_ORDER;
using inverse_dct::ROW_ORDER;

void InverseDctPlain(const std::int32_t coefficients[64], const InverseDctTable& cosines, std::int32_t block[64]) {
  const auto& c = cosines.c;
  double x[64];
  for (int k = 0; k < 64; ++k) x[k] = coefficients[ZIGZAG[k]];

  double tmp[64];
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      double s = c[ROW_ORDER[0]][j] * x[i * 8 + ROW_ORDER[0]];
      for (int n = 1; n < 8; ++n) s += c[ROW_ORDER[n]][j] * x[i * 8 + ROW_ORDER[n]];
      tmp[i * 8 + j] = s;
    }
  }
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      double s = c[COLUMN_ORDER[0]][i] * tmp[COLUMN_ORDER[0] * 8 + j];
      for (int n = 1; n < 8; ++n) s += c[COLUMN_ORDER[n]][i] * tmp[COLUMN_ORDER[n] * 8 + j];
      // Clamped before the conversion, so no sum can overflow an int.
      block[i * 8 + j] = static_cast<std::int32_t>(std::clamp(std::floor(s + 0.5), -256.0, 255.0));
    }
  }
}

void DecodeBlockPlain(const std::int32_t levels[64], int qp, int type, std::int32_t block[64]) {
  std::int32_t coefficients[64];
  Dequantize(levels, qp, type, coefficients);
  InverseDctPlain(coefficients, INVERSE_DCT_TABLE, block);
}

void DecodeBlock(const std::int32_t levels[64], int qp, int type, std::int32_t block[64]) {
  ActiveInverseTransformKernels().decode_block(levels, qp, type, block);
}

void InverseDct(const std::int32_t coefficients[64], std::int32_t block[64]) {
  ActiveInverseTransformKernels().inverse_dct(coefficients, INVERSE_DCT_TABLE, block);
}

}  // namespace qorv::codec
