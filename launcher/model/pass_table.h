#pragma once

// The PSNR summary file of an error batch as a table: one row per line the
// decoders appended, each tied to its pass and the seed the launcher recorded
// for it in the seed record beside the file, a row for a pass that wrote no
// line, and the mean, spread and 95 % interval over the passes.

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
  int pass = 0;                        // 1, 2, ... as the batch numbered it
  std::optional<PassFigures> figures;  // nothing: no PSNR figure to use
  std::optional<long long> seed;       // nothing: no seed recorded for the pass
  std::string stream;                  // the stream the pass decoded, as recorded
  int line_number = 0;                 // in the summary file; 0: the pass wrote no line
  std::string line;                    // as the file holds it
  std::string problem;                 // why a line's figures are refused ("line 3: ...")
};

struct PassTable {
  std::vector<PassRow> rows;
  // Over the rows with figures; Cb and Cr over the rows that have them.
  base::SampleSummary y{}, cb{}, cr{};
  int readable() const { return static_cast<int>(y.count); }
};

// The seed record of a summary file: its name with ".seeds" appended. The
// launcher writes one line per pass when it composes the batch: the pass
// number, its seed and the stream its decoder reads ("3 57 /s/STREAM.263x");
// the batch appends a mark after each pass's decoder, the pass number, "done"
// and the number of lines the summary file then holds ("3 done 2"), which ties
// every summary line to the pass that wrote it. A record of bare seeds, one a
// line, pairs them with the summary lines by position.
std::string SeedRecordName(const std::string& summary_file);
std::string SeedRecordText(const std::vector<int>& seeds, const std::string& stream);
inline constexpr std::string_view kPassDoneWord = "done";

// No 8-bit picture has a PSNR below 0 dB (the squared error is at most 255^2);
// decoders write a fixed top value for a lossless one (99.99, or 100), and no
// measured PSNR of a picture up to 16CIF comes near this.
inline constexpr double kMostPsnrDb = 200;

std::optional<PassFigures> ParsePassLine(std::string_view line);
// Why figures that parse cannot be PSNR results, or nothing.
std::optional<std::string> PassFiguresProblem(const PassFigures& figures);

// From the two files' contents. A last line without its line end is still
// being written and is left out; blank lines are no passes.
PassTable ReadPassTable(std::string_view summary_text, std::string_view seed_text);

}  // namespace qorv::launcher
