// The shared kernel tables, one per CPU level. None of these kernels has an AVX2 path, so the
// AVX2 level runs the SSE2 tables; a build without the x86 kernels has the plain ones alone.
#include "codec/kernels.h"

namespace qorv {

namespace {

constexpr InverseTransformKernels kInverseTransformPlain{InverseDctPlain};
constexpr PredictionKernels kPredictionPlain{PredictLumaPlain, SubtractPredictionPlain};
constexpr StoreKernels kStorePlain{ClipMacroblockPlain, StoreMacroblockPlain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr InverseTransformKernels kInverseTransformSse2{InverseDctSse2};
constexpr PredictionKernels kPredictionSse2{PredictLumaSse2, SubtractPredictionSse2};
constexpr StoreKernels kStoreSse2{ClipMacroblockSse2, StoreMacroblockSse2};

constexpr const InverseTransformKernels* kInverseTransform[] = {&kInverseTransformPlain, &kInverseTransformSse2,
                                                                 &kInverseTransformSse2};
constexpr const PredictionKernels* kPrediction[] = {&kPredictionPlain, &kPredictionSse2, &kPredictionSse2};
constexpr const StoreKernels* kStore[] = {&kStorePlain, &kStoreSse2, &kStoreSse2};
#else
constexpr const InverseTransformKernels* kInverseTransform[] = {&kInverseTransformPlain, &kInverseTransformPlain,
                                                                 &kInverseTransformPlain};
constexpr const PredictionKernels* kPrediction[] = {&kPredictionPlain, &kPredictionPlain, &kPredictionPlain};
constexpr const StoreKernels* kStore[] = {&kStorePlain, &kStorePlain, &kStorePlain};
#endif

}  // namespace

const InverseTransformKernels& InverseTransformKernelsFor(CpuLevel level) {
  return *kInverseTransform[static_cast<int>(level)];
}

const PredictionKernels& PredictionKernelsFor(CpuLevel level) { return *kPrediction[static_cast<int>(level)]; }

const StoreKernels& StoreKernelsFor(CpuLevel level) { return *kStore[static_cast<int>(level)]; }

}  // namespace qorv
