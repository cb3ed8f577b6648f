// Kernel tables of the code the encoder and the decoder share: the inverse transform, the
// inter prediction and the store of reconstructed macroblocks. One table per CPU level; every
// entry of a level gives exactly the results of the plain entry. A level without an entry of
// its own holds the entry of the level below.
#pragma once

#include <cstdint>

#include "codec/cpu_level.h"
#include "codec/types.h"

namespace qorv::codec {

struct InverseDctTable;

struct InverseTransformKernels {
  // 8x8 inverse DCT of coefficients in zigzag order, over the cosine table.
  void (*inverse_dct)(const std::int32_t coefficients[64], const InverseDctTable& cosines, std::int32_t block[64]);
  // Levels of one block (zigzag order) to samples: Dequantize at qp for a macroblock of `type`,
  // then the inverse DCT over INVERSE_DCT_TABLE.
  void (*decode_block)(const std::int32_t levels[64], int qp, int type, std::int32_t block[64]);
};

struct PredictionKernels {
  // Every other sample of 16 lines of the interpolated plane, from `first`, line step `stride`.
  void (*predict_luma)(const std::uint8_t* first, int stride, std::int32_t prediction[256]);
  // error = source - prediction over a macroblock whose samples start at lum (line length
  // pels) and at cr, cb (line length chroma_pels).
  void (*subtract_prediction)(const std::uint8_t* lum, int pels, const std::uint8_t* cr, const std::uint8_t* cb,
                              int chroma_pels, const MacroblockSamples& prediction, MacroblockSamples& error);
  // The 16x16 luminance and 8x8 chrominance predictions straight from a reference plane:
  // `first` is the full-pel position, line step `stride`, the half offsets 0 or 1 (read the
  // sample to the right, below); rounding 1 rounds the averages down. Every sample read lies
  // inside the plane.
  void (*predict_luma_block)(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                             std::int32_t prediction[256]);
  void (*predict_chroma_block)(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                               std::int32_t prediction[64]);
};

struct StoreKernels {
  // Every sample clamped to 0..255.
  void (*clip)(MacroblockSamples& samples);
  // The low 8 bits of each value into the planes, at lum (line length pels) and cr, cb (line
  // length chroma_pels).
  void (*store)(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr, std::uint8_t* cb,
                int chroma_pels);
  // clip, then store, in one pass; the samples stay as they are.
  void (*store_clipped)(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                        std::uint8_t* cb, int chroma_pels);
};

const InverseTransformKernels& InverseTransformKernelsFor(CpuLevel level);
const PredictionKernels& PredictionKernelsFor(CpuLevel level);
const StoreKernels& StoreKernelsFor(CpuLevel level);

// The tables of the process's level (ActiveCpuLevel), looked up once.
inline const InverseTransformKernels& ActiveInverseTransformKernels() {
  return ActiveTable<InverseTransformKernels, InverseTransformKernelsFor>();
}
inline const PredictionKernels& ActivePredictionKernels() {
  return ActiveTable<PredictionKernels, PredictionKernelsFor>();
}
inline const StoreKernels& ActiveStoreKernels() { return ActiveTable<StoreKernels, StoreKernelsFor>(); }

// The entries. The inverse DCT's SSE2 and AVX2 paths leave out the products of zero
// coefficients and work on two or four output positions at once; every output keeps the plain
// accumulation order.
void InverseDctPlain(const std::int32_t coefficients[64], const InverseDctTable& cosines, std::int32_t block[64]);
void InverseDctSse2(const std::int32_t coefficients[64], const InverseDctTable& cosines, std::int32_t block[64]);
void InverseDctAvx2(const std::int32_t coefficients[64], const InverseDctTable& cosines, std::int32_t block[64]);
// The AVX2 block decode dequantizes the non-zero levels alone, straight into the transform.
void DecodeBlockPlain(const std::int32_t levels[64], int qp, int type, std::int32_t block[64]);
void DecodeBlockSse2(const std::int32_t levels[64], int qp, int type, std::int32_t block[64]);
void DecodeBlockAvx2(const std::int32_t levels[64], int qp, int type, std::int32_t block[64]);
void PredictLumaPlain(const std::uint8_t* first, int stride, std::int32_t prediction[256]);
void PredictLumaSse2(const std::uint8_t* first, int stride, std::int32_t prediction[256]);
void SubtractPredictionPlain(const std::uint8_t* lum, int pels, const std::uint8_t* cr, const std::uint8_t* cb,
                             int chroma_pels, const MacroblockSamples& prediction, MacroblockSamples& error);
void SubtractPredictionSse2(const std::uint8_t* lum, int pels, const std::uint8_t* cr, const std::uint8_t* cb,
                            int chroma_pels, const MacroblockSamples& prediction, MacroblockSamples& error);
void PredictLumaBlockPlain(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                           std::int32_t prediction[256]);
void PredictLumaBlockSse2(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                          std::int32_t prediction[256]);
void PredictLumaBlockAvx2(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                          std::int32_t prediction[256]);
void PredictChromaBlockPlain(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                             std::int32_t prediction[64]);
void PredictChromaBlockSse2(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                            std::int32_t prediction[64]);
void PredictChromaBlockAvx2(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                            std::int32_t prediction[64]);
void ClipMacroblockPlain(MacroblockSamples& samples);
void ClipMacroblockSse2(MacroblockSamples& samples);
void StoreMacroblockPlain(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                          std::uint8_t* cb, int chroma_pels);
void StoreMacroblockSse2(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                         std::uint8_t* cb, int chroma_pels);
void StoreClippedPlain(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                       std::uint8_t* cb, int chroma_pels);
void StoreClippedSse2(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                      std::uint8_t* cb, int chroma_pels);

}  // namespace qorv::codec
