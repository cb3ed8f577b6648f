/*
 * Fills the lost macroblocks of one picture in place. A single plan, made from the decoded
 * macroblocks before anything is filled, settles the kind of fill for the whole picture. The fills
 * then run in passes over the pending macroblocks, and marking one MB_CONCEALED in the region's
 * states turns it into a side its neighbours can match. Smoothing comes last, when every fill is
 * in place.
 */
#include "decoder/conceal/concealment.h"

#include <algorithm>

#include "decoder/conceal/concealed_edges.h"
#include "decoder/conceal/motion_concealment.h"
#include "decoder/conceal/spatial_concealment.h"

namespace qorv::decoder {

namespace {

// Indexed by ConcealFill's value, so the order must follow that enum.
constexpr const char* FILL_NAMES[] = {"copy", "motion", "spatial", "grey"};

// What one picture's fills share: the method, the decision and the levels of a spatial fill.
struct FillPlan {
  // Held by reference: the plan must not outlive the input it was made from.
  const ConcealInput& input;
  FillDecision decision;
  std::vector<PlaneLevels> levels;  // for a spatial fill
  bool has_median = false;          // `best`'s temporal fill: the decoded vectors' median
  int median_x = 0, median_y = 0;
  bool nothing_decoded = false;     // a spatial fill from nothing: the copy (grey without a reference)
};

// Fills one macroblock and tells how. `around` counts concealed neighbours too, `decoded` leaves
// them out: the temporal search takes its candidate vectors from `decoded`, so a concealed
// neighbour's vector is not passed on, while the spatial fill interpolates from `around`. The
// `copy` method, and a temporal plan without a usable reference, fall through to the plain copy.
ConcealFill ConcealOne(const FillPlan& plan, const MacroblockSides& around, const MacroblockSides& decoded,
                       int column, int row, codec::Image& picture) {
  const ConcealInput& in = plan.input;
  const PredictionSource& source = *in.source;
  const codec::PictureGeometry& g = source.geometry;
  if (plan.decision.fill == FillKind::TEMPORAL && in.reference_usable && in.method != ConcealMethod::COPY) {
    WideMatch wide{&around, plan.has_median, plan.median_x, plan.median_y};
    // The wide match goes along for `best` alone; with null, `motion` compares the prediction's
    // own edge instead.
    const TemporalChoice choice = BestTemporalPrediction(source, in.previous, decoded, column, row, picture,
                                                         in.method == ConcealMethod::BEST ? &wide : nullptr);
    codec::MacroblockSamples samples = choice.samples;
    StoreSamples(g, column, row, samples, picture);
    return ConcealFill::MOTION;
  }
  // A spatial fill passes through here as well: its samples replace the copy below, but the zero
  // vector stays in the field.
  ConcealMacroblock(g, *source.vectors, source.reference, column, row, picture);  // leaves a zero vector
  if (plan.decision.fill != FillKind::SPATIAL || plan.nothing_decoded)
    return in.reference_usable ? ConcealFill::COPY : ConcealFill::GREY;
  codec::MacroblockSamples interpolated;
  InterpolateFromEdges(g, around, plan.levels, column, row, picture, interpolated);
  StoreSamples(g, column, row, interpolated, picture);
  return ConcealFill::SPATIAL;
}

// The fill of every lost macroblock of the picture: the method's, or for `best` the one the
// decoded macroblocks point to.
FillDecision DecideFill(const ConcealInput& in, const std::vector<std::uint8_t>& states, const codec::Image& picture) {
  // With nothing lost the decision stays NONE, whatever the method, so an intact picture reports
  // no fill.
  if (std::find(states.begin(), states.end(), MB_LOST) == states.end()) return {};
  switch (in.method) {
    case ConcealMethod::COPY:
    case ConcealMethod::MOTION: return {FillKind::TEMPORAL, FillReason::METHOD};
    case ConcealMethod::SPATIAL: return {FillKind::SPATIAL, FillReason::METHOD};
    case ConcealMethod::BEST: break;
  }
  // An unusable reference is mid grey, not a picture to compare with, so it is handed over as
  // null, which ChooseFill answers with a spatial fill.
  const FillEvidence evidence{&in.source->geometry, &states, in.source->vectors, &picture,
                              in.reference_usable ? in.source->reference : nullptr, in.coding_type};
  return ChooseFill(evidence);
}

FillPlan PlanFill(const ConcealInput& in, const std::vector<std::uint8_t>& states, const codec::Image& picture) {
  // The initialisers are positional and must follow the order of FillPlan's fields.
  FillPlan plan{in, DecideFill(in, states, picture), {}, false, 0, 0, false};
  const codec::PictureGeometry& g = in.source->geometry;
  if (plan.decision.fill == FillKind::TEMPORAL && in.method == ConcealMethod::BEST)
    plan.has_median = MedianDecodedVector(g, states, *in.source->vectors, &plan.median_x, &plan.median_y);
  if (plan.decision.fill == FillKind::SPATIAL) {
    plan.levels = EstimateLostLevels(g, states, picture);
    // Tested now, while the states still hold what the decoding left.
    plan.nothing_decoded = std::find(states.begin(), states.end(), MB_DECODED) == states.end();
  }
  return plan;
}

void Count(ConcealFill fill, ConcealCounts& counts) {
  switch (fill) {
    case ConcealFill::MOTION: ++counts.motion; break;
    case ConcealFill::SPATIAL: ++counts.spatial; break;
    case ConcealFill::COPY:
    case ConcealFill::GREY: ++counts.copied; break;
  }
}

}  // namespace

const char* ConcealFillName(ConcealFill fill) { return FILL_NAMES[static_cast<int>(fill)]; }

ConcealCounts ConcealLostMacroblocks(const ConcealInput& input, DamagedRegion& region, codec::Image& picture,
                                     std::vector<ConcealedMacroblock>& filled, FillDecision* decision) {
  // The region's own vector, not a copy: each mark set below is seen by the next SidesOf.
  std::vector<std::uint8_t>& states = region.states();
  const codec::PictureGeometry& g = input.source->geometry;
  // Must precede the loop, which overwrites the samples and states the plan is judged from.
  const FillPlan plan = PlanFill(input, states, picture);
  if (decision != nullptr) *decision = plan.decision;
  std::vector<int> pending;
  for (int mb = 0; mb < g.macroblocks(); ++mb) {
    if (states[static_cast<std::size_t>(mb)] == MB_LOST) pending.push_back(mb);
  }
  ConcealCounts counts;
  filled.clear();
  // The macroblocks with the most sides to match go first (in raster order among equals),
  // so a lost area is filled from its edges inwards.
  while (!pending.empty()) {
    int most = 0;
    for (int mb : pending) most = std::max(most, SidesOf(g, states, mb % g.mb_columns, mb / g.mb_columns, true).Count());
    std::vector<int> rest;
    for (int mb : pending) {
      const int column = mb % g.mb_columns;
      const int row = mb / g.mb_columns;
      // Counted again because fills of this same pass may have added sides. With `most` at 3,
      // filling a macroblock can raise its right neighbour from 2 to 3, and that one is then
      // filled in this pass too. Counts do not fall, so a pass fills at least one macroblock and
      // the loop ends.
      const MacroblockSides sides = SidesOf(g, states, column, row, true);
      if (sides.Count() < most) {
        rest.push_back(mb);
        continue;
      }
      const ConcealFill fill = ConcealOne(plan, sides, SidesOf(g, states, column, row, false), column, row, picture);
      Count(fill, counts);
      filled.push_back({mb, fill});
      states[static_cast<std::size_t>(mb)] = MB_CONCEALED;
    }
    pending = std::move(rest);
  }
  if ((input.method == ConcealMethod::BEST || input.method == ConcealMethod::SPATIAL) && !filled.empty()) SmoothConcealedEdges(g, states, picture);
  // The fills ran by number of sides, so the addresses are out of raster order until here.
  std::sort(filled.begin(), filled.end(),
            [](const ConcealedMacroblock& a, const ConcealedMacroblock& b) { return a.address < b.address; });
  return counts;
}

}  // namespace qorv::decoder
