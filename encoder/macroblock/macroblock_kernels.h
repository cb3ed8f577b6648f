// The coded block pattern kernel: one table per CPU level, each entry giving the plain result.
#pragma once

#include "codec/cpu_level.h"
#include "codec/types.h"

namespace qorv::encoder {

// Pattern bit of each block: Y1, Y2, Y3, Y4, Cb, Cr.
constexpr int BLOCK_BIT[6] = {32, 16, 8, 4, 2, 1};

struct CodedBlockPatternKernels {
  // The pattern bits of the blocks with a level other than 0 (an intra block's DC left out).
  int (*coded_block_pattern)(const codec::MacroblockCoefficients& levels, int type);
};

const CodedBlockPatternKernels& CodedBlockPatternKernelsFor(codec::CpuLevel level);

inline const CodedBlockPatternKernels& ActiveCodedBlockPatternKernels() {
  return codec::ActiveTable<CodedBlockPatternKernels, CodedBlockPatternKernelsFor>();
}

int ComputeCbpPlain(const codec::MacroblockCoefficients& levels, int type);
int ComputeCbpSse2(const codec::MacroblockCoefficients& levels, int type);

}  // namespace qorv::encoder
