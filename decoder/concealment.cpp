#include "decoder/concealment.h"

#include <algorithm>

#include "decoder/motion_concealment.h"
#include "decoder/spatial_concealment.h"

namespace qorvdec {

namespace {

// Without a usable reference, `best` interpolates a macroblock with at least this many sides
// to interpolate from (decoded or concealed); from fewer, mid grey was measured closer.
// With one, the temporal prediction stands: taking the interpolation where the prediction's
// edge mismatch was far larger lost on every stream tried, as the neighbours a large
// mismatch points at are often undetected damage themselves.
constexpr int SPATIAL_MIN_SIDES = 3;

void ConcealOne(const ConcealInput& in, const MacroblockSides& around, const MacroblockSides& decoded, int column,
                int row, qorv::Image& picture, ConcealCounts& counts) {
  const PredictionSource& source = *in.source;
  const PictureGeometry& g = source.geometry;
  if (in.reference_usable && in.method != ConcealMethod::COPY) {
    const TemporalChoice choice = BestTemporalPrediction(source, in.previous, decoded, column, row, picture);
    qorv::MacroblockSamples samples = choice.samples;
    StoreSamples(g, column, row, samples, picture);
    ++counts.motion;
    return;
  }
  ConcealMacroblock(g, *source.vectors, source.reference, column, row, picture);  // leaves a zero vector
  if (in.method != ConcealMethod::BEST || around.Count() < SPATIAL_MIN_SIDES) {
    ++counts.copied;
    return;
  }
  qorv::MacroblockSamples interpolated;
  InterpolateFromEdges(g, around, column, row, picture, interpolated);
  StoreSamples(g, column, row, interpolated, picture);
  ++counts.spatial;
}

}  // namespace

ConcealCounts ConcealLostMacroblocks(const ConcealInput& input, std::vector<std::uint8_t>& states,
                                     qorv::Image& picture) {
  const PictureGeometry& g = input.source->geometry;
  std::vector<int> pending;
  for (int mb = 0; mb < g.macroblocks(); ++mb) {
    if (states[static_cast<std::size_t>(mb)] == MB_LOST) pending.push_back(mb);
  }
  ConcealCounts counts;
  // The macroblocks with the most sides to match go first (in raster order among equals),
  // so a lost area is filled from its edges inwards.
  while (!pending.empty()) {
    int most = 0;
    for (int mb : pending) most = std::max(most, SidesOf(g, states, mb % g.mb_columns, mb / g.mb_columns, true).Count());
    std::vector<int> rest;
    for (int mb : pending) {
      const int column = mb % g.mb_columns;
      const int row = mb / g.mb_columns;
      const MacroblockSides sides = SidesOf(g, states, column, row, true);
      if (sides.Count() < most) {
        rest.push_back(mb);
        continue;
      }
      ConcealOne(input, sides, SidesOf(g, states, column, row, false), column, row, picture, counts);
      states[static_cast<std::size_t>(mb)] = MB_CONCEALED;
    }
    pending = std::move(rest);
  }
  return counts;
}

}  // namespace qorvdec
