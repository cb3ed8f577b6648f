// The coded block pattern tables, one per CPU level; AVX2 runs the SSE2 entry.
#include "encoder/macroblock/macroblock_kernels.h"

namespace qorv {

namespace {

constexpr CodedBlockPatternKernels kCodedBlockPatternPlain{ComputeCbpPlain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr CodedBlockPatternKernels kCodedBlockPatternSse2{ComputeCbpSse2};
constexpr const CodedBlockPatternKernels* kCodedBlockPattern[] = {&kCodedBlockPatternPlain, &kCodedBlockPatternSse2,
                                                                   &kCodedBlockPatternSse2};
#else
constexpr const CodedBlockPatternKernels* kCodedBlockPattern[] = {&kCodedBlockPatternPlain, &kCodedBlockPatternPlain,
                                                                   &kCodedBlockPatternPlain};
#endif

}  // namespace

const CodedBlockPatternKernels& CodedBlockPatternKernelsFor(CpuLevel level) {
  return *kCodedBlockPattern[static_cast<int>(level)];
}

}  // namespace qorv
