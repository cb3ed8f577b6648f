#pragma once

#include <string>
#include <vector>

#include "launcher/model/platform_style.h"

namespace qorv::launcher {

// A batch file of the launcher being composed: ".bat" lines for the Windows
// command interpreter (carriage return and line feed), or a /bin/sh script
// ("#!/bin/sh", line feeds, every path and name single-quoted).
class BatchScript {
 public:
  explicit BatchScript(const PlatformStyle& style) : style_(style) {}

  // A path or name as it stands in a line.
  std::string Path(const std::string& path) const;
  // The trace copy: copy "FROM"  "TO", or cp 'FROM'  'TO'.
  std::string CopyLine(const std::string& from, const std::string& to) const;

  // Appends "PASS done LINES" to the record: LINES is the number of lines the
  // summary file holds once the pass's decoder has run.
  std::string PassDoneLine(int pass, const std::string& summary, const std::string& record) const;

  void AddLine(const std::string& line) { lines_.push_back(line); }
  std::string Text() const;

 private:
  PlatformStyle style_;
  std::vector<std::string> lines_;
};

}  // namespace qorv::launcher
