// The block kernels behind ForwardDct, Quantize, Dequantize and InverseDct: a plain path as
// written and a fast path of each that gives exactly the same results. The public routines of
// transform.h run the fast paths.
#pragma once

#include <cstdint>

namespace qorv {

void ForwardDctPlain(const std::int32_t block[64], std::int32_t coefficients[64]);
// Four rows (then four columns) at a time, in float where that is exact, else in double.
void ForwardDctSse2(const std::int32_t block[64], std::int32_t coefficients[64]);

void QuantizePlain(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]);
// Divides only where the level can be non-zero.
void QuantizeSse2(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]);

void InverseDctPlain(const std::int32_t coefficients[64], std::int32_t block[64]);
// Leaves out the products of zero coefficients and works on two output positions at once;
// every output keeps the accumulation order of the plain path.
void InverseDctSparse(const std::int32_t coefficients[64], std::int32_t block[64]);

// True when the block's inter levels (types other than INTRA and INTRA_Q) at quantizer qp are
// all 0 for certain, judged from its absolute sum alone; then the transform can be left out.
bool InterBlockQuantizesToZero(const std::int32_t block[64], int qp);

}  // namespace qorv
