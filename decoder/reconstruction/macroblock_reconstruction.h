// Turns a macroblock read from the stream into samples of the picture being decoded, with the
// encoder's own inverse path and prediction, so an undamaged stream decodes to exactly the
// encoder's reconstruction.
#pragma once

#include <cstdint>
#include <vector>

#include "decoder/syntax/macroblock_data.h"
#include "codec/picture_geometry.h"
#include "codec/vector_field.h"
#include "codec/types.h"

namespace qorv::decoder {

// The pictures one P picture is predicted from.
struct PredictionSource {
  const codec::Image* reference = nullptr;
  codec::PictureGeometry geometry;
  codec::VectorField* vectors = nullptr;  // of the picture being decoded
  int rounding = 0;                      // the picture's rounding type: 1 rounds half-pel averages down
};

// Vector from the difference and the prediction (reversible codes: none), stored in the
// vector field; false when it points outside the reference.
bool SetMacroblockVector(const PredictionSource& source, const codec::NeighbourFlags& neighbours, int column, int row,
                         bool reversible, const MacroblockData& mb);

// Reconstructs a macroblock whose vector (for inter types) is already set, at quantizer qp.
void ReconstructMacroblock(const PredictionSource& source, int column, int row, int qp, const MacroblockData& mb,
                           codec::Image& picture);

// Adds the inverse quantizer and transform of the blocks the coded block pattern names.
void AddResidual(const MacroblockData& mb, int qp, codec::MacroblockSamples& samples);

// Copies a macroblock from the reference (grey without one): a skipped macroblock.
void CopyMacroblock(const codec::PictureGeometry& geometry, const codec::Image* reference, int column, int row,
                    codec::Image& picture);

// Prediction of an inter macroblock with vector (vx, vy) in half-pels, which becomes its entry
// in the vector field; false, with nothing changed, when the vector points outside the reference.
bool PredictWithVector(const PredictionSource& source, int column, int row, int vx, int vy,
                       codec::MacroblockSamples& samples);

// Stores samples, clipped, as the macroblock at (column, row).
void StoreSamples(const codec::PictureGeometry& geometry, int column, int row, const codec::MacroblockSamples& samples,
                  codec::Image& picture);

// Copies a macroblock from the reference (grey without one) and leaves a zero vector.
void ConcealMacroblock(const codec::PictureGeometry& geometry, codec::VectorField& vectors,
                       const codec::Image* reference, int column, int row, codec::Image& picture);

}  // namespace qorv::decoder
