// The forward transform and quantizer tables, one per CPU level. Neither has an AVX2 path, so
// the AVX2 level runs the SSE2 tables; a build without the x86 kernels has the plain ones alone.
#include "encoder/transform/transform_kernels.h"

namespace qorv {

namespace {

constexpr TransformKernels kTransformPlain{ForwardDctPlain, InterForwardDctPlain};
constexpr QuantizerKernels kQuantizerPlain{QuantizePlain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr TransformKernels kTransformSse2{ForwardDctSse2, InterForwardDctSse2};
constexpr QuantizerKernels kQuantizerSse2{QuantizeSse2};

constexpr const TransformKernels* kTransform[] = {&kTransformPlain, &kTransformSse2, &kTransformSse2};
constexpr const QuantizerKernels* kQuantizer[] = {&kQuantizerPlain, &kQuantizerSse2, &kQuantizerSse2};
#else
constexpr const TransformKernels* kTransform[] = {&kTransformPlain, &kTransformPlain, &kTransformPlain};
constexpr const QuantizerKernels* kQuantizer[] = {&kQuantizerPlain, &kQuantizerPlain, &kQuantizerPlain};
#endif

}  // namespace

const TransformKernels& TransformKernelsFor(CpuLevel level) { return *kTransform[static_cast<int>(level)]; }

const QuantizerKernels& QuantizerKernelsFor(CpuLevel level) { return *kQuantizer[static_cast<int>(level)]; }

}  // namespace qorv
