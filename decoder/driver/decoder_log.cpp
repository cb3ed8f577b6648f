/*
 * Logs what became of one picture: dropped, repeated in an empty slot, or decoded, the last with
 * optional details on header repairs, segments, losses and concealment. Lost runs and segments are
 * merged into one list in address order by an index that only moves forward through the runs. The
 * details read the picture throughout, so they must stay behind the null test.
 */
#include "decoder/driver/decoder_log.h"

#include "decoder/picture/lost_segments.h"

using qorv::decoder::PlacementNote;

namespace qorvdec {

namespace {

// A lost run: by GOB where it covers whole GOB rows of a GOB picture, else by macroblocks.
void LogLost(std::FILE* log, const qorv::decoder::MacroblockRun& run, bool gobs, int columns) {
  // With 11 columns, a run of 22 from address 22 is logged as GOB 2 and GOB 3; a run of 12 from
  // there does not fill its rows and becomes macroblocks 22-33.
  if (gobs && run.first % columns == 0 && run.count % columns == 0) {
    for (int row = run.first / columns; row < (run.first + run.count) / columns; ++row)
      std::fprintf(log, "  GOB %d: lost\n", row);
  } else if (run.count == 1) {
    std::fprintf(log, "  macroblock %d: lost\n", run.first);
  } else {
    std::fprintf(log, "  macroblocks %d-%d: lost\n", run.first, run.first + run.count - 1);
  }
}

// The concealed macroblocks as runs of consecutive addresses filled alike:
// `  concealed: 33 grey, 34-43 spatial`.
void LogConcealedAt(std::FILE* log, const std::vector<qorv::decoder::ConcealedMacroblock>& concealed) {
  // Serves as the heading before the first run and turns into a comma after it.
  const char* separator = "  concealed: ";
  for (std::size_t k = 0; k < concealed.size();) {
    std::size_t last = k;
    // Runs are found only between adjacent entries, so the list has to be in address order. A
    // change of fill ends a run even when the addresses continue.
    while (last + 1 < concealed.size() && concealed[last + 1].address == concealed[last].address + 1 &&
           concealed[last + 1].fill == concealed[k].fill)
      ++last;
    std::fprintf(log, "%s%d", separator, concealed[k].address);
    if (last > k) std::fprintf(log, "-%d", concealed[last].address);
    std::fprintf(log, " %s", ConcealFillName(concealed[k].fill));
    separator = ", ";
    k = last + 1;
  }
  std::fprintf(log, "\n");
}

}  // namespace

void LogPicture(std::FILE* log, const LoggedPicture& entry, bool details) {
  const qorv::decoder::DecodedPicture* p = entry.picture;
  // These notes must come with a picture, as its TR is printed before the null test below. No slot
  // number is logged, because a dropped picture takes none.
  if (entry.note == PlacementNote::DUPLICATE || entry.note == PlacementNote::BEYOND_TRACE ||
      entry.note == PlacementNote::NO_SLOT) {
    std::fprintf(log, "picture TR %d dropped: %s\n", p->temporal_reference,
                 entry.note == PlacementNote::DUPLICATE   ? "the same bytes as the picture before (a duplicate)"
                 : entry.note == PlacementNote::NO_SLOT ? "no header, and the TRs around leave it no slot"
                                                          : "after the trace's last picture");
    return;
  }
  if (p == nullptr) {
    std::fprintf(log, "picture %d %s: repeat", entry.number,
                 entry.note == PlacementNote::UNUSABLE ? "unusable" : "missing");
  } else {
    std::fprintf(log, "picture %d TR %d %c bits %zu", entry.number, p->temporal_reference,
                 p->coding_type == 0 ? 'I' : 'P', p->bits);
  }
  if (entry.note == PlacementNote::TR_TAKEN_AS_DAMAGED) std::fprintf(log, " (TR damaged: placed by the pictures around it)");
  if (entry.psnr != nullptr)
    std::fprintf(log, " PSNR Y %.2f Cb %.2f Cr %.2f", entry.psnr->y, entry.psnr->cb, entry.psnr->cr);
  std::fprintf(log, "\n");
  if (!details || p == nullptr) return;
  // Only the first case that holds is logged, so a rebuilt picture that also has
  // `header_recovered` set gets just the start code line.
  if (p->tr_unknown) {
    std::fprintf(log, "  picture header lost: decoded with the one of the picture before\n");
  } else if (p->rebuilt) {
    std::fprintf(log, "  picture start code lost: rebuilt from a header extension copy\n");
  } else if (p->header_recovered) {
    std::fprintf(log, "  picture header taken from a header extension copy\n");
  }
  if (p->size_corrected) std::fprintf(log, "  picture header gives another size than the run's: decoded at the run's\n");
  if (p->tr_corrected) std::fprintf(log, "  picture header's TR disagrees with two copies: theirs taken\n");
  // Each lost run is named before the first segment after it.
  const std::vector<qorv::decoder::MacroblockRun> lost = LostMacroblocks(*p);
  const int columns = p->geometry.mb_columns;
  // The first segment decides for the whole picture. With no segments at all, losses are given by
  // macroblock address.
  const bool gobs = !p->segments.empty() && !p->segments.front().slice;
  std::size_t next_lost = 0;
  for (const qorv::decoder::SegmentRecord& s : p->segments) {
    // A slice's number is already a macroblock address, while a GOB's counts rows from 0: GOB 3 at
    // 11 columns starts at 33.
    const int first = s.slice ? s.number : s.number * columns;
    for (; next_lost < lost.size() && lost[next_lost].first < first; ++next_lost)
      LogLost(log, lost[next_lost], gobs, columns);
    std::fprintf(log, "  %s %d: %d macroblocks%s\n", s.slice ? "slice MBA" : "GOB", s.number, s.macroblocks,
                 s.damaged ? ", damaged" : "");
  }
  // Runs after the last segment, or all of them when there was no segment.
  for (; next_lost < lost.size(); ++next_lost) LogLost(log, lost[next_lost], gobs, columns);
  if (p->concealed > 0)
    std::fprintf(log, "  concealed %d macroblocks: %d copied, %d by motion, %d interpolated\n", p->concealed,
                 p->concealing.copied, p->concealing.motion, p->concealing.spatial);
  if (!p->concealed_at.empty()) LogConcealedAt(log, p->concealed_at);
  bool any_found = false;
  // `any_found` picks heading or comma, and afterwards tells whether a line was begun that needs
  // its end.
  for (std::size_t k = 0; k < qorv::decoder::CHECK_KINDS; ++k) {
    if (p->detected.found[k] == 0) continue;
    std::fprintf(log, "%s %s %d", any_found ? "," : "  damage found by:", qorv::decoder::CHECK_NAMES[k],
                 p->detected.found[k]);
    any_found = true;
  }
  if (any_found) std::fprintf(log, "\n");
}

}  // namespace qorvdec
