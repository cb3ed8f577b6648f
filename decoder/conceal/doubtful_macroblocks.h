// Damage is found some way after it happened, and the macroblocks decoded in between can be
// far off (an INTRA block's DC read from the wrong bits). Where a damaged segment's decoded
// macroblock sits under a decoded row from before the segment, its top edge tells: a step
// there far beyond the texture on either side marks where the damage began.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/picture_geometry.h"
#include "codec/vector_field.h"
#include "codec/types.h"

namespace qorv::decoder {

// The index in `placed` (macroblock addresses in decoding order, all after `first_address`)
// of the first whose top edge is implausible against a decoded macroblock above it from
// before the segment; placed.size() when there is none.
std::size_t FirstImplausible(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                             int first_address, const std::vector<int>& placed, const codec::Image& picture);

}  // namespace qorv::decoder
