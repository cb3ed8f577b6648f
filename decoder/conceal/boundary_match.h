// The decoded surroundings of a lost macroblock and how well a candidate's samples join them:
// the measure every concealment choice is made by.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/picture_geometry.h"
#include "codec/vector_field.h"
#include "codec/types.h"

namespace qorv::decoder {

// The sides of a macroblock whose neighbour holds samples to match (decoded, or concealed
// already when `with_concealed`).
struct MacroblockSides {
  bool above = false;
  bool below = false;
  bool left = false;
  bool right = false;
  int Count() const { return above + below + left + right; }
};

MacroblockSides SidesOf(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states, int column, int row,
                        bool with_concealed);

// Sum of absolute luminance differences between the candidate's outer samples and the
// picture's samples next to them, over the given sides.
long SideMismatch(const codec::PictureGeometry& g, const MacroblockSides& sides, int column, int row,
                  const codec::MacroblockSamples& samples, const codec::Image& picture);

// Sum of absolute luminance differences between the decoded band just outside the given
// sides (OUTER_BAND samples deep) and the reference's samples at the same places moved by
// (vx, vy) half-pels: how well the vector explains the macroblock's surroundings, which a
// vector that is right for them fits much better than the edge of one prediction.
constexpr int OUTER_BAND = 4;
long OuterMismatch(const codec::PictureGeometry& g, const MacroblockSides& sides, int column, int row, int vx, int vy,
                   const codec::Image& reference, const codec::Image& picture);

}  // namespace qorv::decoder
