// Temporal concealment of a lost macroblock. Neighbouring areas mostly move together, so the
// macroblock is predicted from the reference with one of a few candidate vectors instead of
// being copied in place: zero, the previous picture's vector at the same place, the vectors of
// its neighbours above, below, left and right, and their mean and median. The candidate whose
// prediction joins the samples around it most smoothly wins; zero on a tie.
#pragma once

#include <cstdint>
#include <vector>

#include "decoder/conceal/boundary_match.h"
#include "decoder/reconstruction/macroblock_reconstruction.h"

namespace qorv::decoder {

struct TemporalChoice {
  codec::MacroblockSamples samples;
  long mismatch = 0;  // SideMismatch of the samples over the sides given
};

// The winning prediction of the macroblock at (column, row); the chosen vector (zero at
// worst) is left in the picture's vector field. `previous` may be null or of another size.
// Candidates come from the neighbours on the `sides`. The plain match (`wide` null) is the
// prediction's edge against the samples along those sides; the wide one (for `best`) adds a
// vector to try, matches by OuterMismatch, and, when `sides` has none, over its own sides.
struct WideMatch {
  const MacroblockSides* sides = nullptr;  // the concealed neighbours as well
  bool has_vector = false;
  int vx = 0, vy = 0;                      // half-pels: the picture's commonest motion
};
TemporalChoice BestTemporalPrediction(const PredictionSource& source, const codec::VectorField* previous,
                                      const MacroblockSides& sides, int column, int row, const codec::Image& picture,
                                      const WideMatch* wide = nullptr);

// The median of the decoded inter macroblocks' vectors of the picture, in half-pels; false
// when there is none.
bool MedianDecodedVector(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                         const codec::VectorField& vectors, int* vx, int* vy);

}  // namespace qorv::decoder
