// The coded block pattern with SSE2: sixteen levels of a block tested at once.
#include <emmintrin.h>

#include "encoder/macroblock/macroblock_kernels.h"

namespace qorv::encoder {

int ComputeCbpSse2(const codec::MacroblockCoefficients& levels, int type) {
  const bool intra = type == codec::INTRA || type == codec::INTRA_Q;
  const __m128i first_mask = _mm_set_epi32(-1, -1, -1, intra ? 0 : -1);
  int cbp = 0;
  for (int b = 0; b < 6; ++b) {
    const __m128i* p = reinterpret_cast<const __m128i*>(levels.data() + 64 * b);
    __m128i any = _mm_and_si128(_mm_loadu_si128(p), first_mask);
    for (int i = 1; i < 16; ++i) any = _mm_or_si128(any, _mm_loadu_si128(p + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) cbp |= BLOCK_BIT[b];
  }
  return cbp;
}

}  // namespace qorv::encoder
