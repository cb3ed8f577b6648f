/*
 * Turns the text of a PSNR summary file and its seed record into rows and statistics.
 * ReadPassTable splits both texts into complete lines, has ParsePassLine read each summary line
 * and pairs it with a seed by position. A line without readable figures still becomes a row, so
 * that positions keep matching, but stays out of the statistics. SeedRecordText writes the format
 * that ReadPassTable expects of the seeds.
 */
#include "launcher/model/pass_table.h"

#include <charconv>
#include <cmath>

namespace qorv::launcher {

namespace {

// The complete lines of a text: an unterminated last line is dropped.
std::vector<std::string_view> CompleteLines(std::string_view text) {
  // The views point into the given text, which has to outlive them.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    std::string_view line = text.substr(start, end - start);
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
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word has to be consumed, so 34.5dB is refused, and so is 99.0 when T is an integer
  // type.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // Words such as inf and nan parse as numbers but would spoil the mean and spread.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

SampleSummary Over(const std::vector<double>& values) { return Summarize(values); }

}  // namespace

std::string SeedRecordName(const std::string& summary_file) { return summary_file + ".seeds"; }

std::string SeedRecordText(const std::vector<int>& seeds) {
  std::string text;
  // The last seed needs its line end too, since CompleteLines drops an unterminated line.
  for (int seed : seeds) text += std::to_string(seed) + "\n";
  return text;
}

std::optional<PassFigures> ParsePassLine(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.empty() || words.size() > 5) return std::nullopt;
  PassFigures figures;
  std::optional<double> y = WholeNumber<double>(words[0]);
  if (!y) return std::nullopt;
  figures.y = *y;
  std::optional<double>* shades[] = {&figures.cb, &figures.cr};
  std::optional<long long>* counts[] = {&figures.pictures, &figures.missing};
  // Words 1 and 2 go to Cb and Cr, words 3 and 4 to the counts. In "34.5 38.1 39.0 99 2" the 99 is
  // word 3 and lands in counts[0], pictures. One unreadable word rejects the whole line.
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

PassTable ReadPassTable(std::string_view summary_text, std::string_view seed_text) {
  PassTable table;
  std::vector<std::optional<long long>> seeds;
  for (std::string_view line : CompleteLines(seed_text)) {
    const std::vector<std::string_view> words = Words(line);
    // An unreadable seed line still takes its place in the list; otherwise later seeds would shift
    // to the wrong pass.
    seeds.push_back(words.size() == 1 ? WholeNumber<long long>(words[0]) : std::nullopt);
  }
  std::vector<double> y, cb, cr;
  for (std::string_view line : CompleteLines(summary_text)) {
    if (Blank(line)) continue;
    PassRow row;
    row.pass = static_cast<int>(table.rows.size()) + 1;
    row.line = std::string(line);
    row.figures = ParsePassLine(line);
    if (table.rows.size() < seeds.size()) row.seed = seeds[table.rows.size()];
    if (row.figures) {
      y.push_back(row.figures->y);
      if (row.figures->cb) cb.push_back(*row.figures->cb);
      if (row.figures->cr) cr.push_back(*row.figures->cr);
    }
    table.rows.push_back(std::move(row));
  }
  table.y = Over(y);
  table.cb = Over(cb);
  table.cr = Over(cr);
  return table;
}

}  // namespace qorv::launcher
