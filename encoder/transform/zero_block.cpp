// The test that lets the encoder leave out the forward transform of inter blocks whose levels
// are all 0.
#include <cstdlib>

#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

// Every basis function of the 8x8 transform is at most 1/2 x 1/2 in magnitude, so no
// coefficient exceeds a quarter of the block's absolute sum S; the float roundings add less
// than 1e-4 of it. An inter level is 0 while the truncated coefficient is below L = 2 QP +
// QP/2, so S < 4 L gives 64 zero levels.
//
// The transform is orthonormal, so no coefficient exceeds the root of the block's energy E (the
// sum of its squared values) either, which holds the flat, noisy errors the sum lets through.
// The float roundings of the transform and of its constants stay far below 1/2 % of that root
// (S is at most 8 times it), so 1.01 E < L^2 gives 64 zero levels too. Since E >= S^2 / 64,
// that needs S < 8 L: every value is then below 8 x 77 and its square fits 16-bit products.
bool InterBlockQuantizesToZeroPlain(const std::int32_t block[64], int qp) {
  if (qp <= 0) return false;
  const int limit = 2 * qp + qp / 2;
  int sum = 0;
  for (int k = 0; k < 64; ++k) sum += std::abs(block[k]);
  if (sum < 4 * limit) return true;
  if (sum >= 8 * limit) return false;
  int energy = 0;
  for (int k = 0; k < 64; ++k) energy += block[k] * block[k];
  return 101 * energy < 100 * limit * limit;
}

bool InterBlockQuantizesToZero(const std::int32_t block[64], int qp) {
  return ActiveTransformKernels().inter_block_zero(block, qp);
}

}  // namespace qorv::encoder
