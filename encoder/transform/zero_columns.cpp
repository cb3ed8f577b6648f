// The test that lets an inter block stop after the row pass of the forward transform: every
// level of the column pass is shown to be 0 without computing the column pass exactly.
//
// An inter level is 0 while the truncated coefficient is below L = 2 QP + QP/2. Two bounds of
// a column's outputs, tried in turn:
// - the column's absolute sum S times the largest basis value 0.4904, below S / 2 with room
//   for the float roundings;
// - the butterfly of the column pass evaluated in float alone: each of its few dozen roundings
//   is at most 2^-24 of a value below 3 S, so it and the exact pass differ by less than
//   S / 2^14; S / 1024 is added as margin.
#include <cmath>

#include "encoder/transform/forward_dct_constants.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

namespace {

using namespace forward_dct;

// The largest output magnitude of the butterfly of x[0], x[8], ..., x[56], in float.
float ColumnEstimate(const float* x) {
  const float a0 = x[0] + x[56], a7 = x[0] - x[56];
  const float a1 = x[8] + x[48], a6 = x[8] - x[48];
  const float a2 = x[16] + x[40], a5 = x[16] - x[40];
  const float a3 = x[24] + x[32], a4 = x[24] - x[32];
  const float e0 = a0 + a3, e1 = a1 + a2, e2 = a1 - a2, e3 = a0 - a3;
  const float e5 = (a6 - a5) * C0, e6 = (a6 + a5) * C0;
  const float g4 = a4 + e5, g5 = a4 - e5, g6 = a7 - e6, g7 = a7 + e6;
  const float y[8] = {(e0 + e1) * C4,          g4 * C7 + g7 * C1, e2 * C6 + e3 * C2, g6 * C3 - g5 * C5,
                      (e0 - e1) * C4,          g6 * C5 + g5 * C3, e3 * C6 - e2 * C2, g7 * C7 - g4 * C1};
  float largest = 0.0f;
  for (float v : y) largest = std::fmax(largest, std::fabs(v));
  return largest;
}

}  // namespace

bool ColumnsQuantizeToZeroPlain(const float rows[64], int qp) {
  if (qp <= 0) return false;
  const float limit = static_cast<float>(2 * qp + qp / 2);
  float sums[8];
  bool small = true;
  for (int column = 0; column < 8; ++column) {
    float sum = 0.0f;
    for (int r = 0; r < 8; ++r) sum += std::fabs(rows[8 * r + column]);
    sums[column] = sum;
    small = small && sum * 0.5f < limit;
  }
  if (small) return true;
  for (int column = 0; column < 8; ++column)
    if (!(ColumnEstimate(rows + column) + sums[column] * (1.0f / 1024) < limit)) return false;
  return true;
}

}  // namespace qorv::encoder
