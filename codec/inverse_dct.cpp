// Inverse 8x8 DCT, shared with the decoder: the direct double-precision form over a cosine
// table. The accumulation orders are fixed so that sums that fall on a rounding boundary come
// out the same in encoder and decoder.
#include <algorithm>
#include <cmath>

#include "codec/inverse_dct_order.h"
#include "codec/kernels.h"
#include "encoder/transform/transform.h"

namespace qorv {

InverseDctTable inverse_dct_table;

namespace {

constexpr double kPiOver8 = 0.39269908169872414;
using namespace inverse_dct;

}  // namespace

void InitInverseDct() {
  auto& c = inverse_dct_table.c;
  for (int t = 0; t < 8; ++t) c[0][t] = std::sqrt(0.125);
  for (int f = 1; f < 8; ++f)
    for (int t = 0; t < 8; ++t) c[f][t] = 0.5 * std::cos(((t + 0.5) * f) * kPiOver8);
}

void InverseDctPlain(const std::int32_t coefficients[64], const InverseDctTable& cosines, std::int32_t block[64]) {
  const auto& c = cosines.c;
  double x[64];
  for (int k = 0; k < 64; ++k) x[k] = coefficients[kZigzag[k]];

  double tmp[64];
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      double s = c[kRowOrder[0]][j] * x[i * 8 + kRowOrder[0]];
      for (int n = 1; n < 8; ++n) s += c[kRowOrder[n]][j] * x[i * 8 + kRowOrder[n]];
      tmp[i * 8 + j] = s;
    }
  }
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      double s = c[kColumnOrder[0]][i] * tmp[kColumnOrder[0] * 8 + j];
      for (int n = 1; n < 8; ++n) s += c[kColumnOrder[n]][i] * tmp[kColumnOrder[n] * 8 + j];
      // Clamped before the conversion, so no sum can overflow an int.
      block[i * 8 + j] = static_cast<std::int32_t>(std::clamp(std::floor(s + 0.5), -256.0, 255.0));
    }
  }
}

void InverseDct(const std::int32_t coefficients[64], std::int32_t block[64]) {
  ActiveInverseTransformKernels().inverse_dct(coefficients, inverse_dct_table, block);
}

}  // namespace qorv
