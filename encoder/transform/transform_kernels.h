// The block kernels behind ForwardDct, InterForwardDct and Quantize: one table per CPU level
// (codec/cpu_level.h), each entry giving exactly the results of the plain entry. The public
// routines of transform.h run the entries of the process's level.
#pragma once

#include <cstdint>

#include "codec/cpu_level.h"

namespace qorv::encoder {

struct TransformKernels {
  // 8x8 forward DCT, levels in zigzag order.
  void (*forward_dct)(const std::int32_t block[64], std::int32_t coefficients[64]);
  // The forward DCT of an inter block, stopped after the row pass when ColumnsQuantizeToZero
  // holds: returns false then and leaves `coefficients` alone.
  bool (*inter_forward_dct)(const std::int32_t block[64], int qp, std::int32_t coefficients[64]);
  // InterBlockQuantizesToZero.
  bool (*inter_block_zero)(const std::int32_t block[64], int qp);
};

struct QuantizerKernels {
  void (*quantize)(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]);
};

const TransformKernels& TransformKernelsFor(codec::CpuLevel level);
const QuantizerKernels& QuantizerKernelsFor(codec::CpuLevel level);

inline const TransformKernels& ActiveTransformKernels() {
  return codec::ActiveTable<TransformKernels, TransformKernelsFor>();
}
inline const QuantizerKernels& ActiveQuantizerKernels() {
  return codec::ActiveTable<QuantizerKernels, QuantizerKernelsFor>();
}

void ForwardDctPlain(const std::int32_t block[64], std::int32_t coefficients[64]);
// Four rows (then four columns) at a time, in float where that is exact, else in double.
void ForwardDctSse2(const std::int32_t block[64], std::int32_t coefficients[64]);
// The row pass of ForwardDctPlain alone: the float matrix, row by row, before the columns.
void ForwardDctRowsPlain(const std::int32_t block[64], float rows[64]);

// True when the column pass of `rows` (the row-pass matrix) cannot give an inter level other
// than 0 at quantizer qp (zero_columns.cpp). Both paths do the same float operations in
// the same order and agree.
bool ColumnsQuantizeToZeroPlain(const float rows[64], int qp);
bool ColumnsQuantizeToZeroSse2(const float rows[64], int qp);  // rows 16-byte aligned
bool InterForwardDctPlain(const std::int32_t block[64], int qp, std::int32_t coefficients[64]);
bool InterForwardDctSse2(const std::int32_t block[64], int qp, std::int32_t coefficients[64]);

void QuantizePlain(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]);
// Divides only where the level can be non-zero.
void QuantizeSse2(const std::int32_t coefficients[64], int qp, int type, std::int32_t levels[64]);

// True when the block's inter levels (types other than INTRA and INTRA_Q) at quantizer qp are
// all 0 for certain, judged from its absolute sum and its energy; then the transform can be
// left out.
bool InterBlockQuantizesToZero(const std::int32_t block[64], int qp);
bool InterBlockQuantizesToZeroPlain(const std::int32_t block[64], int qp);
bool InterBlockQuantizesToZeroSse2(const std::int32_t block[64], int qp);
bool InterBlockQuantizesToZeroAvx2(const std::int32_t block[64], int qp);
// ForwardDct of an inter block unless its row pass proves every level at qp 0 (returns false
// then, without coefficients).
bool InterForwardDct(const std::int32_t block[64], int qp, std::int32_t coefficients[64]);

}  // namespace qorv::encoder
