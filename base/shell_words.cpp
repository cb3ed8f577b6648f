/*
 * Wraps a word in single quotes for the shell: it's becomes 'it'\''s'.
 */
#include "base/shell_words.h"

namespace qorv::base {

std::string ShellQuoted(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace qorv::base
