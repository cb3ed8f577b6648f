// Forward 8x8 DCT: a separable single-precision butterfly, rows first, then columns.
// The points where results are rounded to float are fixed so that the levels of a given input
// are reproducible; intermediate expressions run in double.
#include <cmath>

#include "encoder/transform/forward_dct_constants.h"
#include "encoder/transform/transform.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

namespace {

using namespace forward_dct;

inline float F(double v) { return static_cast<float>(v); }
inline double D(float v) { return static_cast<double>(v); }

// One-dimensional transform of eight floats spaced `stride` apart, in place.
void Transform8(float* x, int stride) {
  float a[8];
  for (int j = 0; j < 4; ++j) {
    a[j] = F(D(x[j * stride]) + D(x[(7 - j) * stride]));
    a[7 - j] = F(D(x[j * stride]) - D(x[(7 - j) * stride]));
  }
  const float e0 = F(D(a[0]) + D(a[3]));
  const float e1 = F(D(a[1]) + D(a[2]));
  const float e2 = F(D(a[1]) - D(a[2]));
  const float e3 = F(D(a[0]) - D(a[3]));
  const float e5 = F((D(a[6]) - D(a[5])) * D(C0));
  const float e6 = F((D(a[6]) + D(a[5])) * D(C0));
  const float g4 = F(D(a[4]) + D(e5));
  const float g5 = F(D(a[4]) - D(e5));
  const float g6 = F(D(a[7]) - D(e6));
  const float g7 = F(D(a[7]) + D(e6));

  x[0 * stride] = F((D(e0) + D(e1)) * D(C4));
  x[4 * stride] = F((D(e0) - D(e1)) * D(C4));
  // y2 takes the differences unrounded, y6 the rounded e2 and e3.
  x[2 * stride] = F((D(a[1]) - D(a[2])) * D(C6) + (D(a[0]) - D(a[3])) * D(C2));
  x[6 * stride] = F(D(e3) * D(C6) - D(e2) * D(C2));
  x[1 * stride] = F(D(g4) * D(C7) + D(g7) * D(C1));
  x[7 * stride] = F(D(g7) * D(C7) - D(g4) * D(C1));
  x[5 * stride] = F(D(g6) * D(C5) + D(g5) * D(C3));
  x[3 * stride] = F(D(g6) * D(C3) - D(g5) * D(C5));
}

// Column pass of the row-pass matrix, in place, then the levels in zigzag order; conversion
// truncates toward zero.
void ColumnPassPlain(float m[64], std::int32_t coefficients[64]) {
  for (int column = 0; column < 8; ++column) Transform8(m + column, 8);
  for (int k = 0; k < 64; ++k) coefficients[codec::ZIGZAG[k]] = static_cast<std::int32_t>(m[k]);
}

}  // namespace

void ForwardDctRowsPlain(const std::int32_t block[64], float rows[64]) {
  for (int k = 0; k < 64; ++k) rows[k] = static_cast<float>(block[k]);
  for (int row = 0; row < 8; ++row) Transform8(rows + row * 8, 1);
}

void ForwardDctPlain(const std::int32_t block[64], std::int32_t coefficients[64]) {
  float m[64];
  ForwardDctRowsPlain(block, m);
  ColumnPassPlain(m, coefficients);
}

bool InterForwardDctPlain(const std::int32_t block[64], int qp, std::int32_t coefficients[64]) {
  float m[64];
  ForwardDctRowsPlain(block, m);
  if (ColumnsQuantizeToZeroPlain(m, qp)) return false;
  ColumnPassPlain(m, coefficients);
  return true;
}

bool InterForwardDct(const std::int32_t block[64], int qp, std::int32_t coefficients[64]) {
  return ActiveTransformKernels().inter_forward_dct(block, qp, coefficients);
}

void ForwardDct(const std::int32_t block[64], std::int32_t coefficients[64]) {
  ActiveTransformKernels().forward_dct(block, coefficients);
}

}  // namespace qorv::encoder
