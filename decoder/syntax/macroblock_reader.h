// Macroblock layer fields, each readable on its own (the partitioned packets send them in
// separate partitions), and the whole macroblock in the H.263 order.
#pragma once

#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/code_tables.h"
#include "decoder/syntax/macroblock_data.h"

namespace qorv::decoder {

// COD and MCBPC, or their joint reversible code: skipped, type and the CBPC bits.
bool ReadModeSymbol(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax, MacroblockData* mb);
// CBPY (completing cbp) and DQUANT.
bool ReadCbpyAndDquant(BitReader& reader, const CodeTables& tables, MacroblockData* mb);
// The two components of the vector difference.
bool ReadVectorDifference(BitReader& reader, const CodeTables& tables, bool reversible, MacroblockData* mb);
// The six blocks of a coded macroblock.
bool ReadBlocks(BitReader& reader, const CodeTables& tables, bool reversible, MacroblockData* mb);

// COD, MCBPC, CBPY, DQUANT, MVD, blocks.
bool ReadMacroblock(BitReader& reader, const CodeTables& tables, const MacroblockSyntax& syntax, MacroblockData* mb);

}  // namespace qorv::decoder
