/*
 * Works by elimination: one pass over the segment records flags where segments begin, a second
 * walks them and flags the macroblocks they account for, and a final scan joins the unflagged ones
 * into runs.
 */
#include "decoder/picture/lost_segments.h"

#include "decoder/syntax/segment_walk.h"

namespace qorv::decoder {

namespace {

// With 11 macroblock columns, GOB 2 starts at address 22.
int FirstMacroblock(const codec::PictureGeometry& g, const SegmentRecord& s) {
  return s.slice ? s.number : s.number * g.mb_columns;
}

}  // namespace

std::vector<MacroblockRun> LostMacroblocks(const DecodedPicture& picture) {
  const codec::PictureGeometry& g = picture.geometry;
  const int total = g.macroblocks();
  std::vector<char> reached(static_cast<std::size_t>(total), 0);
  std::vector<char> starts(static_cast<std::size_t>(total), 0);
  // Needs its own pass, since a damaged segment must stop at starts recorded after it too.
  for (const SegmentRecord& s : picture.segments) {
    const int first = FirstMacroblock(g, s);
    if (first >= 0 && first < total) starts[static_cast<std::size_t>(first)] = 1;
  }
  for (const SegmentRecord& s : picture.segments) {
    const int first = FirstMacroblock(g, s);
    if (first < 0 || first >= total) continue;
    const SegmentWalk walk(g, first, s.width);
    WalkStep step;
    for (int index = 0; walk.At(index, &step); ++index) {
      const int mb = step.row * g.mb_columns + step.column;
      // Index 0 is exempt because a segment's own start is flagged as well; without that, a
      // damaged segment with no decoded macroblocks would claim nothing.
      if (index >= s.macroblocks && (!s.damaged || (index > 0 && starts[static_cast<std::size_t>(mb)]))) break;
      reached[static_cast<std::size_t>(mb)] = 1;
    }
  }
  std::vector<MacroblockRun> runs;
  for (int mb = 0; mb < total; ++mb) {
    if (reached[static_cast<std::size_t>(mb)]) continue;
    if (!runs.empty() && runs.back().first + runs.back().count == mb) {
      ++runs.back().count;
    } else {
      runs.push_back({mb, 1});
    }
  }
  return runs;
}

}  // namespace qorv::decoder
