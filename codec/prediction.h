// Motion-compensated prediction shared by encoder and decoder: the half-pel interpolation of
// a reference luminance, the luminance prediction from it or straight from the reference,
// and the chrominance prediction with the derived chroma vector. Both luminance forms give
// the same samples.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/picture_geometry.h"
#include "codec/types.h"

namespace qorv::codec {

// The 2w x 2h half-pel plane of a w x h luminance plane; throws std::bad_alloc.
std::vector<std::uint8_t> InterpolateImage(const std::uint8_t* lum, int w, int h);

// Luminance prediction of the macroblock at (x, y) with vector v, from the interpolated plane
// of a picture `pels` wide.
void PredictLuma(const MotionVector& v, int pels, int x, int y, const std::uint8_t* interpolated,
                 std::int32_t prediction[256]);

// The 16x16 samples at full-pel position (x, y) plus the half-pel offsets (0 or 1), read
// straight from the reference luminance: only the samples the vector points at. Rounding 1
// (the picture header's rounding type) rounds half-pel averages down instead of up.
void PredictLumaBlock(const std::uint8_t* lum, int pels, int lines, int x, int y, int half_x, int half_y,
                      std::int32_t prediction[256], int rounding = 0);

// Luminance half-pel units to chrominance half-sample units: quarter and three-quarter
// positions become half positions.
constexpr int ChromaComponent(int v) { return v % 4 == 0 ? v >> 1 : (v >> 1) | 1; }

// The chroma vector of an INTER or INTER_Q vector; false (and a zero vector) for any other type.
bool ChromaVector(const MotionVector& v, int* cvx, int* cvy);

// error = source - prediction of the macroblock at luminance position (x, y).
void SubtractPrediction(const PictureGeometry& size, const Image& source, int x, int y,
                        const MacroblockSamples& prediction, MacroblockSamples& error);

// Chrominance prediction (entries 256..383 of `samples`) of the macroblock at luminance
// position (x, y) with vector v; an illegal type predicts with the zero vector. Rounding as
// for PredictLumaBlock.
void PredictChroma(const PictureGeometry& size, const MotionVector& v, int x, int y, const Image& reference,
                   MacroblockSamples& samples, int rounding = 0);

}  // namespace qorv::codec
