/*
 * Turns the texts of a summary file and its seed record into table rows and their statistics,
 * without touching the files themselves. The seed record is read first, into seeds by pass and
 * completion marks. The marks then divide the summary lines among the passes, and lines left over
 * are numbered onwards from the last mark. Each line is parsed and then range-checked, and only
 * figures that survive both enter the statistics. The line and word splitters return views into
 * the caller's text, so that text must outlive them.
 */
#include "launcher/model/pass_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace qorv::launcher {

namespace {

// The complete lines of a text: an unterminated last line is dropped.
std::vector<std::string_view> CompleteLines(std::string_view text) {
  // Empty lines are kept, so that index + 1 stays the line number in the file, which the rows
  // report and the marks count.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    std::string_view line = text.substr(start, end - start);
    // Dropping the carriage return makes files with Windows line ends read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

bool Blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
    size_t end = line.find_first_of(" \t", at);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

template <typename T>
std::optional<T> WholeNumber(std::string_view word) {
  T value{};
  // The parse must use up the whole word: "12x" stops early and an out-of-range number sets the
  // error, and both give nothing.
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars accepts "inf" and "nan" for floating types. A nan would pass the later range
    // check, since its comparisons are false, and spoil the mean.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

base::SampleSummary Over(const std::vector<double>& values) { return base::Summarize(values); }

}  // namespace

std::string SeedRecordName(const std::string& summary_file) { return summary_file + ".seeds"; }

std::string SeedRecordText(const std::vector<int>& seeds, const std::string& stream) {
  std::string text;
  for (size_t pass = 0; pass < seeds.size(); ++pass)
    text += std::to_string(pass + 1) + " " + std::to_string(seeds[pass]) + " " + stream + "\n";
  return text;
}

// Takes one to five words in the order Y, Cb, Cr, pictures, missing. A word that is present but
// unreadable refuses the whole line: "32.5 38.1 x" gives nothing, while "32.5 38.1" gives Y and
// Cb.
std::optional<PassFigures> ParsePassLine(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.empty() || words.size() > 5) return std::nullopt;
  PassFigures figures;
  std::optional<double> y = WholeNumber<double>(words[0]);
  if (!y) return std::nullopt;
  figures.y = *y;
  std::optional<double>* shades[] = {&figures.cb, &figures.cr};
  std::optional<long long>* counts[] = {&figures.pictures, &figures.missing};
  // Words 1 and 2 go to shades[0] and [1], words 3 and 4 to counts[0] and [1]; the five-word limit
  // above keeps both indices in bounds.
  for (size_t i = 1; i < words.size(); ++i) {
    if (i <= 2) {
      *shades[i - 1] = WholeNumber<double>(words[i]);
      if (!*shades[i - 1]) return std::nullopt;
    } else {
      *counts[i - 3] = WholeNumber<long long>(words[i]);
      if (!*counts[i - 3]) return std::nullopt;
    }
  }
  return figures;
}

// Reports only the first failure, and absent figures pass. The limits 0 and kMostPsnrDb themselves
// are accepted.
std::optional<std::string> PassFiguresProblem(const PassFigures& figures) {
  const auto outside = [](double db) { return db < 0 || db > kMostPsnrDb; };
  const auto text = [](double db) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", db);
    return std::string(buffer);
  };
  const std::string range = " dB is no PSNR (0 to " + text(kMostPsnrDb) + " dB)";
  if (outside(figures.y)) return "Y " + text(figures.y) + range;
  if (figures.cb && outside(*figures.cb)) return "Cb " + text(*figures.cb) + range;
  if (figures.cr && outside(*figures.cr)) return "Cr " + text(*figures.cr) + range;
  if ((figures.pictures && *figures.pictures < 0) || (figures.missing && *figures.missing < 0))
    return "a negative picture count";
  return std::nullopt;
}

namespace {

struct PassRecord {
  std::optional<long long> seed;
  std::string stream;
};

// What the seed record says: each pass's seed and stream, and the marks the
// batch left (pass, summary lines after it) in the order it ran.
struct SeedRecord {
  std::vector<std::pair<int, PassRecord>> passes;
  std::vector<std::pair<int, long long>> done;

  // The first entry wins when the record repeats a pass. The pointer leads into `passes`, so it
  // holds only until that vector changes.
  const PassRecord* Of(int pass) const {
    for (const auto& [number, record] : passes)
      if (number == pass) return &record;
    return nullptr;
  }
};

SeedRecord ReadSeedRecord(std::string_view text) {
  SeedRecord record;
  int position = 0;
  for (std::string_view line : CompleteLines(text)) {
    const std::vector<std::string_view> words = Words(line);
    // Blank lines and marks are counted too, so a bare seed's pass is its line number in the
    // record.
    ++position;
    if (words.size() == 1) {  // a bare seed: the pass of its position
      record.passes.push_back({position, {WholeNumber<long long>(words[0]), ""}});
      continue;
    }
    std::optional<int> pass = words.empty() ? std::nullopt : WholeNumber<int>(words[0]);
    if (!pass) continue;
    // At least two words are certain here, as shorter lines have already been dealt with. A mark
    // without a readable count is dropped, not taken for a seed line.
    if (words[1] == kPassDoneWord) {
      std::optional<long long> lines = words.size() == 3 ? WholeNumber<long long>(words[2]) : std::nullopt;
      if (lines) record.done.push_back({*pass, *lines});
      continue;
    }
    // The stream is the rest of the line after the seed, blanks and all.
    const size_t after_seed = static_cast<size_t>(words[1].data() + words[1].size() - line.data());
    // words[1] is a view into `line`, so the pointer difference is an offset: in "3 57 /s/a b" the
    // seed ends at 4 and the stream starts at 5.
    const size_t stream = line.find_first_not_of(" \t", after_seed);
    record.passes.push_back({*pass, {WholeNumber<long long>(words[1]),
                                     stream == std::string_view::npos ? "" : std::string(line.substr(stream))}});
  }
  return record;
}

}  // namespace

PassTable ReadPassTable(std::string_view summary_text, std::string_view seed_text) {
  PassTable table;
  const SeedRecord record = ReadSeedRecord(seed_text);
  const std::vector<std::string_view> lines = CompleteLines(summary_text);
  std::vector<double> y, cb, cr;
  // Appends one row; line_number 0 stands for a pass without a line. A line that does not parse
  // keeps its text but has neither figures nor a problem, while one out of range gets a problem
  // and loses its figures.
  const auto add = [&](int pass, int line_number) {
    PassRow row;
    row.pass = pass;
    if (const PassRecord* seed = record.Of(pass)) {
      row.seed = seed->seed;
      row.stream = seed->stream;
    }
    row.line_number = line_number;
    if (line_number > 0) {
      row.line = std::string(lines[line_number - 1]);
      row.figures = ParsePassLine(row.line);
      if (row.figures) {
        if (std::optional<std::string> problem = PassFiguresProblem(*row.figures)) {
          row.problem = "line " + std::to_string(line_number) + ": " + *problem;
          row.figures.reset();
        }
      }
    }
    if (row.figures) {
      y.push_back(row.figures->y);
      if (row.figures->cb) cb.push_back(*row.figures->cb);
      if (row.figures->cr) cr.push_back(*row.figures->cr);
    }
    table.rows.push_back(std::move(row));
  };
  // The lines up to each mark belong to its pass; a pass whose mark finds no
  // new line wrote none. Blank lines are no results.
  size_t next = 0;  // lines taken so far
  int last_pass = 0;
  for (const auto& [pass, count] : record.done) {
    // The count is held to 0 .. lines.size() because it serves as an index bound. `next` does not
    // move back, so a count below it simply finds no new line.
    const size_t upto = std::min(lines.size(), static_cast<size_t>(std::max<long long>(count, 0)));
    bool wrote = false;
    for (; next < upto; ++next) {
      if (Blank(lines[next])) continue;
      add(pass, static_cast<int>(next) + 1);
      wrote = true;
    }
    if (!wrote) add(pass, 0);
    last_pass = pass;
  }
  // Lines after the last mark (a batch still running, or a record without
  // marks) go to the passes that follow, by position.
  for (; next < lines.size(); ++next) {
    if (Blank(lines[next])) continue;
    add(++last_pass, static_cast<int>(next) + 1);
  }
  table.y = Over(y);
  table.cb = Over(cb);
  table.cr = Over(cr);
  return table;
}

}  // namespace qorv::launcher
