// The shared kernel tables, one per CPU level. The AVX2 tables hold the SSE2 entries where a
// kernel has no AVX2 path; a build without the x86 kernels has the plain ones alone.
#include "codec/kernels.h"

namespace qorv::codec {

namespace {

constexpr InverseTransformKernels INVERSE_TRANSFORM_PLAIN{InverseDctPlain, DecodeBlockPlain};
// Entries are positional and must follow the member order of PredictionKernels. The two block
// predictors have the same function type once their array parameters decay to pointers, so
// swapping them would still compile, and a 16x16 write would then run past a 64-entry chroma
// block.
constexpr PredictionKernels PREDICTION_PLAIN{PredictLumaPlain, SubtractPredictionPlain, PredictLumaBlockPlain,
                                             PredictChromaBlockPlain};
// store and store_clipped share one type as well. Exchanged, they would compile, and out-of-range
// samples would wrap instead of being clamped.
constexpr StoreKernels STORE_PLAIN{ClipMacroblockPlain, StoreMacroblockPlain, StoreClippedPlain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr InverseTransformKernels INVERSE_TRANSFORM_SSE2{InverseDctSse2, DecodeBlockSse2};
constexpr PredictionKernels PREDICTION_SSE2{PredictLumaSse2, SubtractPredictionSse2, PredictLumaBlockSse2,
                                            PredictChromaBlockSse2};
constexpr StoreKernels STORE_SSE2{ClipMacroblockSse2, StoreMacroblockSse2, StoreClippedSse2};
constexpr InverseTransformKernels INVERSE_TRANSFORM_AVX2{InverseDctAvx2, DecodeBlockAvx2};
constexpr PredictionKernels PREDICTION_AVX2{PredictLumaSse2, SubtractPredictionSse2, PredictLumaBlockAvx2,
                                            PredictChromaBlockAvx2};

// The slot order plain, SSE2, AVX2 has to match the numeric values of CpuLevel, because the
// lookups below index with the cast enum.
constexpr const InverseTransformKernels* INVERSE_TRANSFORM[] = {&INVERSE_TRANSFORM_PLAIN, &INVERSE_TRANSFORM_SSE2,
                                                                 &INVERSE_TRANSFORM_AVX2};
constexpr const PredictionKernels* PREDICTION[] = {&PREDICTION_PLAIN, &PREDICTION_SSE2, &PREDICTION_AVX2};
constexpr const StoreKernels* STORE[] = {&STORE_PLAIN, &STORE_SSE2, &STORE_SSE2};
#else
// All three slots are filled here too, so the lookups need no conditional of their own and every
// level resolves to the plain table.
constexpr const InverseTransformKernels* INVERSE_TRANSFORM[] = {&INVERSE_TRANSFORM_PLAIN, &INVERSE_TRANSFORM_PLAIN,
                                                                 &INVERSE_TRANSFORM_PLAIN};
constexpr const PredictionKernels* PREDICTION[] = {&PREDICTION_PLAIN, &PREDICTION_PLAIN, &PREDICTION_PLAIN};
constexpr const StoreKernels* STORE[] = {&STORE_PLAIN, &STORE_PLAIN, &STORE_PLAIN};
#endif

}  // namespace

// The index is not range-checked, so level must be one of the three that have a slot. The
// reference is to a constant with static storage and stays valid for the whole run.
const InverseTransformKernels& InverseTransformKernelsFor(CpuLevel level) {
  return *INVERSE_TRANSFORM[static_cast<int>(level)];
}

const PredictionKernels& PredictionKernelsFor(CpuLevel level) { return *PREDICTION[static_cast<int>(level)]; }

const StoreKernels& StoreKernelsFor(CpuLevel level) { return *STORE[static_cast<int>(level)]; }

}  // namespace qorv::codec
