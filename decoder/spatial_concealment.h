// A lost macroblock interpolated from the samples along its edges: each sample is the mean of
// the nearest sample of every usable side, weighted by its nearness, in all three planes.
#pragma once

#include "decoder/boundary_match.h"

namespace qorvdec {

// Fills `samples` from the sides given (at least one).
void InterpolateFromEdges(const PictureGeometry& g, const MacroblockSides& sides, int column, int row,
                          const qorv::Image& picture, qorv::MacroblockSamples& samples);

}  // namespace qorvdec
