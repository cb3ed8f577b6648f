/*
 * Decides for a whole picture whether lost macroblocks are filled from the reference or from their
 * surroundings. One pass over the states gathers the counts and difference sums, then the tests
 * run in a fixed order and the first that applies gives both the fill and its reason.
 */
#include "decoder/conceal/fill_choice.h"

#include <cstdlib>

#include "decoder/conceal/damaged_region.h"

namespace qorv::decoder {

namespace {

// Both tables are indexed by the enum's value and must keep its order.
constexpr const char* KIND_NAMES[] = {"", "temporal", "spatial"};
constexpr const char* REASON_NAMES[] = {"",         "method",       "no_reference", "few_decoded",
                                        "like_previous", "unlike_previous", "mostly_inter", "mostly_intra"};

// Below this share of decoded macroblocks (in tenths) the picture tells too little.
constexpr int FEW_DECODED_TENTHS = 1;

// Sum of absolute differences over a 16x16 luminance block at (ax, ay) in one image and (bx, by)
// in the other. Both images must share the row length `pels`, and the blocks must lie inside them.
long LumaDifference(const codec::Image& a, int ax, int ay, const codec::Image& b, int bx, int by, int pels) {
  long sum = 0;
  for (int y = 0; y < 16; ++y) {
    const std::uint8_t* pa = a.lum.data() + static_cast<std::size_t>(ay + y) * pels + ax;
    const std::uint8_t* pb = b.lum.data() + static_cast<std::size_t>(by + y) * pels + bx;
    for (int x = 0; x < 16; ++x) sum += std::abs(pa[x] - pb[x]);
  }
  return sum;
}

bool IsIntra(const codec::MotionVector& v) { return v.type == codec::INTRA || v.type == codec::INTRA_Q; }

}  // namespace

const char* FillKindName(FillKind fill) { return KIND_NAMES[static_cast<int>(fill)]; }
const char* FillReasonName(FillReason reason) { return REASON_NAMES[static_cast<int>(reason)]; }

FillDecision ChooseFill(const FillEvidence& e) {
  const codec::PictureGeometry& g = *e.geometry;
  const std::vector<std::uint8_t>& states = *e.states;
  int decoded = 0;
  int intra = 0;
  // An INTRA picture against the previous one, and the previous one against itself one
  // macroblock row down: how far a wrong patch of it would be off in any case.
  long to_previous = 0;
  long within_previous = 0;
  bool lost = false;
  for (int row = 0; row < g.mb_rows; ++row) {
    for (int column = 0; column < g.mb_columns; ++column) {
      const std::uint8_t state = states[static_cast<std::size_t>(row * g.mb_columns + column)];
      lost = lost || state == MB_LOST;
      if (state != MB_DECODED) continue;
      ++decoded;
      // The field is addressed one row and one column past the macroblock's own position.
      intra += IsIntra(e.vectors->At(row + 1, column + 1)) ? 1 : 0;
      // The sums serve the INTRA test alone; other pictures are judged by their macroblock types.
      if (e.reference == nullptr || e.coding_type != codec::PICTURE_INTRA) continue;
      // The bottom row has no row below it, so it is compared with the one above.
      const int below = row + 1 < g.mb_rows ? row + 1 : row - 1;
      to_previous += LumaDifference(*e.picture, 16 * column, 16 * row, *e.reference, 16 * column, 16 * row, g.pels);
      within_previous +=
          LumaDifference(*e.reference, 16 * column, 16 * row, *e.reference, 16 * column, 16 * below, g.pels);
    }
  }
  if (!lost) return {FillKind::NONE, FillReason::NOTHING_LOST};
  if (e.reference == nullptr) return {FillKind::SPATIAL, FillReason::NO_REFERENCE};
  // Of 99 macroblocks, 9 decoded give 90 < 99 and end here; 10 give 100 and go on to be judged.
  if (10 * decoded < FEW_DECODED_TENTHS * g.macroblocks()) return {FillKind::TEMPORAL, FillReason::FEW_DECODED};
  if (e.coding_type == codec::PICTURE_INTRA) {
    // A tie stays temporal. Against a flat reference `within_previous` is 0, so the slightest
    // difference makes the fill spatial.
    return to_previous > within_previous ? FillDecision{FillKind::SPATIAL, FillReason::UNLIKE_PREVIOUS}
                                         : FillDecision{FillKind::TEMPORAL, FillReason::LIKE_PREVIOUS};
  }
  // More than half must be INTRA: 20 of 40 stays temporal, 21 of 40 turns spatial.
  return 2 * intra > decoded ? FillDecision{FillKind::SPATIAL, FillReason::MOSTLY_INTRA}
                             : FillDecision{FillKind::TEMPORAL, FillReason::MOSTLY_INTER};
}

}  // namespace qorv::decoder
