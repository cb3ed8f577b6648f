// The encoder's motion-compensated prediction of a macroblock of a P picture, from the
// vector field of the picture: the prediction, the prediction error, and the reconstruction.
#pragma once

#include <cstdint>

#include "codec/types.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

// Luminance from the interpolated plane, chrominance from the reference, with the vector of
// the macroblock at luminance position (x, y).
void PredictInterMacroblock(EncoderContext& e, const Image& reference, const std::uint8_t* interpolated, int x, int y,
                            MacroblockSamples& prediction);

// The prediction error, and the reconstruction from a residual: the same values as the two
// routines above, formed separately.
void Predict_MB(EncoderContext& e, const Image& source, const Image& reference, const std::uint8_t* interpolated,
                int x, int y, MacroblockSamples& error);
void ReconstructInterMacroblock(EncoderContext& e, const Image& reference, const std::uint8_t* interpolated,
                                const MacroblockSamples& residual, int x, int y, MacroblockSamples& out);

}  // namespace qorv
