/*
 * Composes a batch file line by line: callers add finished lines, with Path and CopyLine doing the
 * quoting, and Text joins them using the line end of the style.
 */
#include "launcher/model/batch_script.h"

#include "base/shell_words.h"
#include "launcher/model/command_words.h"

namespace qorv::launcher {

std::string BatchScript::Path(const std::string& path) const {
  return style_.windows ? ParameterPath(style_, path) : ShellQuoted(path);
}

std::string BatchScript::CopyLine(const std::string& from, const std::string& to) const {
  if (style_.windows) return "copy \"" + from + "\"  \"" + to + "\"";
  return "cp " + ShellQuoted(from) + "  " + ShellQuoted(to);
}

std::string BatchScript::Text() const {
  const char* line_end = style_.windows ? "\r\n" : "\n";
  // The "#!" must be the first bytes of the script to select the interpreter.
  std::string text = style_.windows ? "" : std::string("#!/bin/sh") + line_end;
  for (const std::string& line : lines_) text += line + line_end;
  return text;
}

}  // namespace qorv::launcher
