// The forward transform and quantizer tables, one per CPU level. The AVX2 level has its own
// zero-block test and runs the SSE2 entries otherwise; a build without the x86 kernels has the
// plain ones alone.
#include "encoder/transform/transform_kernels.h"

namespace qorv::encoder {

namespace {

constexpr TransformKernels TRANSFORM_PLAIN{ForwardDctPlain, InterForwardDctPlain, InterBlockQuantizesToZeroPlain};
constexpr QuantizerKernels QUANTIZER_PLAIN{QuantizePlain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr TransformKernels TRANSFORM_SSE2{ForwardDctSse2, InterForwardDctSse2, InterBlockQuantizesToZeroSse2};
constexpr TransformKernels TRANSFORM_AVX2{ForwardDctSse2, InterForwardDctSse2, InterBlockQuantizesToZeroAvx2};
constexpr QuantizerKernels QUANTIZER_SSE2{QuantizeSse2};

constexpr const TransformKernels* TRANSFORM[] = {&TRANSFORM_PLAIN, &TRANSFORM_SSE2, &TRANSFORM_AVX2};
constexpr const QuantizerKernels* QUANTIZER[] = {&QUANTIZER_PLAIN, &QUANTIZER_SSE2, &QUANTIZER_SSE2};
#else
constexpr const TransformKernels* TRANSFORM[] = {&TRANSFORM_PLAIN, &TRANSFORM_PLAIN, &TRANSFORM_PLAIN};
constexpr const QuantizerKernels* QUANTIZER[] = {&QUANTIZER_PLAIN, &QUANTIZER_PLAIN, &QUANTIZER_PLAIN};
#endif

}  // namespace

const TransformKernels& TransformKernelsFor(codec::CpuLevel level) { return *TRANSFORM[static_cast<int>(level)]; }

const QuantizerKernels& QuantizerKernelsFor(codec::CpuLevel level) { return *QUANTIZER[static_cast<int>(level)]; }

}  // namespace qorv::encoder
