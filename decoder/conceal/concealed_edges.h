// Smoothing across the edges of concealed macroblocks. A fill rarely meets its neighbours
// exactly, and the step at its edge is seen as a block; steps that the samples on either side
// do not continue are ramped over the three concealed samples next to it (on both sides when
// both are concealed). Decoded samples, and steps the picture's own gradient explains, are
// left alone.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/picture_geometry.h"
#include "codec/vector_field.h"
#include "codec/types.h"

namespace qorv::decoder {

// Filters every macroblock edge inside the picture with a MB_CONCEALED macroblock on either
// side, in all three planes: first the vertical edges, then the horizontal ones.
void SmoothConcealedEdges(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                          codec::Image& picture);

}  // namespace qorv::decoder
