// Spatial concealment: a lost macroblock interpolated from the samples along its edges, each
// sample the mean of the nearest sample of every side weighted by its nearness, in all three
// planes. A side without samples to take (its neighbour is lost too, or lies outside the
// picture) stands in with a level estimated from the nearest decoded macroblocks, so no lost
// area stays grey however large it is.
#pragma once

#include <array>
#include <vector>

#include "decoder/conceal/boundary_match.h"

namespace qorv::decoder {

// Per macroblock, the estimated Y, Cb and Cr level of each lost one (the others unused).
using PlaneLevels = std::array<int, 3>;

// The levels of the MB_LOST macroblocks: the means of the nearest decoded macroblock in each
// of the four directions, at any distance, weighted by the inverse of that distance (of every
// decoded macroblock when no direction reaches one; mid grey when none decoded), drawn towards
// mid grey the further the nearest decoded one lies in a picture whose levels vary, then
// smoothed over the lost area.
std::vector<PlaneLevels> EstimateLostLevels(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                                            const codec::Image& picture);

// Fills `samples` from the sides given, the others standing in with the levels (from `levels`
// when it is not empty; else only the sides given count, and there is at least one).
void InterpolateFromEdges(const codec::PictureGeometry& g, const MacroblockSides& sides,
                          const std::vector<PlaneLevels>& levels, int column, int row, const codec::Image& picture,
                          codec::MacroblockSamples& samples);

}  // namespace qorv::decoder
