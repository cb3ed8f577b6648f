/*
 * Builds a launcher script for either platform from quoted paths and ready-made lines. The line
 * builders only return text; a line enters the script through AddLine, in running order, and Text
 * joins the lines with the platform's line ends.
 */
#include "launcher/model/batch_script.h"

#include "base/shell_words.h"
#include "launcher/model/command_words.h"
#include "launcher/model/pass_table.h"

namespace qorv::launcher {

std::string BatchScript::Path(const std::string& path) const {
  return style_.windows ? ParameterPath(style_, path) : base::ShellQuoted(path);
}

std::string BatchScript::CopyLine(const std::string& from, const std::string& to) const {
  if (style_.windows) return "copy \"" + from + "\"  \"" + to + "\"";
  return "cp " + base::ShellQuoted(from) + "  " + base::ShellQuoted(to);
}

std::string BatchScript::PassDoneLine(int pass, const std::string& summary,
                                      const std::string& record) const {
  // The caret in the cmd line hands the pipe to the command inside the for, and the percent sign
  // is doubled because a batch file halves it.
  const std::string mark = std::to_string(pass) + " " + std::string(kPassDoneWord) + " ";
  // cmd reads "2>>" as a redirection of the error channel, so the redirection comes first.
  if (style_.windows)
    return "for /f %%n in ('type \"" + summary + "\" ^| find /c /v \"\"') do >>\"" + record + "\" echo " + mark +
           "%%n";
  // wc reads the file as its input, so it prints the count without a file name.
  return "echo " + mark + "$(wc -l < " + base::ShellQuoted(summary) + ") >> " + base::ShellQuoted(record);
}

std::string BatchScript::Text() const {
  const char* line_end = style_.windows ? "\r\n" : "\n";
  std::string text = style_.windows ? "" : std::string("#!/bin/sh") + line_end;
  for (const std::string& line : lines_) text += line + line_end;
  return text;
}

}  // namespace qorv::launcher
