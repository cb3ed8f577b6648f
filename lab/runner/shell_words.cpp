#include "lab/runner/shell_words.h"

#include <cstdio>
#include <cstdlib>

#include "base/shell_words.h"

namespace qorvlab {

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // In a run of blanks `word` is already empty, so no empty words come out.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string CommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += qorv::base::ShellQuoted(word);
  }
  return line;
}

std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  if (std::strtod(text, nullptr) == value) return text;
  // More digits than six: as many as it takes to read back exactly, so that two rates never
  // share a file name or a line of the tables.
  for (int digits = 7; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace qorvlab
