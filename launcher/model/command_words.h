#pragma once

#include <string>
#include <vector>

namespace qorv::launcher {

// Splits a parameter text into arguments the way a POSIX shell splits words,
// without running a shell: blanks separate words, '...' keeps everything
// literally, "..." keeps blanks and lets a backslash escape " and \, and a
// backslash outside quotes escapes the next character. An unclosed quote runs
// to the end of the text. With windows_rules a backslash is an ordinary
// character (it separates folders there) and only double quotes group.
std::vector<std::string> SplitCommandWords(const std::string& text, bool windows_rules = false);

// True unless the word holds only characters that both SplitCommandWords and
// /bin/sh read as themselves (letters, digits and @%+=:,./-_), so a quoted
// path means the same to the launcher's splitter and in a batch line.
bool NeedsQuoting(const std::string& word);

}  // namespace qorv::launcher
