#pragma once

// What the kit's decoder tells of each picture: its per-picture CSV (-csv)
// and, in its -v2 log, which macroblocks no segment reached or a damaged
// segment left behind, so a view can outline the concealed ones.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "launcher/model/csv_table.h"

namespace qorv::launcher {

// One slot of the decoder's timeline.
struct PictureResult {
  int index = 0;
  std::optional<int> source_picture;  // the input picture it stands for (with a trace)
  std::string type;                   // I, P, or - when no picture came of the slot
  std::string state;                  // decoded, damaged, unusable, missing
  int concealed_macroblocks = 0;
  std::optional<double> psnr_y, psnr_cb, psnr_cr;
};

// The rows of a CSV with the decoder's header; nothing when the header lacks
// the index column (not the decoder's CSV).
std::optional<std::vector<PictureResult>> ReadPictureResults(const CsvTable& csv);

// A run of macroblocks in raster order.
struct MacroblockSpan {
  int first = 0;
  int count = 0;
  bool operator==(const MacroblockSpan&) const = default;
};

// Concealed macroblocks by picture index, from a -v2 log of a picture with
// `columns` macroblocks per row and `macroblocks` in all: the runs it names
// lost, and the macroblocks of each damaged segment after those it decoded,
// up to the next segment (its data came but could not be used).
std::map<int, std::vector<MacroblockSpan>> ReadConcealedMacroblocks(const std::vector<std::string>& log_lines,
                                                                    int columns, int macroblocks);

}  // namespace qorv::launcher
