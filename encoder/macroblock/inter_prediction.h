// The encoder's motion-compensated prediction of a macroblock of a P picture: the prediction,
// the prediction error, and the reconstruction.
#pragma once

#include <cstdint>
#include <cstdio>

#include "codec/picture_geometry.h"
#include "codec/types.h"
#include "codec/vector_field.h"

namespace qorv::encoder {

// What the macroblocks of a P picture are predicted from: the previous reconstruction and
// its interpolated luminance.
struct InterReference {
  const codec::Image* picture = nullptr;
  const std::uint8_t* interpolated = nullptr;
};

// Luminance from the interpolated plane, chrominance from the reference picture, with the
// vector `v` of the macroblock at luminance position (x, y). A vector of an intra type has no
// chrominance vector: a warning on `err`, and the chrominance is predicted with zero.
void PredictInterMacroblock(const codec::PictureGeometry& geometry, const codec::MotionVector& v,
                            const InterReference& reference, int x, int y, codec::MacroblockSamples& prediction,
                            std::FILE* err);

// The prediction error, and the reconstruction from a residual: the same values as the
// routine above, formed separately.
void Predict_MB(const codec::PictureGeometry& geometry, const codec::MotionVector& v, const codec::Image& source,
                const InterReference& reference, int x, int y, codec::MacroblockSamples& error, std::FILE* err);
void ReconstructInterMacroblock(const codec::PictureGeometry& geometry, const codec::MotionVector& v,
                                const InterReference& reference, const codec::MacroblockSamples& residual, int x, int y,
                                codec::MacroblockSamples& out, std::FILE* err);

}  // namespace qorv::encoder
