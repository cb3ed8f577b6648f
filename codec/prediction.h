// Half-pel interpolation of the reference luminance and the motion-compensated predictions.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/types.h"

namespace qorv {

std::vector<std::uint8_t> InterpolateImage(const std::uint8_t* lum, int w, int h);
void PredictLuma(int x, int y, const std::uint8_t* interpolated, std::int32_t prediction[256]);
void ChromaVector(int field_column, int field_row, int* cvx, int* cvy);
void PredictChroma(int x, int y, const Image& reference, MacroblockSamples& samples);
void Predict_MB(const Image& source, const Image& reference, const std::uint8_t* interpolated,
                int x, int y, MacroblockSamples& error);
void ReconstructInterMacroblock(const Image& reference, const std::uint8_t* interpolated,
                                const MacroblockSamples& residual, int x, int y,
                                MacroblockSamples& out);

// The encoder forms the prediction once and derives both the error and the reconstruction
// from it: the same values as Predict_MB and ReconstructInterMacroblock (the subtraction in
// SSE2).
void PredictInterMacroblock(const Image& reference, const std::uint8_t* interpolated, int x, int y,
                            MacroblockSamples& prediction);
void SubtractPrediction(const Image& source, int x, int y, const MacroblockSamples& prediction,
                        MacroblockSamples& error);

}  // namespace qorv
