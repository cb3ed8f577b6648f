// Coded block pattern: which of the six blocks carry levels worth sending.
#include <emmintrin.h>

#include "encoder/macroblock/macroblock_kernels.h"
#include "encoder/macroblock/macroblock_syntax.h"

namespace qorv {

namespace {

// Pattern bit of each block: Y1, Y2, Y3, Y4, Cb, Cr.
constexpr int kBlockBit[6] = {32, 16, 8, 4, 2, 1};

}  // namespace

int ComputeCbpPlain(const MacroblockCoefficients& levels, int type) {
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

int ComputeCbpSse2(const MacroblockCoefficients& levels, int type) {
  const bool intra = type == INTRA || type == INTRA_Q;
  const __m128i first_mask = _mm_set_epi32(-1, -1, -1, intra ? 0 : -1);
  int cbp = 0;
  for (int b = 0; b < 6; ++b) {
    const __m128i* p = reinterpret_cast<const __m128i*>(levels.data() + 64 * b);
    __m128i any = _mm_and_si128(_mm_loadu_si128(p), first_mask);
    for (int i = 1; i < 16; ++i) any = _mm_or_si128(any, _mm_loadu_si128(p + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) cbp |= kBlockBit[b];
  }
  return cbp;
}

int ComputeCbp(const MacroblockCoefficients& levels, int type) { return ComputeCbpSse2(levels, type); }

}  // namespace qorv
