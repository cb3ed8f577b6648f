// The tables of the fast search's kernels, one per CPU level: AVX2 has a candidate scan of
// its own and the SSE2 entries otherwise; a build without the x86 kernels has the plain table
// alone.
#include "encoder/motion/motion_kernels.h"

#include "encoder/motion/candidate_scan.h"
#include "encoder/motion/sad_kernels.h"

namespace qorv::encoder {

namespace {

constexpr MotionKernels MOTION_PLAIN{SadFullPlain,       DeviationPlain,      BlockSumPlain,    BlockSums4x4Plain,
                                     ScanCandidatesPlain, BuildPhasesPlain,    BuildSums4x4Plain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr MotionKernels MOTION_SSE2{SadFullSse2,       DeviationSse2,   BlockSumSse2,    BlockSums4x4Sse2,
                                    ScanCandidatesSse2, BuildPhasesSse2, BuildSums4x4Sse2};
constexpr MotionKernels MOTION_AVX2 = [] {
  MotionKernels kernels = MOTION_SSE2;
  kernels.scan_candidates = ScanCandidatesAvx2;
  return kernels;
}();

constexpr const MotionKernels* MOTION[] = {&MOTION_PLAIN, &MOTION_SSE2, &MOTION_AVX2};
#else
constexpr const MotionKernels* MOTION[] = {&MOTION_PLAIN, &MOTION_PLAIN, &MOTION_PLAIN};
#endif

}  // namespace

const MotionKernels& MotionKernelsFor(codec::CpuLevel level) { return *MOTION[static_cast<int>(level)]; }

}  // namespace qorv::encoder
