// Coded block pattern: which of the six blocks carry levels worth sending.
#include "encoder/macroblock/macroblock_syntax.h"

namespace qorv {

namespace {

// Pattern bit of each block: Y1, Y2, Y3, Y4, Cb, Cr.
constexpr int kBlockBit[6] = {32, 16, 8, 4, 2, 1};

}  // namespace

int ComputeCbp(const MacroblockCoefficients& levels, int type) {
  // An intra block's DC is sent anyway, so only its AC levels count.
  const int first = (type == INTRA || type == INTRA_Q) ? 1 : 0;
  int cbp = 0;
  for (int b = 0; b < 6; ++b) {
    for (int i = first; i < 64; ++i) {
      if (levels[64 * b + i] != 0) {
        cbp |= kBlockBit[b];
        break;
      }
    }
  }
  return cbp;
}

}  // namespace qorv
