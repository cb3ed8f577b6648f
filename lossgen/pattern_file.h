// Loss pattern files: one character per packet, '1' lost and '0' received, white space
// ignored, as the error-pattern files of packet video experiments are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace volmar {

// Reads the whole pattern into `pattern` (1 and 0 per packet); false after a message on
// standard error: the system's text, a file that is not a regular one (a FIFO would block),
// a character that is not part of a pattern, or no packet at all.
bool ReadPatternFile(const std::string& name, std::vector<uint8_t>& pattern);

}  // namespace volmar
