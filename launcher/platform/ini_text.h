#pragma once

#include <optional>
#include <string>

namespace qorv::platform {

// The text of an INI file: "[section]" lines and "key=value" lines. Sections
// and keys match without regard to case; the first match counts. A UTF-8 byte
// order mark at the start is passed over, and kept by IniAssign.

// The value, trimmed of blanks, or nothing when the section or key is missing.
std::optional<std::string> IniLookup(const std::string& text, const std::string& section,
                                     const std::string& key);

// The text with the key set to value. Every other line stays as it was; a
// missing key is added at the end of its section, a missing section at the
// end of the text. New lines use the text's own line end, or default_line_end
// for a text that has none yet.
std::string IniAssign(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value, const std::string& default_line_end);

}  // namespace qorv::platform
