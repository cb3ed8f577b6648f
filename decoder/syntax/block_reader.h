// Block data: INTRADC and the TCOEF events of a block, in the H.263 codes or the reversible
// ones, forwards; and one reversible event read backwards from its end.
#pragma once

#include <cstdint>

#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/code_tables.h"
#include "decoder/syntax/damage_checks.h"

namespace qorv::decoder {

struct BlockEvent {
  int last = 0;
  int run = 0;
  int level = 0;  // signed
};

// INTRADC (for intra blocks) and, when coded, the events; levels (zigzag order) are filled
// from zero. False on an invalid code or an event beyond the block, with the check that
// failed in `fault`.
bool ReadBlock(BitReader& reader, const CodeTables& tables, bool reversible, bool intra, bool coded,
               std::int32_t levels[64], Check* fault);

// The reversible event that ends at bit `end` and begins at or after `begin`; `start` gets
// its first bit. False when no event code ends there.
bool ReadReversibleEventBefore(const BitReader& reader, const CodeTables& tables, std::size_t end,
                               std::size_t begin, BlockEvent* event, std::size_t* start);

}  // namespace qorv::decoder
