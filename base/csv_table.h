#pragma once

// Comma-separated tables as the kit's programs write them: a header line,
// then one line per row. Fields may be quoted ("a, b"), a doubled quote
// inside stands for one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorv::base {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // each as long as the header

  // The column of that header name, or nothing.
  std::optional<size_t> Column(std::string_view name) const;
};

std::vector<std::string> SplitCsvLine(std::string_view line);

// Blank lines are skipped; a row shorter than the header is padded with empty
// fields, a longer one cut, so every row can be shown under the header.
CsvTable ParseCsv(const std::vector<std::string>& lines);

// A field as a finite number, or nothing (empty, text, inf, nan).
std::optional<double> CsvNumber(std::string_view field);

}  // namespace qorv::base
