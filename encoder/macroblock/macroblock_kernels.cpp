// The coded block pattern tables, one per CPU level; AVX2 runs the SSE2 entry.
#include "encoder/macroblock/macroblock_kernels.h"

namespace qorv::encoder {

namespace {

constexpr CodedBlockPatternKernels CODED_BLOCK_PATTERN_PLAIN{ComputeCbpPlain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr CodedBlockPatternKernels CODED_BLOCK_PATTERN_SSE2{ComputeCbpSse2};
constexpr const CodedBlockPatternKernels* CODED_BLOCK_PATTERN[] = {&CODED_BLOCK_PATTERN_PLAIN, &CODED_BLOCK_PATTERN_SSE2,
                                                                   &CODED_BLOCK_PATTERN_SSE2};
#else
constexpr const CodedBlockPatternKernels* CODED_BLOCK_PATTERN[] = {&CODED_BLOCK_PATTERN_PLAIN, &CODED_BLOCK_PATTERN_PLAIN,
                                                                   &CODED_BLOCK_PATTERN_PLAIN};
#endif

}  // namespace

const CodedBlockPatternKernels& CodedBlockPatternKernelsFor(codec::CpuLevel level) {
  return *CODED_BLOCK_PATTERN[static_cast<int>(level)];
}

}  // namespace qorv::encoder
