// The test that lets the encoder leave out the forward transform of inter blocks whose levels
// are all 0.
#include <cstdlib>

#include "encoder/transform/transform_kernels.h"

namespace qorv {

// Every basis function of the 8x8 transform is at most 1/2 x 1/2 in magnitude, so no
// coefficient exceeds a quarter of the block's absolute sum; the float roundings add less than
// 1e-4 of it. An inter level is 0 while the truncated coefficient is below 2 QP + QP/2, so an
// absolute sum below four times that bound gives 64 zero levels.
bool InterBlockQuantizesToZero(const std::int32_t block[64], int qp) {
  if (qp <= 0) return false;
  const int limit = 4 * (2 * qp + qp / 2);
  int sum = 0;
  for (int k = 0; k < 64; ++k) sum += std::abs(block[k]);
  return sum < limit;
}

}  // namespace qorv
