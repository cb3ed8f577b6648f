// Concealment of the macroblocks a picture lost, by the method the run chose: `copy` takes the
// co-located macroblock of the previous picture; `motion` predicts from the previous picture
// with the candidate vector whose prediction joins the decoded samples around it best;
// `best` first judges from the decoded macroblocks whether the previous picture is likely
// right (fill_choice.h): if so it does what `motion` does, else (and without a reference) it
// interpolates from the edges around each macroblock; then it smooths the concealed edges.
#pragma once

#include <cstdint>
#include <vector>

#include "decoder/conceal/conceal_method.h"
#include "decoder/conceal/damaged_region.h"
#include "decoder/conceal/fill_choice.h"
#include "decoder/reconstruction/macroblock_reconstruction.h"

namespace qorv::decoder {

// How the lost macroblocks of one picture were filled.
struct ConcealCounts {
  int copied = 0;   // the co-located macroblock (grey without a reference)
  int motion = 0;   // a prediction chosen by boundary matching
  int spatial = 0;  // interpolated from the samples around it
  int Total() const { return copied + motion + spatial; }
};

// How one lost macroblock was filled. GREY is a copy without a reference (counted as copied).
enum class ConcealFill : std::uint8_t { COPY, MOTION, SPATIAL, GREY };
const char* ConcealFillName(ConcealFill fill);

struct ConcealedMacroblock {
  int address = 0;  // raster order
  ConcealFill fill = ConcealFill::COPY;
};

struct ConcealInput {
  ConcealMethod method = ConcealMethod::BEST;
  const PredictionSource* source = nullptr;       // reference and the picture's vector field
  bool reference_usable = false;                  // false: the reference is mid grey
  const codec::VectorField* previous = nullptr;    // the previous picture's vectors; may be empty
  int coding_type = codec::PICTURE_INTER;          // of the picture: how `best` judges its reference
};

// Fills every macroblock of `picture` the damaged region left MB_LOST; each becomes
// MB_CONCEALED and is listed in `filled`, in raster order. Macroblocks with decoded or
// concealed neighbours go first, so a lost area is filled from its edges inwards.
// `decision`, when given, receives the fill chosen for the picture and why.
ConcealCounts ConcealLostMacroblocks(const ConcealInput& input, DamagedRegion& region, codec::Image& picture,
                                     std::vector<ConcealedMacroblock>& filled, FillDecision* decision = nullptr);

}  // namespace qorv::decoder
