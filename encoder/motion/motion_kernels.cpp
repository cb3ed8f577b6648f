// The tables of the fast search's kernels, one per CPU level: AVX2 has a candidate scan of
// its own and the SSE2 entries otherwise; a build without the x86 kernels has the plain table
// alone.
#include "encoder/motion/motion_kernels.h"

#include "encoder/motion/candidate_scan.h"
#include "encoder/motion/sad_kernels.h"

namespace qorv {

namespace {

constexpr MotionKernels kMotionPlain{SadFullPlain,       DeviationPlain,      BlockSumPlain,    BlockSums4x4Plain,
                                     ScanCandidatesPlain, BuildPhasesPlain,    BuildSums4x4Plain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr MotionKernels kMotionSse2{SadFullSse2,       DeviationSse2,   BlockSumSse2,    BlockSums4x4Sse2,
                                    ScanCandidatesSse2, BuildPhasesSse2, BuildSums4x4Sse2};
constexpr MotionKernels kMotionAvx2 = [] {
  MotionKernels kernels = kMotionSse2;
  kernels.scan_candidates = ScanCandidatesAvx2;
  return kernels;
}();

constexpr const MotionKernels* kMotion[] = {&kMotionPlain, &kMotionSse2, &kMotionAvx2};
#else
constexpr const MotionKernels* kMotion[] = {&kMotionPlain, &kMotionPlain, &kMotionPlain};
#endif

}  // namespace

const MotionKernels& MotionKernelsFor(CpuLevel level) { return *kMotion[static_cast<int>(level)]; }

}  // namespace qorv
