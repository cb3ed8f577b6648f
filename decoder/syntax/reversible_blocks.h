// The reversible block data of a packet read from its end: finds where the block data of
// each macroblock begins, last macroblock first, as far back as the codes stay consistent.
#pragma once

#include <cstddef>
#include <vector>

#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/code_tables.h"

namespace qorv::decoder {

// What a macroblock contributes to the block data, from partitions 1 and 3.
struct BlockLayout {
  bool intra = false;  // an INTRADC byte before each of the six blocks
  int cbp = 0;         // coded blocks, Y1 most significant; 0 for a skipped macroblock
};

struct BackwardBlocks {
  int first = 0;                    // first macroblock reached; the count when none was
  std::vector<std::size_t> starts;  // block data start of macroblocks first..count-1, then the end
  std::vector<bool> certain;        // per macroblock first..count-1: no other parse places it
  std::size_t reached = 0;          // earliest bit any parse reached back to
};

// The block data lies in [begin, end); up to 7 zero bits before `end` may be the alignment
// at the end of a picture. The data of macroblocks `clean_from` on is known to lie after the
// damage (the forward pass failed before it), so a parse that dies before reaching it is not
// the stream's; the count when that is not known.
BackwardBlocks FindBlocksBackwards(const BitReader& reader, const CodeTables& tables,
                                   const std::vector<BlockLayout>& layout, std::size_t begin, std::size_t end,
                                   int clean_from);

}  // namespace qorv::decoder
