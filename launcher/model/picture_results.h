#pragma once

// What the kit's decoder tells of each picture: its per-picture CSV (-csv)
// and, in its -v2 log, which macroblocks it concealed and how, so a view can
// outline them.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/csv_table.h"

namespace qorv::launcher {

// One slot of the decoder's timeline.
struct PictureResult {
  int index = 0;
  std::optional<int> source_picture;  // the input picture it stands for (with a trace)
  std::string type;                   // I, P, or - when no picture came of the slot
  std::string state;                  // decoded, damaged, unusable, missing
  int concealed_macroblocks = 0;
  std::optional<double> psnr_y, psnr_cb, psnr_cr;
  // How the concealment judged the picture: "temporal" or "spatial", and why (the decoder's
  // word, e.g. "unlike_previous"); empty when nothing was concealed or the CSV is older.
  std::string fill, fill_reason;
};

// The rows of a CSV with the decoder's header; nothing when the header lacks
// the index column (not the decoder's CSV).
std::optional<std::vector<PictureResult>> ReadPictureResults(const base::CsvTable& csv);

// How the decoder filled a concealed macroblock. GUESSED: a log without the
// decoder's list of concealed macroblocks, whose runs are worked out from its
// segments and so name no method.
enum class ConcealedBy { GUESSED, COPY, MOTION, SPATIAL, GREY };
inline constexpr ConcealedBy kConcealedByAll[] = {ConcealedBy::COPY, ConcealedBy::MOTION, ConcealedBy::SPATIAL,
                                                  ConcealedBy::GREY, ConcealedBy::GUESSED};
// The decoder's word for it ("copy", "motion", "spatial", "grey"); "guessed".
const char* ConcealedByName(ConcealedBy by);

// A run of macroblocks in raster order.
struct MacroblockSpan {
  int first = 0;
  int count = 0;
  ConcealedBy by = ConcealedBy::GUESSED;
  bool operator==(const MacroblockSpan&) const = default;
};

// Concealed macroblocks by picture index, from a -v2 log of a picture with
// `columns` macroblocks per row and `macroblocks` in all. Where the log has a
// picture's `concealed:` line (runs of addresses with the method of each),
// exactly those. Else a guess: the runs it names lost, and the macroblocks of
// each damaged segment after those it decoded, up to the next segment (its
// data came but could not be used).
std::map<int, std::vector<MacroblockSpan>> ReadConcealedMacroblocks(const std::vector<std::string>& log_lines,
                                                                    int columns, int macroblocks);

}  // namespace qorv::launcher
