// Concealment of the macroblocks a P picture lost. Neighbouring areas mostly move together,
// so a lost macroblock is predicted from the reference with the vector of a decoded
// neighbour (or their median) instead of being copied in place; of the candidates, the one
// whose prediction joins the decoded samples around it most smoothly wins.
#pragma once

#include <cstdint>
#include <vector>

#include "decoder/macroblock_reconstruction.h"

namespace qorvdec {

// Conceals the macroblock at (column, row) of a P picture; `decoded` holds one flag per
// macroblock of the picture. Leaves the chosen vector (zero at worst) in the vector field.
void ConcealFromNeighbours(const PredictionSource& source, const std::vector<std::uint8_t>& decoded, int column,
                           int row, qorv::Image& picture);

}  // namespace qorvdec
