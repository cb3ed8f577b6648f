#pragma once

// The PSNR summary file of an error batch as a table: one row per line the
// decoders appended (one per pass, in file order), each with the seed the
// launcher recorded for that pass in the seed record beside the file, and the
// mean, spread and 95 % interval over the passes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sample_statistics.h"

namespace qorv::launcher {

// One line of the summary file: the average PSNR of Y, Cb and Cr, the number
// of pictures and of slots no decoded picture filled. Decoders that write the
// luminance figure alone leave the rest empty.
struct PassFigures {
  double y = 0;
  std::optional<double> cb, cr;
  std::optional<long long> pictures, missing;
};

struct PassRow {
  int pass = 0;                      // 1, 2, ... in file order
  std::optional<PassFigures> figures;  // nothing: the line holds no PSNR figure
  std::optional<long long> seed;     // nothing: no seed recorded for the pass
  std::string line;                  // as the file holds it
};

struct PassTable {
  std::vector<PassRow> rows;
  // Over the rows with figures; Cb and Cr over the rows that have them.
  SampleSummary y{}, cb{}, cr{};
  int readable() const { return static_cast<int>(y.count); }
};

// The seed record of a summary file: its name with ".seeds" appended, one line
// per pass in pass order with that pass's seed in decimal. A batch writes it,
// ReadPassTable reads it.
std::string SeedRecordName(const std::string& summary_file);
std::string SeedRecordText(const std::vector<int>& seeds);

std::optional<PassFigures> ParsePassLine(std::string_view line);

// From the two files' contents. A last line without its line end is still
// being written and is left out; blank lines are no passes.
PassTable ReadPassTable(std::string_view summary_text, std::string_view seed_text);

}  // namespace qorv::launcher
