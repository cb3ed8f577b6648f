// Words and command lines: study values split into words, and words joined into a shell
// command line in which no value can change what the command does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvlab {

// Splits at blanks (spaces, tabs, line breaks); no quoting.
std::vector<std::string> SplitWords(std::string_view text);

// Every word quoted (qorv::base::ShellQuoted), joined by spaces.
std::string CommandLine(const std::vector<std::string>& words);

// A number as %g writes it (six digits), or with as many more digits as it takes to read back
// exactly: rates in file names, command lines and tables.
std::string NumberText(double value);

}  // namespace qorvlab
