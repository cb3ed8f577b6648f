// Block data: INTRADC and the TCOEF events of a block, in the H.263 codes or the reversible
// ones.
#pragma once

#include <cstdint>

#include "decoder/bit_reader.h"
#include "decoder/code_tables.h"

namespace qorvdec {

// INTRADC (for intra blocks) and, when coded, the events; levels (zigzag order) are filled
// from zero. False on an invalid code or an event beyond the block.
bool ReadBlock(BitReader& reader, const CodeTables& tables, bool reversible, bool intra, bool coded,
               std::int32_t levels[64]);

}  // namespace qorvdec
