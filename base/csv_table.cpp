/*
 * Turns text lines into a header and rows of the same width, and lets callers look up a column by
 * name and read a field as a number. ParseCsv hands over one line at a time, so a quoted field
 * cannot run on into the next line.
 */
#include "base/csv_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qorv::base {

std::optional<size_t> CsvTable::Column(std::string_view name) const {
  auto at = std::find(header.begin(), header.end(), name);
  if (at == header.end()) return std::nullopt;
  return static_cast<size_t>(at - header.begin());
}

std::vector<std::string> SplitCsvLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Starting with one empty field means n commas give n + 1 fields: "a,,b" gives three, the middle
  // one empty.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        // Skips the second quote of the pair, which would otherwise end the quoted part.
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

CsvTable ParseCsv(const std::vector<std::string>& lines) {
  CsvTable table;
  bool have_header = false;
  for (const std::string& line : lines) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::vector<std::string> fields = SplitCsvLine(line);
    if (!have_header) {
      table.header = std::move(fields);
      have_header = true;
      continue;
    }
    fields.resize(table.header.size());
    table.rows.push_back(std::move(fields));
  }
  return table;
}

std::optional<double> CsvNumber(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  double value = 0;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" leaves end short.
  if (field.empty() || error != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace qorv::base
