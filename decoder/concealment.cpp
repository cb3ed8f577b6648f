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

constexpr const char* FILL_NAMES[] = {"copy", "motion", "spatial", "grey"};

ConcealFill ConcealOne(const ConcealInput& in, const MacroblockSides& around, const MacroblockSides& decoded,
                       int column, int row, qorv::Image& picture) {
  const PredictionSource& source = *in.source;
  const PictureGeometry& g = source.geometry;
  if (in.reference_usable && in.method != ConcealMethod::COPY) {
    const TemporalChoice choice = BestTemporalPrediction(source, in.previous, decoded, column, row, picture);
    qorv::MacroblockSamples samples = choice.samples;
    StoreSamples(g, column, row, samples, picture);
    return ConcealFill::MOTION;
  }
  ConcealMacroblock(g, *source.vectors, source.reference, column, row, picture);  // leaves a zero vector
  if (in.method != ConcealMethod::BEST || around.Count() < SPATIAL_MIN_SIDES)
    return in.reference_usable ? ConcealFill::COPY : ConcealFill::GREY;
  qorv::MacroblockSamples interpolated;
  InterpolateFromEdges(g, around, column, row, picture, interpolated);
  StoreSamples(g, column, row, interpolated, picture);
  return ConcealFill::SPATIAL;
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

ConcealCounts ConcealLostMacroblocks(const ConcealInput& input, std::vector<std::uint8_t>& states,
                                     qorv::Image& picture, std::vector<ConcealedMacroblock>& filled) {
  const PictureGeometry& g = input.source->geometry;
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
      const MacroblockSides sides = SidesOf(g, states, column, row, true);
      if (sides.Count() < most) {
        rest.push_back(mb);
        continue;
      }
      const ConcealFill fill = ConcealOne(input, sides, SidesOf(g, states, column, row, false), column, row, picture);
      Count(fill, counts);
      filled.push_back({mb, fill});
      states[static_cast<std::size_t>(mb)] = MB_CONCEALED;
    }
    pending = std::move(rest);
  }
  std::sort(filled.begin(), filled.end(),
            [](const ConcealedMacroblock& a, const ConcealedMacroblock& b) { return a.address < b.address; });
  return counts;
}

}  // namespace qorvdec
