// Block data: INTRADC and the TCOEF events of a block, in the H.263 codes or the reversible
// ones, forwards; and the reversible events read backwards from a block's end.
#pragma once

#include <cstdint>

#include "decoder/bit_reader.h"
#include "decoder/code_tables.h"

namespace qorvdec {

// INTRADC (for intra blocks) and, when coded, the events; levels (zigzag order) are filled
// from zero. False on an invalid code or an event beyond the block.
bool ReadBlock(BitReader& reader, const CodeTables& tables, bool reversible, bool intra, bool coded,
               std::int32_t levels[64]);

// The reversible events of one inter block, last event first, ending at the reader; the
// reader stops before the event that ends the block before. False when the codes do not make
// a block, or when it would reach `begin`.
bool ReadBlockBackwards(ReverseBitReader& reader, const CodeTables& tables, std::size_t begin,
                        std::int32_t levels[64]);

}  // namespace qorvdec
