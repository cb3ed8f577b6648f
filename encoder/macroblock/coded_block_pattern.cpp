// Coded block pattern: which of the six blocks carry levels worth sending.
#include "encoder/macroblock/macroblock_kernels.h"
#include "encoder/macroblock/macroblock_syntax.h"

namespace qorv::encoder {

int ComputeCbpPlain(const codec::MacroblockCoefficients& levels, int type) {
  // An intra block's DC is sent anyway, so only its AC levels count.
  const int first = (type == codec::INTRA || type == codec::INTRA_Q) ? 1 : 0;
  int cbp = 0;
  for (int b = 0; b < 6; ++b) {
    for (int i = first; i < 64; ++i) {
      if (levels[64 * b + i] != 0) {
        cbp |= BLOCK_BIT[b];
        break;
      }
    }
  }
  return cbp;
}

int ComputeCbp(const codec::MacroblockCoefficients& levels, int type) {
  return ActiveCodedBlockPatternKernels().coded_block_pattern(levels, type);
}

}  // namespace qorv::encoder
