#include "launcher/platform/ini_text.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace qorv::platform {

namespace {

struct Line {
  std::string body;  // without the line end
  std::string end;   // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t feed = text.find('\n', start);
    if (feed == std::string::npos) {
      lines.push_back({text.substr(start), ""});
      break;
    }
    // For "a=1\r\n" the feed is at 4 and body_end at 3, giving the body "a=1" and the end "\r\n".
    // The test feed > start keeps feed - 1 from reaching before the text when it begins with a
    // line feed.
    size_t body_end = feed > start && text[feed - 1] == '\r' ? feed - 1 : feed;
    lines.push_back({text.substr(start, body_end - start), text.substr(body_end, feed + 1 - body_end)});
    start = feed + 1;
  }
  return lines;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The section name of a "[name]" line.
std::optional<std::string> SectionOf(const std::string& body) {
  std::string line = Trim(body);
  if (line.empty() || line.front() != '[') return std::nullopt;
  // Text after the bracket is ignored, and a line without a closing bracket is no header, so it
  // does not end the section before it.
  size_t close = line.find(']');
  if (close == std::string::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

std::optional<std::string> KeyOf(const std::string& body) {
  std::string line = Trim(body);
  if (line.empty() || line.front() == ';') return std::nullopt;
  // The first equals sign divides the line, so "a=b=c" has the key "a" and the value "b=c".
  size_t equals = body.find('=');
  if (equals == std::string::npos) return std::nullopt;
  return Trim(body.substr(0, equals));
}

// The lines of the first matching section: [first, last) after its header,
// or nothing when the section is missing.
struct Span {
  size_t header, first, last;
};

std::optional<Span> FindSection(const std::vector<Line>& lines, const std::string& section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::optional<std::string> name = SectionOf(lines[i].body);
    if (!name || !SameName(*name, section)) continue;
    // The span ends at the next header of whatever name, so a second section of the same name is
    // not searched.
    size_t end = i + 1;
    while (end < lines.size() && !SectionOf(lines[end].body)) ++end;
    return Span{i, i + 1, end};
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<Line>& lines, const Span& span,
                              const std::string& key) {
  for (size_t i = span.first; i < span.last; ++i) {
    std::optional<std::string> name = KeyOf(lines[i].body);
    if (name && SameName(*name, key)) return i;
  }
  return std::nullopt;
}

// A UTF-8 byte order mark some editors put first; it is no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view MarkOf(const std::string& text) {
  return text.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view();
}

std::string Join(const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) text += line.body + line.end;
  return text;
}

}  // namespace

std::optional<std::string> IniLookup(const std::string& text, const std::string& section,
                                     const std::string& key) {
  std::vector<Line> lines = SplitLines(text.substr(MarkOf(text).size()));
  std::optional<Span> span = FindSection(lines, section);
  if (!span) return std::nullopt;
  std::optional<size_t> at = FindKey(lines, *span, key);
  if (!at) return std::nullopt;
  const std::string& body = lines[*at].body;
  return Trim(body.substr(body.find('=') + 1));
}

std::string IniAssign(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value, const std::string& default_line_end) {
  const std::string mark(MarkOf(text));
  std::vector<Line> lines = SplitLines(text.substr(mark.size()));
  std::string line_end = text.find("\r\n") != std::string::npos ? "\r\n"
                         : text.find('\n') != std::string::npos ? "\n"
                                                                : default_line_end;
  // A last line without its end gets one before anything follows it.
  if (!lines.empty() && lines.back().end.empty()) lines.back().end = line_end;

  std::optional<Span> span = FindSection(lines, section);
  if (!span) {
    lines.push_back({"[" + section + "]", line_end});
    lines.push_back({key + "=" + value, line_end});
    return mark + Join(lines);
  }
  if (std::optional<size_t> at = FindKey(lines, *span, key)) {
    // The key keeps the spelling it has in the file.
    lines[*at].body = *KeyOf(lines[*at].body) + "=" + value;
    return mark + Join(lines);
  }
  size_t insert = span->last;
  while (insert > span->first && Trim(lines[insert - 1].body).empty()) --insert;
  lines.insert(lines.begin() + static_cast<long>(insert), {key + "=" + value, line_end});
  return mark + Join(lines);
}

}  // namespace qorv::platform
