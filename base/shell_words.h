// Words written into shell command lines (batch files, job lists) so that /bin/sh reads each
// back as exactly the word and nothing in it can change what the line does.
#pragma once

#include <string>
#include <string_view>

namespace qorv::base {

// 'word', with each ' inside written as '\''.
std::string ShellQuoted(std::string_view word);

}  // namespace qorv::base
