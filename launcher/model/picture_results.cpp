/*
 * Reads two outputs of the decoder into results by picture: the rows of its CSV, and the
 * macroblock runs its log shows as concealed. The log reader keeps the state of one picture at a
 * time: a picture line closes the picture before it, and the lines after it gather segments, lost
 * runs or a named list. A named list takes precedence over the runs worked out from segments.
 */
#include "launcher/model/picture_results.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string_view>

namespace qorv::launcher {

// Only the index column is required; other absent columns leave their fields at the defaults.
// Cells are taken by column position, so each row must reach as far as the columns found.
std::optional<std::vector<PictureResult>> ReadPictureResults(const base::CsvTable& csv) {
  const std::optional<size_t> index = csv.Column("index");
  if (!index) return std::nullopt;
  const auto column = [&csv](const char* name) { return csv.Column(name); };
  const auto source = column("source_picture"), type = column("type"), state = column("state"),
             concealed = column("concealed_macroblocks"), y = column("psnr_y"), cb = column("psnr_cb"),
             cr = column("psnr_cr"), fill = column("fill"), fill_reason = column("fill_reason");
  const auto number = [](const std::vector<std::string>& row, std::optional<size_t> at) {
    return at ? base::CsvNumber(row[*at]) : std::nullopt;
  };
  std::vector<PictureResult> results;
  for (const std::vector<std::string>& row : csv.rows) {
    std::optional<double> slot = base::CsvNumber(row[*index]);
    // A row without a numeric index is skipped, so a position in the results can differ from the
    // row in the CSV.
    if (!slot) continue;
    PictureResult result;
    result.index = static_cast<int>(*slot);
    if (auto picture = number(row, source)) result.source_picture = static_cast<int>(*picture);
    if (type) result.type = row[*type];
    if (state) result.state = row[*state];
    result.concealed_macroblocks = static_cast<int>(number(row, concealed).value_or(0));
    result.psnr_y = number(row, y);
    result.psnr_cb = number(row, cb);
    result.psnr_cr = number(row, cr);
    if (fill) result.fill = row[*fill];
    if (fill_reason) result.fill_reason = row[*fill_reason];
    results.push_back(result);
  }
  return results;
}

namespace {

// Kept in the order of ConcealedBy, because enum values and array positions are converted into
// each other.
constexpr const char* kConcealedByNames[] = {"guessed", "copy", "motion", "spatial", "grey"};
constexpr std::string_view kConcealedPrefix = "  concealed: ";

struct Segment {
  int first;
  int decoded;
  bool damaged;
};

// The concealed runs of one picture from its segments and lost runs.
std::vector<MacroblockSpan> ConcealedOf(const std::vector<Segment>& segments, std::vector<MacroblockSpan> lost,
                                        int macroblocks) {
  // Lost runs count as starts too, since either kind can end the unusable rest of a damaged
  // segment.
  std::vector<int> starts;
  for (const Segment& s : segments) starts.push_back(s.first);
  for (const MacroblockSpan& run : lost) starts.push_back(run.first);
  std::sort(starts.begin(), starts.end());
  // A damaged segment at 11 with 4 decoded and the next start at 22 gives 15 to 22, a run of 7.
  // Without a later start the run goes to the end of the picture.
  for (const Segment& s : segments) {
    if (!s.damaged) continue;
    const int from = s.first + s.decoded;
    auto next = std::upper_bound(starts.begin(), starts.end(), s.first);
    const int to = std::min(next == starts.end() ? macroblocks : *next, macroblocks);
    if (to > from) lost.push_back({from, to - from});
  }
  std::sort(lost.begin(), lost.end(), [](const MacroblockSpan& a, const MacroblockSpan& b) { return a.first < b.first; });
  return lost;
}

// The runs of a `concealed:` line ("  concealed: 33 grey, 34-43 spatial");
// a run whose address or method does not read is left out.
std::vector<MacroblockSpan> NamedRuns(const std::string& line, int macroblocks) {
  std::vector<MacroblockSpan> runs;
  std::istringstream items(line.substr(kConcealedPrefix.size()));
  std::string item;
  while (std::getline(items, item, ',')) {
    int first = 0, last = 0;
    char name[16] = "";
    // The range form is tried first. On "33 grey" it stops at the missing hyphen, and the single
    // form reads the item afresh; "34-43 spatial" gives first 34 and count 10. The width 15 leaves
    // room in `name` for the terminator.
    if (std::sscanf(item.c_str(), " %d-%d %15s", &first, &last, name) != 3) {
      if (std::sscanf(item.c_str(), " %d %15s", &first, name) != 2) continue;
      last = first;
    }
    // The search starts after "guessed", so an item with that word counts as unknown.
    const auto* known = std::find(std::begin(kConcealedByNames) + 1, std::end(kConcealedByNames), std::string_view(name));
    if (known == std::end(kConcealedByNames) || first < 0 || last < first || last >= macroblocks) continue;
    runs.push_back({first, last - first + 1, static_cast<ConcealedBy>(known - std::begin(kConcealedByNames))});
  }
  return runs;
}

}  // namespace

const char* ConcealedByName(ConcealedBy by) { return kConcealedByNames[static_cast<int>(by)]; }

std::map<int, std::vector<MacroblockSpan>> ReadConcealedMacroblocks(const std::vector<std::string>& log_lines,
                                                                    int columns, int macroblocks) {
  std::map<int, std::vector<MacroblockSpan>> concealed;
  int picture = -1;  // the placed picture the lines belong to, -1 for none
  std::vector<Segment> segments;
  std::vector<MacroblockSpan> lost;
  std::optional<std::vector<MacroblockSpan>> named;  // the picture's `concealed:` line
  // Stores the gathered picture and clears the state for the next; lines gathered while `picture`
  // is -1 are discarded. An empty named list still overrides the segments and adds nothing to the
  // map.
  const auto finish = [&] {
    if (picture >= 0) {
      std::vector<MacroblockSpan> runs = named ? std::move(*named) : ConcealedOf(segments, lost, macroblocks);
      if (!runs.empty()) concealed[picture] = std::move(runs);
    }
    segments.clear();
    lost.clear();
    named.reset();
  };
  for (const std::string& line : log_lines) {
    // sscanf returns how many values it read, not whether the text after them matched, so the
    // lost-GOB pattern also returns 1 on a GOB segment line. The extra search for ": lost" lets
    // such lines go on to the segment test.
    int a = 0, b = 0;
    char damaged[16] = "";
    if (line.rfind("picture ", 0) == 0) {
      finish();
      // Only a placed picture ("picture N TR ..."), not a dropped one ("picture TR ...").
      picture = std::sscanf(line.c_str(), "picture %d", &a) == 1 ? a : -1;
    } else if (line.rfind(kConcealedPrefix, 0) == 0) {
      named = NamedRuns(line, macroblocks);
    } else if (std::sscanf(line.c_str(), " GOB %d: lost", &a) == 1 && line.find(": lost") != std::string::npos) {
      // A GOB is taken as one row of macroblocks: with 11 columns, GOB 3 covers 33 to 43.
      lost.push_back({a * columns, columns});
    } else if (std::sscanf(line.c_str(), " macroblocks %d-%d: lost", &a, &b) == 2) {
      lost.push_back({a, b - a + 1});
    } else if (std::sscanf(line.c_str(), " macroblock %d: lost", &a) == 1) {
      lost.push_back({a, 1});
    } else if (std::sscanf(line.c_str(), " GOB %d: %d macroblocks, %15s", &a, &b, damaged) >= 2) {
      // Two values are enough: without a third word `damaged` stays empty and the segment counts
      // as undamaged.
      segments.push_back({a * columns, b, std::string_view(damaged) == "damaged"});
    } else if (std::sscanf(line.c_str(), " slice MBA %d: %d macroblocks, %15s", &a, &b, damaged) >= 2) {
      segments.push_back({a, b, std::string_view(damaged) == "damaged"});
    }
  }
  // No picture line follows the last picture, so it is closed here.
  finish();
  return concealed;
}

}  // namespace qorv::launcher
