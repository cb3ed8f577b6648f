/*
 * Splits a parameter text into arguments in a single pass, and tells whether a word needs quotes
 * to come through such a split unchanged.
 */
#include "launcher/model/command_words.h"

#include <cctype>
#include <string_view>

namespace qorv::launcher {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<std::string> SplitCommandWords(const std::string& text, bool windows_rules) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (IsBlank(c)) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      ++i;
      continue;
    }
    // Set before any quote is read, so "" yields an empty argument. Quoted parts join their
    // neighbours: a"b c"d is the single word ab cd.
    in_word = true;
    if (c == '\'' && !windows_rules) {
      size_t end = text.find('\'', i + 1);
      if (end == std::string::npos) end = text.size();
      word.append(text, i + 1, end - i - 1);
      // After an unclosed quote i becomes size + 1, which still ends the loop.
      i = end + 1;
    } else if (c == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (!windows_rules && text[i] == '\\' && i + 1 < text.size() &&
            (text[i + 1] == '"' || text[i + 1] == '\\')) {
          ++i;
        }
        word += text[i++];
      }
      ++i;  // the closing quote
    } else if (c == '\\' && !windows_rules && i + 1 < text.size()) {
      word += text[i + 1];
      i += 2;
    } else {
      word += c;
      ++i;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

bool NeedsQuoting(const std::string& word) {
  // Unquoted, an empty word would vanish from the line.
  if (word.empty()) return true;
  for (char c : word) {
    // isalnum is undefined for negative char values, hence the cast.
    bool plain = std::isalnum(static_cast<unsigned char>(c)) ||
                 std::string_view("@%+=:,./-_").find(c) != std::string_view::npos;
    if (!plain) return true;
  }
  return false;
}

}  // namespace qorv::launcher
